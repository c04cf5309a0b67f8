#pragma once

#include <QString>

// A database path names its server in one of the Firebird client's forms:
// - a URL: inet://host[:port]/path (inet4://, inet6:// and wnet:// alike; an IPv6 address in
//   brackets, inet6://[::1]:3050/board), or without a host (inet://board, inet:///srv/board.fdb,
//   xnet://board) for this machine; the protocol is matched without regard to case;
// - a UNC path: \\server\path, with a port \\server@3051\path;
// - the classic form server:path, server/3051:path, [::1]:path, or a path on this machine.

// The server part of a database path, where the configuration database is looked for:
// - a URL: the protocol and the host with its port as written (inet://host:3051); without a
//   host, the protocol alone (inet://);
// - a UNC path: the server with its port as written (\\server, \\server@3051);
// - the classic form, read by its colons (those inside the brackets of an IPv6 address do not
//   count):
//   - two colons (a server, then a path with a drive letter): the text before the first colon;
//   - one colon after a single letter (a drive path on this machine, C:\data\firm.fdb):
//     "localhost";
//   - one colon otherwise (a path or an alias on a server, server:/srv/firm.fdb, server:firm,
//     also with a port, server/3051:firm): the text before the colon;
//   - no colon, or more than two: "localhost".
QString ServerOfPath(const QString &path);

// The path of the configuration database, registered on the server under the alias CONFIGTLN,
// that belongs with the business database at businessPath: on the same server and through the
// same protocol (server:CONFIGTLN, inet://server:3051/CONFIGTLN, \\server\CONFIGTLN).
QString configPathOfDatabase(const QString &businessPath);

// The path of the configuration database on the server the staff typed in the database
// selection dialog: the word "local" (exactly so, blanks around it aside) stands for this
// machine, "localhost:CONFIGTLN"; a server typed as a URL or a UNC path (inet://host:3051,
// \\server) takes the alias after its slash or backslash; any other text is taken as typed,
// blanks included, followed by ":CONFIGTLN".
QString configPathOfServer(const QString &typedServer);

// The host of a server given as ServerOfPath gives it, without its protocol and port: srv of
// srv/3051, inet://srv:3051 and \\srv@3051, [::1] of [::1]/3051; empty for a URL without a host.
QString hostOfServer(const QString &server);

// A path listed by the configuration database names its server (or a drive) itself when it holds
// a colon (server:path, C:\data\firm.fdb, inet://host/path) or is a UNC path (\\server\path).
bool namesItsServer(const QString &listedPath);
// The business database path of a listed path: the listed path itself when it names its server.
// Otherwise the listed path on the configuration server, reached the way the configuration
// database is (configServer, as ServerOfPath gives it: its protocol and its port stay), on the
// host that the server reports as its site name: firma with srv/3051 gives site/3051:firma, with
// inet://srv:3051 inet://site:3051/firma. A configuration server reached through a URL without a
// host is this machine, and so stays: firma with xnet:// gives xnet://firma.
QString businessPathOf(const QString &listedPath, const QString &configServer,
                       const QString &siteName);
