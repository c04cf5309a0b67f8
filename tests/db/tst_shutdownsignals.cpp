#include "db/fbconnection.h"
#include "db/fberror.h"
#include "db/shutdownsignals.h"
#include "fbtestserver.h"

#include <QTest>
#include <csignal>
#include <optional>

// SIGTERM and SIGINT reach the board's loop although the Firebird client has installed its own
// handlers for them at its first attach.
class TestShutdownSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalsReachTheLoop_data();
    void signalsReachTheLoop();
    void installingAgainReplacesTheCallback();

private:
    std::optional<TestPasswordInstall> m_password;
};

void TestShutdownSignals::initTestCase()
{
    // A failed attach is enough for the client to take the signals over; it must reach the
    // client, so the password is there.
    m_password.emplace();
    m_password->use(FbTestServer::shared());
    FbConnection connection(3);
    connection.setPath(QStringLiteral("localhost:signals_no_such_db"));
    QVERIFY_THROWS_EXCEPTION(FbError, connection.open());
}

void TestShutdownSignals::signalsReachTheLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestShutdownSignals::signalsReachTheLoop()
{
    QFETCH(int, signalNumber);
    int calls = 0;
    QVERIFY(installShutdownSignalHandlers([&calls] { ++calls; }));
    QCOMPARE(std::raise(signalNumber), 0);
    QTRY_COMPARE(calls, 1);
}

void TestShutdownSignals::installingAgainReplacesTheCallback()
{
    int first = 0;
    int second = 0;
    QVERIFY(installShutdownSignalHandlers([&first] { ++first; }));
    QVERIFY(installShutdownSignalHandlers([&second] { ++second; }));
    std::raise(SIGTERM);
    QTRY_COMPARE(second, 1);
    QCOMPARE(first, 0);
}

QTEST_GUILESS_MAIN(TestShutdownSignals)
#include "tst_shutdownsignals.moc"
