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
