#pragma once

#include <QString>

// The server part of a database path: the text before the first colon when the path holds
// exactly two colons (a server followed by a path with a drive letter), else "localhost".
QString ServerOfPath(const QString &path);
