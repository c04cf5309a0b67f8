#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// The registry editor's export format ("Windows Registry Editor Version 5.00") for the one key
// of the board's settings; the older "REGEDIT4" export is read as well. Reading is tolerant:
// anything it cannot understand counts as absent, and it never fails. Writing is always in the
// current format.
namespace RegFile {

// One value line (with its continuation lines) under the board's key.
struct Entry
{
    QString name;
    // The lines as they stand in the file, so values the board does not know are written back
    // unchanged (those of a REGEDIT4 file's text types turned into the current format).
    QString text;
    // nullopt when the data cannot be read.
    std::optional<RegistryValue> value;
};

struct Content
{
    // The header was there and the board's key line was found.
    bool keyFound = false;
    // One entry per value name (names compare without regard to case, as in the registry);
    // when a name appears more than once the last occurrence wins, at the place of the first.
    QList<Entry> entries;

    const Entry *find(const QString &name) const;
    // Replaces the entry of that name or appends one.
    void put(Entry entry);
};

// Accepts UTF-8 (with or without a byte-order mark) and UTF-16LE with its byte-order mark, the
// registry editor's own encoding; and the older export with the header line "REGEDIT4", a file
// in the ANSI code page (Windows-1250) whose hex data of the text types (hex(1), hex(2),
// hex(7)) are ANSI bytes, not UTF-16: those values are read as UTF-16 like the registry keeps
// them, and their entries get the lines of the current format. Without either header line
// nothing is read. Only the board's key is read; other keys are skipped. Any bytes at all may
// be given.
Content parse(QByteArrayView bytes);

// The file for the content: header, key line, the entries' lines. UTF-8, LF line ends.
QByteArray format(const Content &content);

// The lines for one value; nullopt when it has no form in the file (Type::Other, or a name with
// control characters). Texts that cannot stand between quotes (line breaks, other control
// characters) are written as hex(1), which the registry editor reads as the same REG_SZ.
std::optional<QString> formatEntry(const QString &name, const RegistryValue &value);

} // namespace RegFile
