#include "db/password.h"

#include "db/fberror.h"
#include "platform/regfilestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString passwordFilePath()
{
    return QFileInfo(userSettingsPath()).absolutePath() + QStringLiteral("/Tavix.password");
}

QString readPasswordFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        throw FbError(QStringLiteral("The database password file %1 does not exist").arg(shown));
    if (!info.isFile())
        throw FbError(QStringLiteral("The database password file %1 is not a file").arg(shown));
    constexpr QFile::Permissions othersMayUse = QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.permissions() & othersMayUse) {
        throw FbError(QStringLiteral("The database password file %1 may be used by other users; "
                                     "allow access to its owner only (chmod 600)")
                          .arg(shown));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("The database password file %1 cannot be read: %2")
                          .arg(shown, file.errorString()));
    const QString password = QString::fromUtf8(file.readLine(4096))
                                 .remove(QLatin1Char('\n'))
                                 .remove(QLatin1Char('\r'));
    if (password.isEmpty())
        throw FbError(QStringLiteral("The database password file %1 holds no password").arg(shown));
    return password;
}

QString installationPassword()
{
    const QString development = qEnvironmentVariable("ISC_PASSWORD");
    if (!development.isEmpty())
        return development;
    return readPasswordFile(passwordFilePath());
}
