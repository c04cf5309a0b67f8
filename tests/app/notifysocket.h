#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The receiving end of systemd's notification protocol, as a service manager opens it: a Unix
// datagram socket bound to a path, which a service finds in NOTIFY_SOCKET.
class NotifySocket
{
public:
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket &) = delete;
    NotifySocket &operator=(const NotifySocket &) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // The next message, waiting at most timeoutMs while the application's events are processed
    // (so timers and child processes go on); empty when none came.
    QByteArray next(int timeoutMs);
    // The next message that is not an extension of the start-up time; empty when none came.
    QByteArray nextBesidesExtensions(int timeoutMs);

private:
    QTemporaryDir m_folder;
    QString m_path;
    int m_fd = -1;
};
