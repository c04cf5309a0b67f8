#include "db/fbconnection.h"
#include "db/fberror.h"
#include "fbtestserver.h"
#include "platform/shutdownrequest.h"
#include "platform/shutdownsignals.h"

#include <QTest>
#include <csignal>
#include <optional>

// SIGTERM and SIGINT reach the board's loop although the Firebird client installs its own
// handlers for them at its first attach. The client's handler would chain to one installed before
// it, but would also shut down every attachment of the process on a thread of its own, under the
// feet of the board; so only the board's handler may take them.
//
// Each signal leaves a stop request behind for the rest of the process; the database layer does
// not look at it (the board stops its database thread itself), so attaching goes on working.
class TestShutdownSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: the program installs its handlers before anything attaches.
    void handlersInstalledBeforeTheFirstAttachKeepTheSignals();
    void signalsReachTheLoop_data();
    void signalsReachTheLoop();
    void installingAgainReplacesTheCallback();
    void nothingIsPostedOnceTheHandlersAreGone();

private:
    void failAnAttach();

    std::optional<TestPasswordInstall> m_password;
    QString m_database;
    bool m_attached = false;
};

namespace {

using SignalHandler = void (*)(int);

SignalHandler handlerOf(int signalNumber)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

} // namespace

void TestShutdownSignals::initTestCase()
{
    // The attach must reach the client, so the password is there.
    m_password.emplace();
    const FbTestServer server = FbTestServer::shared();
    m_password->use(server);
    // Made by the server's own tools: this process has not attached yet.
    m_database = server.createDatabase(QStringLiteral("signals"), 3,
                                       { schemaFile(QStringLiteral("config.sql")) });
}

// A failed attach is enough for the client to take the signals over.
void TestShutdownSignals::failAnAttach()
{
    FbConnection connection(3);
    connection.setPath(QStringLiteral("localhost:signals_no_such_db"));
    QVERIFY_THROWS_EXCEPTION(FbError, connection.open());
    m_attached = true;
}

// As the program starts: its handlers come first, then the client's first attach, which installs
// the client's handlers over them; the database layer puts the program's back.
void TestShutdownSignals::handlersInstalledBeforeTheFirstAttachKeepTheSignals()
{
    QVERIFY2(!m_attached, "the client has attached already");
    int calls = 0;
    const ShutdownSignalHandlers handlers(this, {}, [&calls] { ++calls; });
    QVERIFY(handlers.isInstalled());
    const SignalHandler termHandler = handlerOf(SIGTERM);
    const SignalHandler intHandler = handlerOf(SIGINT);
    failAnAttach();
    QVERIFY(handlerOf(SIGTERM) == termHandler);
    QVERIFY(handlerOf(SIGINT) == intHandler);

    FbConnection connection(3);
    connection.setPath(m_database);
    connection.open();
    QCOMPARE(std::raise(SIGTERM), 0);
    QTRY_COMPARE(calls, 1);
    QCOMPARE(std::raise(SIGINT), 0);
    QTRY_COMPARE(calls, 2);
    // The client did not see the signals: its attachment goes on.
    QVERIFY(connection.liveCheck());
}

void TestShutdownSignals::signalsReachTheLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

// Handlers installed after the client's own.
void TestShutdownSignals::signalsReachTheLoop()
{
    QFETCH(int, signalNumber);
    if (!m_attached)
        failAnAttach();
    int calls = 0;
    int atOnce = 0;
    const ShutdownSignalHandlers handlers(
        this, [&atOnce] { ++atOnce; }, [&calls] { ++calls; });
    QVERIFY(handlers.isInstalled());
    QCOMPARE(std::raise(signalNumber), 0);
    QTRY_COMPARE(calls, 1);
    QCOMPARE(atOnce, 1);
    QVERIFY(shutdownRequested());
}

void TestShutdownSignals::installingAgainReplacesTheCallback()
{
    if (!m_attached)
        failAnAttach();
    int first = 0;
    int second = 0;
    const ShutdownSignalHandlers older(this, {}, [&first] { ++first; });
    {
        const ShutdownSignalHandlers newer(this, {}, [&second] { ++second; });
        std::raise(SIGTERM);
        QTRY_COMPARE(second, 1);
        QCOMPARE(first, 0);
    }
    // Gone: a signal reaches no callback any more, not even the replaced one.
    std::raise(SIGTERM);
    QTest::qWait(200);
    QCOMPARE(second, 1);
    QCOMPARE(first, 0);
}

// The receiver goes after its handlers: a signal that comes afterwards posts nothing to it.
void TestShutdownSignals::nothingIsPostedOnceTheHandlersAreGone()
{
    if (!m_attached)
        failAnAttach();
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    {
        const ShutdownSignalHandlers handlers(receiver.get(), {}, [&calls] { ++calls; });
    }
    receiver.reset();
    std::raise(SIGINT);
    QTest::qWait(200);
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(TestShutdownSignals)
#include "tst_shutdownsignals.moc"
