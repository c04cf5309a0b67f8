#include "db/serverofpath.h"

namespace {

// A, B, ... Z in either case: the drive letters of Windows paths.
bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QString ServerOfPath(const QString &path)
{
    const QString localhost = QStringLiteral("localhost");
    const qsizetype colons = path.count(QLatin1Char(':'));
    if (colons != 1 && colons != 2)
        return localhost;
    const QString beforeColon = path.left(path.indexOf(QLatin1Char(':')));
    if (colons == 1 && beforeColon.size() == 1 && isDriveLetter(beforeColon.front()))
        return localhost;
    return beforeColon;
}

QString configurationPathOf(const QString &businessPath)
{
    return ServerOfPath(businessPath) + QStringLiteral(":CONFIGTLN");
}

bool namesItsServer(const QString &listedPath)
{
    return listedPath.contains(QLatin1Char(':'));
}

QString businessPathOf(const QString &listedPath, const QString &siteName)
{
    return namesItsServer(listedPath) ? listedPath : siteName + QLatin1Char(':') + listedPath;
}
