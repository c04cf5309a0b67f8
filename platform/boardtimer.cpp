#include "platform/boardtimer.h"

#include <QTimer>
#include <algorithm>
#include <limits>

BoardTimer::BoardTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Intervals are minutes long; a coarse timer could drift by 5 % of that.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BoardTimer::timeout);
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
    m_timer->stop();
    if (m_enabled && m_intervalMs > 0)
        m_timer->start(int(std::min<qint64>(m_intervalMs, std::numeric_limits<int>::max())));
}
