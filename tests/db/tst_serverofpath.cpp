/*
 * Checks how a Firebird database path is split into server and database, and how a new path is
 * built on the same server. The paths come in three forms, each with its own separator: a colon in
 * the classic form, a slash in a URL and a backslash in a UNC path. The tests cover finding the
 * configuration database beside the business database or on a typed server, placing a listed
 * database on the configuration server, and taking the bare host out of a server. The functions
 * work on strings alone, so nothing is connected.
 */
#include "db/serverofpath.h"

#include <QTest>

class TestServerOfPath : public QObject
{
    Q_OBJECT

private slots:
    void businessPath_data();
    void businessPath();
    void typedServer_data();
    void typedServer();
    void listedPath_data();
    void listedPath();
    void hostOfServer_data();
    void hostOfServer();
};

// A row gives the path, the server found in it and the configuration path built from that server.
// The server is kept as written, with its port and protocol, because it is used again to connect.
void TestServerOfPath::businessPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("configPath");

    // Two colons: a server and a path with a drive letter.
    QTest::newRow("server with a Windows path")
        << QStringLiteral("server:C:\\data\\firm.fdb") << QStringLiteral("server")
        << QStringLiteral("server:CONFIGTLN");
    // The port follows a slash and belongs to the server, so the result connects to the same port.
    QTest::newRow("server with a port and a Windows path")
        << QStringLiteral("srv/3051:D:\\baze\\firma.fdb") << QStringLiteral("srv/3051")
        << QStringLiteral("srv/3051:CONFIGTLN");
    // The server is empty but was given, so it stays empty and is not replaced by localhost.
    QTest::newRow("two colons, the first leading")
        << QStringLiteral(":C:\\data\\firm.fdb") << QString() << QStringLiteral(":CONFIGTLN");

    // One colon after a single letter: a drive on this machine.
    QTest::newRow("local Windows path")
        << QStringLiteral("C:\\data\\firm.fdb") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");
    QTest::newRow("local Windows path, lower-case drive, slashes")
        << QStringLiteral("d:/data/firm.fdb") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");
    // The letter and colon are enough to make a drive, even with no path after them.
    QTest::newRow("drive alone") << QStringLiteral("C:") << QStringLiteral("localhost")
                                 << QStringLiteral("localhost:CONFIGTLN");

    // One colon otherwise: a server and a path or alias on it.
    QTest::newRow("server alias") << QStringLiteral("server:firm") << QStringLiteral("server")
                                  << QStringLiteral("server:CONFIGTLN");
    QTest::newRow("server with a Linux path")
        << QStringLiteral("server:/srv/firm.fdb") << QStringLiteral("server")
        << QStringLiteral("server:CONFIGTLN");
    QTest::newRow("server with a port and an alias")
        << QStringLiteral("server/3051:firm") << QStringLiteral("server/3051")
        << QStringLiteral("server/3051:CONFIGTLN");
    // Two characters are already a server name; only a single letter counts as a drive.
    QTest::newRow("server of two letters")
        << QStringLiteral("s1:firm") << QStringLiteral("s1") << QStringLiteral("s1:CONFIGTLN");
    // A digit cannot be a drive, so one character before the colon is a server here.
    QTest::newRow("server named by a digit")
        << QStringLiteral("1:firm") << QStringLiteral("1") << QStringLiteral("1:CONFIGTLN");
    QTest::newRow("server by address")
        << QStringLiteral("192.168.1.10:firm") << QStringLiteral("192.168.1.10")
        << QStringLiteral("192.168.1.10:CONFIGTLN");
    QTest::newRow("one colon, leading")
        << QStringLiteral(":firm") << QString() << QStringLiteral(":CONFIGTLN");

    // An IPv6 address in brackets: its colons are part of the name.
    QTest::newRow("IPv6 address with an alias")
        << QStringLiteral("[::1]:firm") << QStringLiteral("[::1]")
        << QStringLiteral("[::1]:CONFIGTLN");
    // After the closing bracket two colons are left, one behind the port and one behind the drive
    // letter, so the rule for two colons applies.
    QTest::newRow("IPv6 address with a port and a Windows path")
        << QStringLiteral("[2001:db8::5]/3051:C:\\data\\firm.fdb")
        << QStringLiteral("[2001:db8::5]/3051") << QStringLiteral("[2001:db8::5]/3051:CONFIGTLN");
    // Three colons remain after the bracket. The path falls under the rule for more than two and
    // gives localhost, although the address itself is well formed.
    QTest::newRow("IPv6 address, three colons after it")
        << QStringLiteral("[::1]:C:\\data\\firm:old.fdb") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");

    // No colon, or more than two.
    QTest::newRow("local alias") << QStringLiteral("firm") << QStringLiteral("localhost")
                                 << QStringLiteral("localhost:CONFIGTLN");
    QTest::newRow("local Linux path")
        << QStringLiteral("/srv/firm.fdb") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");
    QTest::newRow("empty") << QString() << QStringLiteral("localhost")
                           << QStringLiteral("localhost:CONFIGTLN");
    // Colons are counted over the whole path, so one in the file name changes the outcome: with
    // "firm.fdb" the server would have been "server".
    QTest::newRow("three colons") << QStringLiteral("server:C:\\data\\firm:old.fdb")
                                  << QStringLiteral("localhost")
                                  << QStringLiteral("localhost:CONFIGTLN");
    // Without its closing bracket the address does not shield its colons. All three are counted,
    // and the result is localhost.
    QTest::newRow("bracket never closed")
        << QStringLiteral("[::1:firm") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");

    // URLs: the protocol and the host with its port, as written.
    QTest::newRow("URL with an alias")
        << QStringLiteral("inet://localhost/board") << QStringLiteral("inet://localhost")
        << QStringLiteral("inet://localhost/CONFIGTLN");
    // The host part ends at the first slash, so the colon of the drive letter is never taken for a
    // port.
    QTest::newRow("URL with a port and a Windows path")
        << QStringLiteral("inet://srv:3051/C:\\data\\firm.fdb") << QStringLiteral("inet://srv:3051")
        << QStringLiteral("inet://srv:3051/CONFIGTLN");
    // The first of the two slashes ends the host and the second begins the Linux path. What
    // follows the host's colon may be a name as well as a number.
    QTest::newRow("URL with a service name and a Linux path")
        << QStringLiteral("inet://srv:fb_db//srv/firm.fdb") << QStringLiteral("inet://srv:fb_db")
        << QStringLiteral("inet://srv:fb_db/CONFIGTLN");
    QTest::newRow("URL over IPv4 only")
        << QStringLiteral("inet4://192.168.1.10/firm") << QStringLiteral("inet4://192.168.1.10")
        << QStringLiteral("inet4://192.168.1.10/CONFIGTLN");
    QTest::newRow("URL over IPv6 with an address and a port")
        << QStringLiteral("inet6://[::1]:3050/board") << QStringLiteral("inet6://[::1]:3050")
        << QStringLiteral("inet6://[::1]:3050/CONFIGTLN");
    QTest::newRow("URL over named pipes")
        << QStringLiteral("wnet://srv/C:\\data\\firm.fdb") << QStringLiteral("wnet://srv")
        << QStringLiteral("wnet://srv/CONFIGTLN");
    // The protocol is recognised in either case, and protocol and host are given back as typed.
    QTest::newRow("URL protocol in capitals")
        << QStringLiteral("INET://Srv/firm") << QStringLiteral("INET://Srv")
        << QStringLiteral("INET://Srv/CONFIGTLN");
    // Without a host: this machine, through the same protocol.
    QTest::newRow("URL without a host, an alias")
        << QStringLiteral("inet://board") << QStringLiteral("inet://")
        << QStringLiteral("inet://CONFIGTLN");
    // The third slash follows the protocol directly, so the host is empty and the path starts
    // there.
    QTest::newRow("URL without a host, a Linux path")
        << QStringLiteral("inet:///srv/firm.fdb") << QStringLiteral("inet://")
        << QStringLiteral("inet://CONFIGTLN");
    // No slash follows the protocol part, so the whole rest is the path and its colon marks a
    // drive, not a port.
    QTest::newRow("URL without a host, a Windows path")
        << QStringLiteral("inet://C:\\data\\firm.fdb") << QStringLiteral("inet://")
        << QStringLiteral("inet://CONFIGTLN");
    // The xnet protocol has no host. With inet the word before the slash would be taken for one;
    // here "data" is the first folder of the path.
    QTest::newRow("shared memory, a slash in the path")
        << QStringLiteral("xnet://data/firm.fdb") << QStringLiteral("xnet://")
        << QStringLiteral("xnet://CONFIGTLN");
    // Not one of the client's protocols: the classic form.
    QTest::newRow("unknown protocol") << QStringLiteral("http://srv/firm") << QStringLiteral("http")
                                      << QStringLiteral("http:CONFIGTLN");

    // UNC paths: the server with its port, as written.
    QTest::newRow("UNC path") << QStringLiteral("\\\\srv\\C:\\data\\firm.fdb")
                              << QStringLiteral("\\\\srv") << QStringLiteral("\\\\srv\\CONFIGTLN");
    QTest::newRow("UNC path with a port")
        << QStringLiteral("\\\\srv@3051\\firm") << QStringLiteral("\\\\srv@3051")
        << QStringLiteral("\\\\srv@3051\\CONFIGTLN");
    // The server ends at the next backslash; "baze" is already part of the path on it.
    QTest::newRow("UNC path with a share and no colon")
        << QStringLiteral("\\\\srv\\baze\\firm.fdb") << QStringLiteral("\\\\srv")
        << QStringLiteral("\\\\srv\\CONFIGTLN");
    // A UNC path needs a backslash after the server name. Without one this is a text with no
    // colon, and that means localhost.
    QTest::newRow("two backslashes and no path")
        << QStringLiteral("\\\\srv") << QStringLiteral("localhost")
        << QStringLiteral("localhost:CONFIGTLN");
}

