#include "tools/tcprelay/tcprelay.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sendAll(int fd, const char *data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// A server that sends back whatever it receives, one connection at a time, as the far end of
// the relay.
class EchoServer
{
public:
    EchoServer()
        : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::listen(m_listener, 4) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~EchoServer()
    {
        // Ends a blocked accept() and a blocked recv().
        ::shutdown(m_listener, SHUT_RDWR);
        if (const int connection = m_connection.load(); connection >= 0)
            ::shutdown(connection, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    EchoServer(const EchoServer &) = delete;
    EchoServer &operator=(const EchoServer &) = delete;

    int port() const { return m_port; }

private:
    void run()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            m_connection = connection;
            char buffer[65536];
            for (ssize_t got; (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;) {
                if (!sendAll(connection, buffer, size_t(got)))
                    break;
            }
            m_connection = -1;
            ::close(connection);
        }
    }

    int m_listener;
    int m_port = 0;
    std::atomic<int> m_connection { -1 };
    std::thread m_thread;
};

// The client's end: a blocking socket connected to the relay, which gives up on a read after
// 20 s so that a relay that loses bytes fails the test instead of hanging it.
class Client
{
public:
    explicit Client(int port)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const timeval limit { 20, 0 };
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        const sockaddr_in address = loopback(port);
        m_connected
            = ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(m_fd); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    bool isConnected() const { return m_connected; }
    bool send(const QByteArray &bytes) { return sendAll(m_fd, bytes.constData(), bytes.size()); }

    // Reads until `size` bytes came, the other end closed or the read limit passed.
    QByteArray receive(qsizetype size)
    {
        QByteArray bytes;
        char buffer[65536];
        while (bytes.size() < size) {
            const ssize_t got = ::recv(
                m_fd, buffer, size_t(qMin<qsizetype>(sizeof buffer, size - bytes.size())), 0);
            if (got <= 0)
                break;
            bytes.append(buffer, got);
        }
        return bytes;
    }

    // Whether bytes come within the time.
    bool hearsWithin(std::chrono::milliseconds wait)
    {
        pollfd fd { m_fd, POLLIN, 0 };
        return ::poll(&fd, 1, int(wait.count())) > 0;
    }

    // Sends and receives at the same time: an echo of megabytes would otherwise fill every
    // buffer on the way and stop both ends.
    QByteArray exchange(const QByteArray &request)
    {
        bool sent = false;
        std::thread sender([&] { sent = send(request); });
        const QByteArray answer = receive(request.size());
        sender.join();
        return sent ? answer : QByteArray();
    }

private:
    int m_fd;
    bool m_connected = false;
};

// Bytes that differ from place to place, so that a lost, doubled or moved chunk shows.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random { quint32(size) };
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// The relay as the tests and benchmarks use it between a client and its server: bytes pass
// intact and in order, a delay holds each direction for its time, round trips are counted per
// turn of the conversation whatever the delay, and it can fall silent after the server's first
// reply.
class TestTcpRelay : public QObject
{
    Q_OBJECT

private slots:
    void answerComesIntactAfterTwiceTheDelay_data();
    void answerComesIntactAfterTwiceTheDelay();
    void laterBytesWaitBehindHeldOnes();
    void roundTripsCountTurns_data();
    void roundTripsCountTurns();
    void silentAfterTheFirstReply_data();
    void silentAfterTheFirstReply();
};

void TestTcpRelay::answerComesIntactAfterTwiceTheDelay_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("size");

    QTest::newRow("no delay, a short request") << 0 << 100;
    QTest::newRow("no delay, 4 MB") << 0 << 4 * 1024 * 1024;
    QTest::newRow("30 ms, one byte") << 30 << 1;
    QTest::newRow("30 ms, a short request") << 30 << 100;
    // Many chunks, each held on its own: none may be lost or overtaken.
    QTest::newRow("30 ms, 4 MB") << 30 << 4 * 1024 * 1024;
    QTest::newRow("150 ms, a short request") << 150 << 100;
}

