/*
 * One timer serves two messages: ping() asks for more start-up time until notifyReady() has set
 * m_ready, and answers the watchdog from then on.
 */
#include "servicenotifier.h"

#include "platform/logging.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <systemd/sd-daemon.h>

ServiceNotifier::ServiceNotifier(QObject *parent)
    : QObject(parent)
    , m_active(!qEnvironmentVariableIsEmpty("NOTIFY_SOCKET"))
{
    if (!m_active)
        return;
    std::uint64_t watchdogUsec = 0;
    // Not positive when no watchdog is set for this process; the timer then stays off, while
    // READY=1 is still sent.
    if (sd_watchdog_enabled(0, &watchdogUsec) <= 0 || watchdogUsec == 0)
        return;
    m_watchdog = std::chrono::microseconds(watchdogUsec);
    m_timer.setInterval(pingInterval());
    connect(&m_timer, &QTimer::timeout, this, &ServiceNotifier::ping);
    m_timer.start();
}

std::chrono::milliseconds ServiceNotifier::pingInterval() const
{
    if (m_watchdog.count() == 0)
        return std::chrono::milliseconds(0);
    // A watchdog of 30 s gives 15 s; one of 1500 µs gives 750 µs, cut to 0 ms and raised to 1,
    // since a zero interval would fire on each pass of the event loop.
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_watchdog / 2));
}

void ServiceNotifier::notifyReady()
{
    if (!m_active || m_ready)
        return;
    m_ready = true;
    if (sd_notify(0, "READY=1") <= 0)
        qCWarning(lcApp) << "could not tell systemd that the board is ready";
}

void ServiceNotifier::ping()
{
    if (m_ready) {
        sd_notify(0, "WATCHDOG=1");
        return;
    }
    const QByteArray extend
        = "EXTEND_TIMEOUT_USEC=" + QByteArray::number(qulonglong(m_watchdog.count()));
    sd_notify(0, extend.constData());
}
