#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The message text as the editor, the settings and message files hold it: lines, each ended by
// CR LF when written out as one text.

// A tab is four blanks in the message text.
QString expandTabs(QStringView text);

// Splits at CR LF, CR or LF. A line break at the very end ends the last line and opens no
// further, empty line; an empty text has no lines.
QStringList splitMessageLines(QStringView text);

// The lines as one text, each line followed by CR LF.
QString joinMessageLines(const QStringList &lines);

// The line without its trailing blanks and control characters.
QString trimLineEnd(QStringView line);