void TestTcpRelay::answerComesIntactAfterTwiceTheDelay()
{
    QFETCH(int, delayMs);
    QFETCH(int, size);
    EchoServer server;
    QVERIFY(server.port() > 0);
    TcpRelay relay(server.port());
    relay.setDelay(std::chrono::milliseconds(delayMs));
    Client client(relay.port());
    QVERIFY(client.isConnected());

    const QByteArray request = pattern(size);
    QElapsedTimer timer;
    timer.start();
    const QByteArray answer = client.exchange(request);
    const qint64 elapsedMs = timer.elapsed();
    QCOMPARE(answer.size(), request.size());
    QVERIFY(answer == request);
    QVERIFY2(elapsedMs >= 2 * delayMs,
             qPrintable(QStringLiteral("answered after %1 ms").arg(elapsedMs)));
}

// A shorter delay set while bytes are held does not let the next bytes pass them.
void TestTcpRelay::laterBytesWaitBehindHeldOnes()
{
    EchoServer server;
    QVERIFY(server.port() > 0);
    TcpRelay relay(server.port());
    relay.setDelay(300ms);
    Client client(relay.port());
    QVERIFY(client.isConnected());

    const QByteArray first = pattern(1000);
    const QByteArray second = pattern(2000);
    QVERIFY(client.send(first));
    // The relay counts the request when it reads it: from then on it holds it.
    QTRY_COMPARE(relay.roundTrips(), 1L);
    relay.setDelay(0ms);
    QVERIFY(client.send(second));
    QVERIFY(client.receive(first.size() + second.size()) == first + second);
}

void TestTcpRelay::roundTripsCountTurns_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("turns");

    QTest::newRow("no delay, one turn") << 0 << 1;
    QTest::newRow("no delay, five turns") << 0 << 5;
    QTest::newRow("20 ms, five turns") << 20 << 5;
}

// Each request answered before the next one goes out is one round trip, as in the database
// client's conversation with its server.
void TestTcpRelay::roundTripsCountTurns()
{
    QFETCH(int, delayMs);
    QFETCH(int, turns);
    EchoServer server;
    QVERIFY(server.port() > 0);
    TcpRelay relay(server.port());
    relay.setDelay(std::chrono::milliseconds(delayMs));
    Client client(relay.port());
    QVERIFY(client.isConnected());

    for (int turn = 0; turn < turns; ++turn) {
        const QByteArray request = pattern(64 + turn);
        QVERIFY(client.send(request));
        QVERIFY(client.receive(request.size()) == request);
    }
    QCOMPARE(relay.roundTrips(), long(turns));
}

void TestTcpRelay::silentAfterTheFirstReply_data()
{
    QTest::addColumn<bool>("answeredBefore");
    QTest::newRow("a new connection") << false;
    QTest::newRow("a connection that has had its reply") << true;
}

// The server's first reply passes, then nothing more either way, and the connection stays open;
// turned off, the relay lets what waited go through.
void TestTcpRelay::silentAfterTheFirstReply()
{
    QFETCH(bool, answeredBefore);
    EchoServer server;
    QVERIFY(server.port() > 0);
    TcpRelay relay(server.port());
    if (!answeredBefore)
        relay.setSilentAfterFirstReply(true);
    Client client(relay.port());
    QVERIFY(client.isConnected());

    const QByteArray first = pattern(100);
    QVERIFY(client.send(first));
    QVERIFY(client.receive(first.size()) == first);
    relay.setSilentAfterFirstReply(true);
    const QByteArray second = pattern(200);
    QVERIFY(client.send(second));
    QVERIFY(!client.hearsWithin(300ms));

    relay.setSilentAfterFirstReply(false);
    QVERIFY(client.receive(second.size()) == second);
}

QTEST_GUILESS_MAIN(TestTcpRelay)
#include "tst_tcprelay.moc"
