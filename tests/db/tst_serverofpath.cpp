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

    QTest::newRow("server with a Windows path")
        << QStringLiteral("server:C:\\data\\firm.fdb") << QStringLiteral("server");
    QTest::newRow("server alias") << QStringLiteral("server:firm") << QStringLiteral("localhost");
    QTest::newRow("local Windows path")
        << QStringLiteral("C:\\data\\firm.fdb") << QStringLiteral("localhost");
    QTest::newRow("local alias") << QStringLiteral("firm") << QStringLiteral("localhost");
    QTest::newRow("three colons") << QStringLiteral("server:C:\\data\\firm:old.fdb")
                                  << QStringLiteral("localhost");
    QTest::newRow("two colons, the first leading")
        << QStringLiteral(":C:\\data\\firm.fdb") << QString();
    QTest::newRow("empty") << QString() << QStringLiteral("localhost");
    QTest::newRow("server with a port")
        << QStringLiteral("srv/3051:D:\\baze\\firma.fdb") << QStringLiteral("srv/3051");
}

void TestServerOfPath::serverOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, server);
    QCOMPARE(ServerOfPath(path), server);
}

QTEST_APPLESS_MAIN(TestServerOfPath)
#include "tst_serverofpath.moc"
