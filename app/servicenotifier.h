#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// Tells systemd how the board is doing when it runs as a service of type notify (the user unit
// tavix.service): READY=1 once the first page is on screen, then WATCHDOG=1 at half the unit's
// watchdog interval. The pings come from a timer of the GUI thread, so a window whose thread
// hangs stops them and systemd kills and restarts the board.
//
// Before the board is ready (a first run waits on the staff in the database selection dialog)
// the same timer asks systemd to extend the start-up time instead, one watchdog interval at a
// time: a start-up that waits on a person is not killed, a hung one still is.
//
// Without NOTIFY_SOCKET (the board started by hand or from the desktop's autostart) nothing is
// sent and no timer runs.
class ServiceNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ServiceNotifier(QObject *parent = nullptr);

    // True when systemd asked for notifications.
    bool isActive() const { return m_active; }
    // The timer's interval; zero when systemd set no watchdog.
    std::chrono::milliseconds pingInterval() const;

    // Sends READY=1 the first time; later calls do nothing.
    void notifyReady();

private:
    void ping();

    bool m_active = false;
    bool m_ready = false;
    std::chrono::microseconds m_watchdog { 0 };
    QTimer m_timer;
};
