#include "messagefile.h"

#include "messagetext.h"
#include "platform/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw MessageFileError(QStringLiteral("%1 \"%2\": %3")
                               .arg(what, QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

} // namespace

QStringList loadMessageLines(const QString &path)
{
    const QString what = QStringLiteral("Cannot read the message file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(what, path, file.errorString());
    // Read one byte past the limit so that files without a known size (devices, pipes) are
    // caught as well.
    const QByteArray bytes = file.read(MaxMessageFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        fail(what, path, file.errorString());
    if (bytes.size() > MaxMessageFileSize)
        fail(what, path,
             QStringLiteral("the file is larger than %1 KiB").arg(MaxMessageFileSize / 1024));
    if (bytes.contains('\0'))
        fail(what, path, QStringLiteral("it is not a text file (it holds NUL bytes)"));

    QStringList lines = splitMessageLines(fromCp1250(bytes));
    for (QString &line : lines)
        line = expandTabs(line);
    return lines;
}

QString saveFileName(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot).trimmed();
    return extension.isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

void saveMessageLines(const QString &path, const QStringList &lines)
{
    const QString what = QStringLiteral("Cannot write the message file");
    QStringList trimmed;
    trimmed.reserve(lines.size());
    for (const QString &line : lines)
        trimmed.append(trimLineEnd(line));
    const QByteArray bytes = toCp1250(joinMessageLines(trimmed));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(what, path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(what, path, reason);
    }
    if (!file.commit())
        fail(what, path, file.errorString());
}
