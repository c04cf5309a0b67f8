/*
 * Keeps the settings in one text file. Reads are answered from a copy parsed at the first read and
 * held in m_content. A write loads the file afresh, merges its values into that, formats the
 * result and replaces the file in one commit. Both go through load(), which gives empty content
 * for a missing or unreadable file and tells the two apart only when handed a place for the error.
 */
#include "platform/regfilestore.h"

#include "platform/regfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The file's content; readError is set when the file exists but cannot be read, which only a
// write has to care about (it must not replace what it could not read).
RegFile::Content load(const QString &path, QString *readError = nullptr)
{
    QFile file(path);
    if (!file.exists())
        return {};
    QByteArray bytes;
    // Asks for one byte beyond the limit, so the size check below can tell a file of exactly
    // 4194304 bytes, which is parsed, from a longer one without loading all of it.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(RegFileStore::maxFileSize + 1);
    // Covers a failed open as well as a failed read, since QFile records both in error().
    if (file.error() != QFileDevice::NoError) {
        if (readError)
            *readError = file.errorString();
        return {};
    }
    if (bytes.size() > RegFileStore::maxFileSize)
        return {};
    return RegFile::parse(bytes);
}

} // namespace

RegFileStore::RegFileStore(QString path)
    : m_path(std::move(path))
{ }

const RegFile::Content &RegFileStore::content() const
{
    if (!m_content)
        m_content = load(m_path);
    return *m_content;
}

bool RegFileStore::keyExists() const
{
    return content().keyFound;
}

std::optional<RegistryValue> RegFileStore::value(const QString &name) const
{
    const RegFile::Entry *entry = content().find(name);
    // An entry with unreadable data holds nullopt itself, so the caller sees the same as for a
    // missing name.
    return entry ? entry->value : std::nullopt;
}

void RegFileStore::write(const QList<QPair<QString, RegistryValue>> &values)
{
    const QString nativePath = QDir::toNativeSeparators(m_path);
    // The file as it is now, not as this store first read it: values that another program wrote
    // meanwhile are kept.
    QString readError;
    RegFile::Content content = load(m_path, &readError);
    if (!readError.isEmpty()) {
        throw SettingsError(
            QStringLiteral("Cannot read the settings file %1: %2").arg(nativePath, readError));
    }
    // Changes only the copy in memory: a throw at the third value discards the first two as well.
    for (const auto &[name, value] : values) {
        const std::optional<QString> text = RegFile::formatEntry(name, value);
        if (!text) {
            throw SettingsError(QStringLiteral("The settings file %1 cannot hold the value \"%2\".")
                                    .arg(nativePath, name));
        }
        content.put({ name, *text, value });
    }

    const QByteArray bytes = RegFile::format(content);
    if (bytes.size() > maxFileSize) {
        throw SettingsError(
            QStringLiteral("The settings are too large for the settings file %1.").arg(nativePath));
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw SettingsError(QStringLiteral("Cannot create the folder %1 for the settings file.")
                                .arg(QDir::toNativeSeparators(folder)));
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw SettingsError(QStringLiteral("Cannot write the settings file %1: %2")
                                .arg(nativePath, file.errorString()));
    }
    // Reached only after a successful commit; a throw above leaves the earlier cached copy in
    // place. Parsing the written bytes takes keyFound from the new key line, not from a file that
    // may not have existed.
    m_content = RegFile::parse(bytes);
}

QString userSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/QUBEN Computers/Tavix.reg");
}