// The start-up opens the configuration database where the business database is; the selection
// dialog, offered ServerOfPath(DBPath), finds it at the same place.
void TestServerOfPath::businessPath()
{
    QFETCH(QString, path);
    QFETCH(QString, server);
    QFETCH(QString, configPath);
    QCOMPARE(ServerOfPath(path), server);
    QCOMPARE(configPathOfDatabase(path), configPath);
    // Goes the long way round: the server taken from the path must lead to the same configuration
    // path as the direct call. This also holds for an empty server and for a URL without a host.
    QCOMPARE(configPathOfServer(ServerOfPath(path)), configPath);
}

// Takes the server alone, as typed by the staff. Its form decides what goes between it and the
// database name.
void TestServerOfPath::typedServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("configPath");

    QTest::newRow("local") << QStringLiteral("local") << QStringLiteral("localhost:CONFIGTLN");
    // Blanks are ignored when looking for the word "local", but they are not removed from any
    // other name, as " srv " below shows.
    QTest::newRow("local among blanks")
        << QStringLiteral("  local\t") << QStringLiteral("localhost:CONFIGTLN");
    // The comparison respects case, so "Local" is taken as the name of a server.
    QTest::newRow("Local is no special word")
        << QStringLiteral("Local") << QStringLiteral("Local:CONFIGTLN");
    QTest::newRow("blanks stay") << QStringLiteral(" srv ") << QStringLiteral(" srv :CONFIGTLN");
    QTest::newRow("server with a port")
        << QStringLiteral("srv/3051") << QStringLiteral("srv/3051:CONFIGTLN");
    QTest::newRow("IPv6 address") << QStringLiteral("[::1]") << QStringLiteral("[::1]:CONFIGTLN");
    QTest::newRow("URL") << QStringLiteral("inet://srv") << QStringLiteral("inet://srv/CONFIGTLN");
    QTest::newRow("URL with a port")
        << QStringLiteral("inet://srv:3051") << QStringLiteral("inet://srv:3051/CONFIGTLN");
    // A separator already typed at the end is not doubled; the UNC row at the end follows the same
    // rule.
    QTest::newRow("URL with a slash at its end")
        << QStringLiteral("inet://srv:3051/") << QStringLiteral("inet://srv:3051/CONFIGTLN");
    QTest::newRow("URL over IPv6 with an address and a port")
        << QStringLiteral("inet6://[::1]:3050") << QStringLiteral("inet6://[::1]:3050/CONFIGTLN");
    // With no host the protocol's own slashes are the end of the server, and the name follows at
    // once. One more slash would begin a path.
    QTest::newRow("URL of this machine")
        << QStringLiteral("inet://") << QStringLiteral("inet://CONFIGTLN");
    QTest::newRow("UNC server") << QStringLiteral("\\\\srv")
                                << QStringLiteral("\\\\srv\\CONFIGTLN");
    QTest::newRow("UNC server with a port and a backslash at its end")
        << QStringLiteral("\\\\srv@3051\\") << QStringLiteral("\\\\srv@3051\\CONFIGTLN");
}

