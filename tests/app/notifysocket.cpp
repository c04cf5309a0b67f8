/*
 * Binds a datagram socket in a temporary folder and returns its messages one at a time. A failed
 * setup leaves the descriptor at -1, which makes both reads return empty at once. Reading
 * alternates short event processing with short polls until a deadline.
 */
#include "notifysocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

NotifySocket::NotifySocket()
    : m_path(m_folder.path() + QStringLiteral("/notify"))
{
    const QByteArray path = m_path.toLocal8Bit();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The comparison keeps a byte for the terminating zero: with Linux's 108-byte sun_path, 107
    // bytes fit.
    if (!m_folder.isValid() || size_t(path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0
        && ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray NotifySocket::next(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (isValid() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd readable { m_fd, POLLIN, 0 };
        if (::poll(&readable, 1, 10) == 1) {
            char buffer[4096];
            const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (size > 0)
                return QByteArray(buffer, size);
        }
    }
    return {};
}

QByteArray NotifySocket::nextBesidesExtensions(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray message;
    do {
        // Skipped extensions use up the same budget: 300 ms into 1000, the next wait gets 700.
        message = next(int(qMax<qint64>(0, deadline.remainingTime())));
    } while (message.startsWith("EXTEND_TIMEOUT_USEC=") && !deadline.hasExpired());
    // The deadline can pass with an extension in hand, which must not reach the caller.
    return message.startsWith("EXTEND_TIMEOUT_USEC=") ? QByteArray() : message;
}
