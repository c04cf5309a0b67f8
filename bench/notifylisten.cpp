// The receiving end of systemd's notification protocol, for bench/slowlink: it binds a Unix
// datagram socket at PATH, the NOTIFY_SOCKET a service is started with, and prints every message
// that comes with its arrival time in seconds since the listener started (a monotonic clock, so
// the gaps between pings are real), one line each:
//
//   notifylisten PATH
//   12.345 WATCHDOG=1
//
// A message of several assignments is printed on one line, separated by spaces. It runs until
// SIGTERM or SIGINT and removes the socket when it ends.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char *argv[])
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (argc != 2 || std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "usage: notifylisten PATH (shorter than %zu bytes)\n",
                     sizeof address.sun_path);
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    // Without SA_RESTART the signal ends the wait in poll().
    struct sigaction stopAction = {};
    stopAction.sa_handler = requestStop;
    sigaction(SIGTERM, &stopAction, nullptr);
    sigaction(SIGINT, &stopAction, nullptr);

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ::unlink(argv[1]);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "notifylisten: cannot bind %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    while (!stopRequested) {
        pollfd readable { fd, POLLIN, 0 };
        if (::poll(&readable, 1, -1) != 1)
            continue;
        char buffer[4096];
        const ssize_t size = ::recv(fd, buffer, sizeof buffer, 0);
        if (size <= 0)
            continue;
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string message(buffer, size_t(size));
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::printf("%.3f %s\n", seconds, message.c_str());
        std::fflush(stdout);
    }
    ::close(fd);
    ::unlink(argv[1]);
    return 0;
}
