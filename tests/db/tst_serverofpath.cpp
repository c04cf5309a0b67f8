#include "db/serverofpath.h"

#include <QTest>

class TestServerOfPath : public QObject
{
    Q_OBJECT

private slots:
    void serverOfPath_data();
    void serverOfPath();
};

void TestServerOfPath::serverOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("server");

    // Two colons: a server and a path with a drive letter.
    QTest::newRow("server with a Windows path")
        << QStringLiteral("server:C:\\data\\firm.fdb") << QStringLiteral("server");
    QTest::newRow("server with a port and a Windows path")
        << QStringLiteral("srv/3051:D:\\baze\\firma.fdb") << QStringLiteral("srv/3051");
    QTest::newRow("two colons, the first leading")
        << QStringLiteral(":C:\\data\\firm.fdb") << QString();

    // One colon after a single letter: a drive on this machine.
    QTest::newRow("local Windows path")
        << QStringLiteral("C:\\data\\firm.fdb") << QStringLiteral("localhost");
    QTest::newRow("local Windows path, lower-case drive, slashes")
        << QStringLiteral("d:/data/firm.fdb") << QStringLiteral("localhost");
    QTest::newRow("drive alone") << QStringLiteral("C:") << QStringLiteral("localhost");

    // One colon otherwise: a server and a path or alias on it.
    QTest::newRow("server alias") << QStringLiteral("server:firm") << QStringLiteral("server");
    QTest::newRow("server with a Linux path")
        << QStringLiteral("server:/srv/firm.fdb") << QStringLiteral("server");
    QTest::newRow("server with a port and an alias")
        << QStringLiteral("server/3051:firm") << QStringLiteral("server/3051");
    QTest::newRow("server of two letters") << QStringLiteral("s1:firm") << QStringLiteral("s1");
    QTest::newRow("server named by a digit") << QStringLiteral("1:firm") << QStringLiteral("1");
    QTest::newRow("server by address")
        << QStringLiteral("192.168.1.10:firm") << QStringLiteral("192.168.1.10");
    QTest::newRow("one colon, leading") << QStringLiteral(":firm") << QString();

    // No colon, or more than two.
    QTest::newRow("local alias") << QStringLiteral("firm") << QStringLiteral("localhost");
    QTest::newRow("local Linux path")
        << QStringLiteral("/srv/firm.fdb") << QStringLiteral("localhost");
    QTest::newRow("empty") << QString() << QStringLiteral("localhost");
    QTest::newRow("three colons") << QStringLiteral("server:C:\\data\\firm:old.fdb")
                                  << QStringLiteral("localhost");
}

void TestServerOfPath::serverOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, server);
    QCOMPARE(ServerOfPath(path), server);
}

QTEST_APPLESS_MAIN(TestServerOfPath)
#include "tst_serverofpath.moc"
