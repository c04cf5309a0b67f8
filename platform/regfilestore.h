#pragma once

#include "platform/regfile.h"
#include "platform/settingsstore.h"

#include <QString>
#include <optional>

// The settings key kept in one file in the registry editor's export format, the board's
// stand-in for the registry where there is none. An older settings export in the "REGEDIT4"
// format (Windows-1250) is read as well.
//
// Reading never changes the file and never fails: a missing, unreadable or oversized file, one
// without either header line, and every value that cannot be read count as absent, so the
// settings take their defaults. A value named twice counts with its last occurrence.
//
// A store reads its file once, at its first read, and answers every later read from that (after
// a write, from what it wrote): one load of the settings reads the file once however many
// values it takes. A change that another program makes to the file shows in a store opened
// after it.
//
// write() rewrites the file once per call, atomically (temporary file, flush, rename), always in
// the current format: a crash or kill during a save leaves the old file or the new one whole.
// Values the board does not write are kept as they stand (turned into the current format when
// the file was a REGEDIT4 one); lines that are not values under the board's key are dropped.
// The file is written all or nothing: when a value has no form in the file, or the file cannot
// be read, created or replaced, SettingsError is thrown and the file stays as it was.
class RegFileStore : public SettingsStore
{
public:
    // Files above this size are not loaded, and a save that would make one is refused.
    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;

    explicit RegFileStore(QString path);

    QString path() const { return m_path; }

    bool keyExists() const override;
    std::optional<RegistryValue> value(const QString &name) const override;
    void write(const QList<QPair<QString, RegistryValue>> &values) override;

private:
    const RegFile::Content &content() const;

    QString m_path;
    mutable std::optional<RegFile::Content> m_content;
};

// $XDG_CONFIG_HOME/QUBEN Computers/Tavix.reg (the generic configuration folder).
QString userSettingsPath();