void TestServerOfPath::typedServer()
{
    QFETCH(QString, typed);
    QFETCH(QString, configPath);
    QCOMPARE(configPathOfServer(typed), configPath);
}

// Depending on the form of the listed path, the configuration server is either ignored or lends
// its protocol and port. The host then comes from the site name, not from the server as typed.
void TestServerOfPath::listedPath_data()
{
    QTest::addColumn<QString>("listed");
    // The configuration server as the staff typed it (as ServerOfPath gives it back).
    QTest::addColumn<QString>("configServer");
    QTest::addColumn<bool>("namesServer");
    // On the configuration server whose site name is "fbhost".
    QTest::addColumn<QString>("businessPath");

    // A colon: a server, a drive, or both, named by the path itself, and used as listed.
    QTest::newRow("drive letter, no server")
        << QStringLiteral("C:\\Tavix\\firma.fdb") << QStringLiteral("srv/3051") << true
        << QStringLiteral("C:\\Tavix\\firma.fdb");
    QTest::newRow("server and a drive path")
        << QStringLiteral("srv:C:\\Tavix\\firma.fdb") << QStringLiteral("localhost") << true
        << QStringLiteral("srv:C:\\Tavix\\firma.fdb");
    QTest::newRow("server and an alias")
        << QStringLiteral("localhost:tvx_firma") << QStringLiteral("localhost") << true
        << QStringLiteral("localhost:tvx_firma");
    // The port typed for the configuration server is not carried over to a path that names a
    // server itself.
    QTest::newRow("server and an alias, another port typed")
        << QStringLiteral("localhost:tvx_firma") << QStringLiteral("localhost/3051") << true
        << QStringLiteral("localhost:tvx_firma");
    QTest::newRow("server with a port and an alias")
        << QStringLiteral("srv/3051:firma") << QStringLiteral("localhost") << true
        << QStringLiteral("srv/3051:firma");
    QTest::newRow("IPv6 address and an alias")
        << QStringLiteral("[::1]:firma") << QStringLiteral("localhost") << true
        << QStringLiteral("[::1]:firma");

    // No colon: a path or an alias on the configuration server itself, on its site name, reached
    // through the protocol and the port the configuration database was reached through.
    QTest::newRow("alias") << QStringLiteral("tvx_firma") << QStringLiteral("localhost") << false
                           << QStringLiteral("fbhost:tvx_firma");
    // A leading slash makes a path and names no server, so the site name goes in front.
    QTest::newRow("Linux path") << QStringLiteral("/srv/firma.fdb") << QStringLiteral("srv")
                                << false << QStringLiteral("fbhost:/srv/firma.fdb");
    // The site name replaces "srv" and the port stays, giving "fbhost/3051". Without the port the
    // path would lead to the default one.
    QTest::newRow("alias, server typed with its port")
        << QStringLiteral("firma") << QStringLiteral("srv/3051") << false
        << QStringLiteral("fbhost/3051:firma");
    QTest::newRow("alias, server typed with a service name")
        << QStringLiteral("firma") << QStringLiteral("srv/fb_db") << false
        << QStringLiteral("fbhost/fb_db:firma");
    // The port is what follows the slash after the bracket; the bracketed address is replaced as
    // one piece.
    QTest::newRow("alias, IPv6 address typed with its port")
        << QStringLiteral("firma") << QStringLiteral("[2001:db8::5]/3051") << false
        << QStringLiteral("fbhost/3051:firma");
    QTest::newRow("alias, inet URL with a port")
        << QStringLiteral("firma") << QStringLiteral("inet://srv:3051") << false
        << QStringLiteral("inet://fbhost:3051/firma");
    // One slash ends the host and the second belongs to the Linux path, so both must stay.
    QTest::newRow("Linux path, inet URL with a port")
        << QStringLiteral("/srv/firma.fdb") << QStringLiteral("inet://srv:3051") << false
        << QStringLiteral("inet://fbhost:3051//srv/firma.fdb");
    QTest::newRow("alias, inet URL without a port")
        << QStringLiteral("firma") << QStringLiteral("inet://srv") << false
        << QStringLiteral("inet://fbhost/firma");
    // The protocol is kept as it is, inet4 here and inet6 in the next row, and not reduced to
    // plain inet.
    QTest::newRow("alias, inet4 URL with a port")
        << QStringLiteral("firma") << QStringLiteral("inet4://192.168.1.10:3051") << false
        << QStringLiteral("inet4://fbhost:3051/firma");
    QTest::newRow("alias, inet6 URL with an address and a port")
        << QStringLiteral("firma") << QStringLiteral("inet6://[::1]:3051") << false
        << QStringLiteral("inet6://fbhost:3051/firma");
    QTest::newRow("alias, wnet URL") << QStringLiteral("firma") << QStringLiteral("wnet://srv")
                                     << false << QStringLiteral("wnet://fbhost/firma");
    QTest::newRow("alias, URL protocol in capitals")
        << QStringLiteral("firma") << QStringLiteral("INET://Srv:3051") << false
        << QStringLiteral("INET://fbhost:3051/firma");
    // A URL without a host reaches this machine: so does the listed path.
    QTest::newRow("alias, inet URL of this machine")
        << QStringLiteral("firma") << QStringLiteral("inet://") << false
        << QStringLiteral("inet://firma");
    // Shared memory does not leave the machine, so the site name is not used.
    QTest::newRow("alias, shared memory") << QStringLiteral("firma") << QStringLiteral("xnet://")
                                          << false << QStringLiteral("xnet://firma");
    QTest::newRow("alias, UNC server with a port")
        << QStringLiteral("firma") << QStringLiteral("\\\\srv@3051") << false
        << QStringLiteral("\\\\fbhost@3051\\firma");

    // A URL names its server (or this machine) by its protocol and host.
    QTest::newRow("URL") << QStringLiteral("inet://srv/firma") << QStringLiteral("localhost")
                         << true << QStringLiteral("inet://srv/firma");
    // The colon before the port does not matter here; the protocol alone already makes the path
    // name its server.
    QTest::newRow("URL with a port and a Linux path")
        << QStringLiteral("inet://srv:3051//srv/firma.fdb") << QStringLiteral("localhost") << true
        << QStringLiteral("inet://srv:3051//srv/firma.fdb");

    // A UNC path names its server by its backslashes, without a colon.
    QTest::newRow("UNC path") << QStringLiteral("\\\\srv\\baze\\firma.fdb")
                              << QStringLiteral("localhost") << true
                              << QStringLiteral("\\\\srv\\baze\\firma.fdb");
    QTest::newRow("UNC path with a port")
        << QStringLiteral("\\\\srv@3051\\firma") << QStringLiteral("localhost") << true
        << QStringLiteral("\\\\srv@3051\\firma");
    // With no path behind it this is not a UNC path. It counts as naming no server and is placed
    // on the site name like an alias, backslashes included.
    QTest::newRow("two backslashes and no path")
        << QStringLiteral("\\\\srv") << QStringLiteral("localhost") << false
        << QStringLiteral("fbhost:\\\\srv");
}

