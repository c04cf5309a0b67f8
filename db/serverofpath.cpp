#include "db/serverofpath.h"

QString ServerOfPath(const QString &path)
{
    if (path.count(QLatin1Char(':')) == 2)
        return path.left(path.indexOf(QLatin1Char(':')));
    return QStringLiteral("localhost");
}
