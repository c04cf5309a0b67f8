#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A message file that cannot be read or written; what() (UTF-8) names the file and the reason,
// in the board's language as far as the reason is the program's own.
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

// The characters that saveMessageLines would write as "?" because Windows-1250 lacks them: each
// once, in the order of their first appearance in the lines as they are written (without the
// trailing blanks and control characters). A character beyond the Basic Multilingual Plane
// (an emoji) is one entry of two UTF-16 units.
QStringList charactersLostInSave(const QStringList &lines);

// The question asked before a save that would lose these characters: it names each with its
// code (the first twenty of a longer list, and the count) and asks whether to save anyway.
QString lostCharactersQuestion(const QStringList &characters);

// Writes the lines as Windows-1250 text, each line without its trailing blanks and control
// characters and followed by CR LF. The new text goes to a temporary file beside the target,
// which replaces the target only once it is complete, so a failed save leaves an existing file
// as it was. Throws MessageFileError.
void saveMessageLines(const QString &path, const QStringList &lines);
