#include "app/servicenotifier.h"
#include "notifysocket.h"

#include <QTest>
#include <chrono>

using namespace std::chrono_literals;

// The board's side of systemd's notification protocol, received on a socket of the test's own.
class TestServiceNotifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void extendsTheStartThenReportsReadyThenPings();
    void readyWithoutWatchdogWhenItIsAnotherProcess();
    void sendsNothingWithoutNotifySocket();

private:
    std::unique_ptr<NotifySocket> m_socket;
};

void TestServiceNotifier::init()
{
    m_socket = std::make_unique<NotifySocket>();
    QVERIFY(m_socket->isValid());
    qputenv("NOTIFY_SOCKET", m_socket->path().toLocal8Bit());
    qputenv("WATCHDOG_USEC", "200000");
    qunsetenv("WATCHDOG_PID");
}

void TestServiceNotifier::cleanup()
{
    qunsetenv("NOTIFY_SOCKET");
    qunsetenv("WATCHDOG_USEC");
    qunsetenv("WATCHDOG_PID");
    m_socket.reset();
}

void TestServiceNotifier::extendsTheStartThenReportsReadyThenPings()
{
    ServiceNotifier notifier;
    QVERIFY(notifier.isActive());
    QCOMPARE(notifier.pingInterval(), 100ms);

    // Until the first page is shown, the start-up is extended by one watchdog interval at a time.
    QCOMPARE(m_socket->next(2000), QByteArray("EXTEND_TIMEOUT_USEC=200000"));
    QCOMPARE(m_socket->next(2000), QByteArray("EXTEND_TIMEOUT_USEC=200000"));

    notifier.notifyReady();
    QCOMPARE(m_socket->nextBesidesExtensions(2000), QByteArray("READY=1"));
    QCOMPARE(m_socket->next(2000), QByteArray("WATCHDOG=1"));
    // Ready is told once; from now on only the watchdog.
    notifier.notifyReady();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_socket->next(2000), QByteArray("WATCHDOG=1"));
}

// A watchdog meant for another process (WATCHDOG_PID) is not this board's to ping.
void TestServiceNotifier::readyWithoutWatchdogWhenItIsAnotherProcess()
{
    qputenv("WATCHDOG_PID", "1");
    ServiceNotifier notifier;
    QVERIFY(notifier.isActive());
    QCOMPARE(notifier.pingInterval(), 0ms);
    notifier.notifyReady();
    QCOMPARE(m_socket->next(2000), QByteArray("READY=1"));
    QCOMPARE(m_socket->next(500), QByteArray());
}

void TestServiceNotifier::sendsNothingWithoutNotifySocket()
{
    qunsetenv("NOTIFY_SOCKET");
    ServiceNotifier notifier;
    QVERIFY(!notifier.isActive());
    QCOMPARE(notifier.pingInterval(), 0ms);
    notifier.notifyReady();
    QCOMPARE(m_socket->next(500), QByteArray());
}

QTEST_GUILESS_MAIN(TestServiceNotifier)
#include "tst_servicenotifier.moc"
