/*
 * Moves message text between Windows-1250 files and the lists of lines the page works with.
 * Loading refuses an unsuitable file before decoding it; saving converts the whole text in memory
 * before it opens the target. Read and write failures leave through one helper as a
 * MessageFileError. Saving does not look for characters it cannot keep, so a caller that wants to
 * warn about them has to ask before it saves.
 */
#include "messagefile.h"

#include "messagetext.h"
#include "platform/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The lost characters a question names one by one; the rest are counted.
constexpr qsizetype namedLostCharacters = 20;

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    // All three texts go into one arg() call, so a "%1" inside a path is not taken for a
    // placeholder.
    throw MessageFileError(QStringLiteral("%1 \"%2\"!\r\n\r\n%3")
                               .arg(what, QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

bool survivesCp1250(const QString &text)
{
    // A character the code page lacks comes back from the round trip as "?" and no longer matches;
    // a real "?" does match.
    return fromCp1250(toCp1250(text)) == text;
}

// "→ (U+2192)"
QString nameOfCharacter(const QString &character)
{
    const char32_t code = character.size() == 2
        ? QChar::surrogateToUcs4(character.at(0), character.at(1))
        : character.at(0).unicode();
    // Short codes are filled up to four digits, so 0x3B1 reads U+03B1; longer ones such as U+1F600
    // stay as they are.
    return QStringLiteral("%1 (U+%2)")
        .arg(character, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

} // namespace

QStringList loadMessageLines(const QString &path)
{
    const QString what = QStringLiteral("Greška pri učitavanju fajla");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(what, path, file.errorString());
    // Read one byte past the limit so that files without a known size (devices, pipes) are
    // caught as well.
    const QByteArray bytes = file.read(MaxMessageFileSize + 1);
    // A failed read may still return some bytes, so the error state is checked before they are
    // used.
    if (file.error() != QFileDevice::NoError)
        fail(what, path, file.errorString());
    if (bytes.size() > MaxMessageFileSize)
        fail(what, path, QStringLiteral("Fajl je veći od %1 KiB.").arg(MaxMessageFileSize / 1024));
    if (bytes.contains('\0'))
        fail(what, path, QStringLiteral("Fajl nije tekstualni (sadrži NUL bajtove)."));

    QStringList lines = splitMessageLines(fromCp1250(bytes));
    for (QString &line : lines)
        line = expandTabs(line);
    return lines;
}

QString saveFileName(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot belongs to the extension, so "poruka." counts as having one and is kept, while
    // "poruka" becomes "poruka.txt". Dots in folder names do not count.
    const QString extension = dot < 0 ? QString() : name.mid(dot).trimmed();
    return extension.isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

QStringList charactersLostInSave(const QStringList &lines)
{
    QStringList lost;
    for (const QString &line : lines) {
        const QString written = trimLineEnd(line);
        // Only a line that loses something is taken apart character by character.
        if (survivesCp1250(written))
            continue;
        for (qsizetype i = 0; i < written.size();) {
            // Both halves of a surrogate pair stay together, otherwise one emoji would be listed
            // as two meaningless units.
            const bool pair = written.at(i).isHighSurrogate() && i + 1 < written.size()
                && written.at(i + 1).isLowSurrogate();
            const QString character = written.mid(i, pair ? 2 : 1);
            i += character.size();
            if (!lost.contains(character) && !survivesCp1250(character))
                lost.append(character);
        }
    }
    return lost;
}

QString lostCharactersQuestion(const QStringList &characters)
{
    QStringList named;
    for (const QString &character : characters.first(qMin(characters.size(), namedLostCharacters)))
        named.append(nameOfCharacter(character));
    if (characters.size() > namedLostCharacters)
        named.append(QStringLiteral("… (ukupno %1)").arg(characters.size()));
    return QStringLiteral("Sledeći znakovi ne postoje u kodnoj strani Windows-1250 i u fajlu će "
                          "biti zamenjeni znakom \"?\":\r\n\r\n")
        + named.join(QStringLiteral(", "))
        + QStringLiteral("\r\n\r\nDa li ipak želite da snimite fajl?");
}

void saveMessageLines(const QString &path, const QStringList &lines)
{
    const QString what = QStringLiteral("Greška pri snimanju fajla");
    QStringList trimmed;
    trimmed.reserve(lines.size());
    for (const QString &line : lines)
        trimmed.append(trimLineEnd(line));
    const QByteArray bytes = toCp1250(joinMessageLines(trimmed));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(what, path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is fetched first, so that cancelling cannot alter it.
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(what, path, reason);
    }
    // Buffered data may reach the disk only here, so a save can still fail after a complete
    // write().
    if (!file.commit())
        fail(what, path, file.errorString());
}
