#include "tools/tcprelay/tcprelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Copies what one side has to the other; false when that side has closed or failed.
bool pass(int from, int to)
{
    char buffer[16384];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = ::send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

TcpRelay::TcpRelay(int serverPort)
    : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("the relay cannot listen");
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
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
}

void TcpRelay::run()
{
    struct Pair
    {
        int client;
        int server;
        bool clientSpokeLast = false;
    };
    std::vector<Pair> pairs;
    while (!m_quit) {
        const bool forwarding = m_forwarding;
        const std::size_t polled = forwarding ? pairs.size() : 0;
        std::vector<pollfd> fds { { m_wake[0], POLLIN, 0 } };
        if (forwarding) {
            fds.push_back({ m_listener, POLLIN, 0 });
            for (const Pair &pair : pairs) {
                fds.push_back({ pair.client, POLLIN, 0 });
                fds.push_back({ pair.server, POLLIN, 0 });
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char bytes[64];
            [[maybe_unused]] const ssize_t drained = ::read(m_wake[0], bytes, sizeof bytes);
        }
        if (!forwarding)
            continue;
        std::vector<Pair> open;
        for (std::size_t i = 0; i < polled; ++i) {
            const short fromClient = fds[2 + 2 * i].revents;
            const short fromServer = fds[3 + 2 * i].revents;
            bool alive = true;
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
                if (!pairs[i].clientSpokeLast)
                    ++m_roundTrips;
                pairs[i].clientSpokeLast = true;
                alive = pass(pairs[i].client, pairs[i].server);
            }
            if (alive && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                pairs[i].clientSpokeLast = false;
                alive = pass(pairs[i].server, pairs[i].client);
            }
            if (alive) {
                open.push_back(pairs[i]);
            } else {
                ::close(pairs[i].client);
                ::close(pairs[i].server);
            }
        }
        pairs = std::move(open);
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in address = loopback(m_serverPort);
            if (client >= 0 && server >= 0
                && ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address)
                    == 0) {
                pairs.push_back({ client, server });
            } else {
                ::close(client);
                ::close(server);
            }
        }
    }
    for (const Pair &pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}
