#pragma once

#include <QString>

// The server part of a database path, where the configuration database is looked for:
// - two colons (a server, then a path with a drive letter): the text before the first colon;
// - one colon after a single letter (a drive path on this machine, C:\data\firm.fdb):
//   "localhost";
// - one colon otherwise (a path or an alias on a server, server:/srv/firm.fdb, server:firm,
//   also with a port, server/3051:firm): the text before the colon;
// - no colon, or more than two: "localhost".
QString ServerOfPath(const QString &path);

// The path of the configuration database (the alias CONFIGTLN) on the server of a business
// database path.
QString configurationPathOf(const QString &businessPath);

// A path listed by the configuration database names its server (or a drive) itself when it holds
// a colon.
bool namesItsServer(const QString &listedPath);
// The business database path of a listed path: the listed path itself when it names its server,
// otherwise the listed path on the server whose site name is given.
QString businessPathOf(const QString &listedPath, const QString &siteName);
