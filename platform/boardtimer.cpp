/*
 * Wraps one QTimer so that a countdown can be paused and later taken up where it stopped.
 * setEnabled() and setIntervalMs() go through restart(), which starts a full countdown or leaves
 * the QTimer stopped. Only resume() can start it with what is left, and tick() then puts the full
 * interval back.
 */
#include "platform/boardtimer.h"

#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

BoardTimer::BoardTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Intervals are minutes long; a coarse timer could drift by 5 % of that.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BoardTimer::tick);
}

void BoardTimer::tick()
{
    // A QTimer repeats the interval it was started with: resumed with 50000 of 180000 ms left, it
    // would go on ticking every 50000 ms.
    if (m_shortened)
        restart(); // back to the full interval
    Q_EMIT timeout();
}

void BoardTimer::pause()
{
    // Read before setEnabled(false): once the QTimer is stopped, its remaining time is gone.
    m_pausedRemainingMs = m_enabled && m_timer->isActive() ? m_timer->remainingTime() : -1;
    setEnabled(false);
}

void BoardTimer::resume()
{
    const qint64 remaining = std::exchange(m_pausedRemainingMs, -1);
    if (remaining < 0 || m_enabled || m_intervalMs <= 0) {
        setEnabled(true);
        return;
    }
    m_enabled = true;
    m_shortened = true;
    m_timer->start(int(std::min(remaining, m_intervalMs)));
}

qint64 BoardTimer::remainingMs() const
{
    return m_timer->isActive() ? m_timer->remainingTime() : -1;
}

void BoardTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void BoardTimer::setIntervalMs(qint64 intervalMs)
{
    if (intervalMs == m_intervalMs)
        return;
    m_intervalMs = intervalMs;
    restart();
}

void BoardTimer::restart()
{
    m_shortened = false;
    m_timer->stop();
    if (m_enabled && m_intervalMs > 0)
        m_timer->start(int(std::min<qint64>(m_intervalMs, std::numeric_limits<int>::max())));
}
