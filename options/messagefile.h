#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A message file that cannot be read or written; what() names the file and the reason.
class MessageFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Larger files are refused: a message text fills one screen of the board, and the editor would
// take seconds over every key press in a text of megabytes.
inline constexpr qint64 MaxMessageFileSize = 256 * 1024;

// Reads the whole file, as Windows-1250 text, into lines split at CR LF, CR or LF; tabs become
// four blanks. A file larger than MaxMessageFileSize, or holding NUL bytes (a binary file, not
// text), is refused. Throws MessageFileError; nothing is returned unless the file was read.
QStringList loadMessageLines(const QString &path);

// The name to save under: the chosen name when its file name has an extension (from its last
// dot on, blanks around it removed), else the chosen name with ".txt" appended.
QString saveFileName(const QString &chosen);

// Writes the lines as Windows-1250 text, each line without its trailing blanks and control
// characters and followed by CR LF. The new text goes to a temporary file beside the target,
// which replaces the target only once it is complete, so a failed save leaves an existing file
// as it was. Throws MessageFileError.
void saveMessageLines(const QString &path, const QStringList &lines);