// The database test opens the business database at the path the list gives, on the
// configuration server unless the path names its own.
void TestServerOfPath::listedPath()
{
    QFETCH(QString, listed);
    QFETCH(QString, configServer);
    QFETCH(bool, namesServer);
    QFETCH(QString, businessPath);
    QCOMPARE(namesItsServer(listed), namesServer);
    // The site name is the same in all rows. It must show up just in those where the path names no
    // server and the configuration server has a host.
    QCOMPARE(businessPathOf(listed, configServer, QStringLiteral("fbhost")), businessPath);
}

// The host is what remains without protocol, port and leading backslashes. An IPv6 address keeps
// its brackets, so its colons cannot be mixed up with a port.
void TestServerOfPath::hostOfServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::newRow("name") << QStringLiteral("srv") << QStringLiteral("srv");
    QTest::newRow("name with a port") << QStringLiteral("srv/3051") << QStringLiteral("srv");
    QTest::newRow("IPv6 address with a port")
        << QStringLiteral("[::1]/3051") << QStringLiteral("[::1]");
    QTest::newRow("URL with a port") << QStringLiteral("inet://srv:3051") << QStringLiteral("srv");
    QTest::newRow("inet6 URL with an address and a port")
        << QStringLiteral("inet6://[::1]:3050") << QStringLiteral("[::1]");
    // A URL for this machine has no host, and the result is empty instead of localhost.
    QTest::newRow("URL without a host") << QStringLiteral("inet://") << QString();
    QTest::newRow("UNC server with a port")
        << QStringLiteral("\\\\srv@3051") << QStringLiteral("srv");
}

void TestServerOfPath::hostOfServer()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    // The leading colons are needed: inside the class the plain name finds this test slot, which
    // takes no arguments, and hides the function under test.
    QCOMPARE(::hostOfServer(server), host);
}

// No application object is created, since the tests need neither an event loop nor a connection.
QTEST_APPLESS_MAIN(TestServerOfPath)
#include "tst_serverofpath.moc"
