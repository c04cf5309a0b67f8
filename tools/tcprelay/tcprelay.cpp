#include "tools/tcprelay/tcprelay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket the relay owns.
class Socket
{
public:
    explicit Socket(int fd)
        : m_fd(fd)
    { }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(Socket &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    Socket &operator=(Socket &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Bytes read from one side and not passed on yet. An empty chunk stands for the end of the
// stream (the side closed or failed): it waits its turn like bytes do, so whatever that side
// sent before it still arrives.
struct Chunk
{
    Clock::time_point release;
    std::string bytes;
};

// One direction of a relayed connection. Bytes are passed on without blocking: a relay stuck in
// a send to a server that is itself stuck sending its answer back would stop both for good.
struct Stream
{
    int from;
    int to;
    std::deque<Chunk> held;
    size_t sentOfFirst = 0; // bytes of the first held chunk passed on already
    bool ended = false; // its end has been read: nothing more to wait for on `from`
    bool waitingForRoom = false; // `to` took no more of the bytes that are due

    void read(Clock::time_point release)
    {
        char buffer[65536];
        const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
        if (got <= 0) {
            ended = true;
            held.push_back({ release, {} });
            return;
        }
        held.push_back({ release, std::string(buffer, size_t(got)) });
    }

    // Passes on what is due and `to` takes; false when the stream ends here or `to` failed.
    bool release(Clock::time_point now)
    {
        waitingForRoom = false;
        while (!held.empty() && held.front().release <= now) {
            const std::string &bytes = held.front().bytes;
            if (bytes.empty())
                return false;
            const ssize_t n = ::send(to, bytes.data() + sentOfFirst, bytes.size() - sentOfFirst,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                waitingForRoom = true;
                return true;
            }
            if (n <= 0)
                return false;
            sentOfFirst += size_t(n);
            if (sentOfFirst == bytes.size()) {
                held.pop_front();
                sentOfFirst = 0;
            }
        }
        return true;
    }

    // When to look again without news from the sockets. Later chunks never leave before the
    // first one, so it alone decides; while `to` is full, its room is the news to wait for.
    std::optional<Clock::time_point> nextRelease() const
    {
        if (held.empty() || waitingForRoom)
            return std::nullopt;
        return held.front().release;
    }
};

struct Connection
{
    Connection(Socket clientSocket, Socket serverSocket)
        : client(std::move(clientSocket))
        , server(std::move(serverSocket))
        , up { client.fd(), server.fd(), {} }
        , down { server.fd(), client.fd(), {} }
    { }

    Socket client;
    Socket server;
    Stream up; // client to server
    Stream down; // server to client
    bool clientSpokeLast = false;
    bool serverReplied = false;
};

// Readable, closed or failed: a read will tell which.
bool hasNews(short revents)
{
    return revents & (POLLIN | POLLHUP | POLLERR);
}

// What to wait for on one socket: news from its side, unless that side has ended or is not to be
// read, and room for the bytes due to it. A socket with neither is left out (poll() skips a
// negative descriptor): one whose peer has gone would report a hang-up at every poll until its
// end is passed on.
pollfd watch(const Stream &readFrom, const Stream &writeTo, bool reading)
{
    short events = readFrom.ended || !reading ? 0 : POLLIN;
    if (writeTo.waitingForRoom)
        events |= POLLOUT;
    return { events ? readFrom.from : -1, events, 0 };
}

} // namespace

TcpRelay::TcpRelay(int serverPort, int listenPort)
    : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address = loopback(listenPort);
    socklen_t length = sizeof address;
    if (m_listener < 0
        || ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        for (int fd : { m_listener, m_wake[0], m_wake[1] }) {
            if (fd >= 0)
                ::close(fd);
        }
        throw std::runtime_error("the relay cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    m_quit = true;
    setForwarding(true);
    m_thread.join();
    for (int fd : { m_listener, m_wake[0], m_wake[1] })
        ::close(fd);
}

void TcpRelay::setForwarding(bool forwarding)
{
    m_forwarding = forwarding;
    wake();
}

void TcpRelay::setSilentAfterFirstReply(bool silent)
{
    m_silentAfterFirstReply = silent;
    wake();
}

void TcpRelay::wake()
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
}

void TcpRelay::run()
{
    std::vector<Connection> connections;
    while (!m_quit) {
        const bool forwarding = m_forwarding;
        const std::size_t polled = forwarding ? connections.size() : 0;
        std::vector<pollfd> fds { { m_wake[0], POLLIN, 0 } };
        std::optional<Clock::time_point> due;
        const bool silentAfterFirstReply = m_silentAfterFirstReply;
        // A connection gone silent is read no more; what was read already still passes.
        const auto reading = [silentAfterFirstReply](const Connection &connection) {
            return !silentAfterFirstReply || !connection.serverReplied;
        };
        if (forwarding) {
            fds.push_back({ m_listener, POLLIN, 0 });
            for (const Connection &connection : connections) {
                fds.push_back(watch(connection.up, connection.down, reading(connection)));
                fds.push_back(watch(connection.down, connection.up, reading(connection)));
                for (const Stream *stream : { &connection.up, &connection.down }) {
                    if (const std::optional<Clock::time_point> next = stream->nextRelease())
                        due = due ? std::min(*due, *next) : *next;
                }
            }
        }
        timespec timeout {};
        if (due) {
            const auto left = std::max(Clock::duration::zero(), *due - Clock::now());
            const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
            timeout.tv_sec = time_t(nanoseconds.count() / 1000000000);
            timeout.tv_nsec = long(nanoseconds.count() % 1000000000);
        }
        if (::ppoll(fds.data(), nfds_t(fds.size()), due ? &timeout : nullptr, nullptr) < 0
            && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char bytes[64];
            [[maybe_unused]] const ssize_t drained = ::read(m_wake[0], bytes, sizeof bytes);
        }
        if (!forwarding)
            continue;
        const Clock::time_point release = Clock::now() + m_delay.load();
        for (std::size_t i = 0; i < polled; ++i) {
            Connection &connection = connections[i];
            if (!connection.up.ended && hasNews(fds[2 + 2 * i].revents)) {
                if (!connection.clientSpokeLast)
                    ++m_roundTrips;
                connection.clientSpokeLast = true;
                connection.up.read(release);
            }
            if (!connection.down.ended && hasNews(fds[3 + 2 * i].revents)) {
                connection.clientSpokeLast = false;
                connection.serverReplied = true;
                connection.down.read(release);
            }
        }
        if (fds[1].revents & POLLIN) {
            Socket client(::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC));
            Socket server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
            const sockaddr_in address = loopback(m_serverPort);
            if (client.fd() >= 0 && server.fd() >= 0
                && ::connect(server.fd(), reinterpret_cast<const sockaddr *>(&address),
                             sizeof address)
                    == 0) {
                // Each chunk goes out as soon as it is due: the relay must not hold small
                // chunks back until the last one is acknowledged (Nagle's algorithm), which
                // would add a wait to every round trip that the link does not have.
                const int noDelay = 1;
                for (const Socket *socket : { &client, &server })
                    ::setsockopt(socket->fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
                connections.emplace_back(std::move(client), std::move(server));
            }
        }
        const Clock::time_point now = Clock::now();
        std::erase_if(connections, [now](Connection &connection) {
            return !connection.up.release(now) || !connection.down.release(now);
        });
    }
}
