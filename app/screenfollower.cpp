#include "screenfollower.h"

#include "platform/logging.h"

#include <QGuiApplication>
#include <QScreen>

ScreenFollower::ScreenFollower(QWidget &window, Monitors monitors)
    : m_window(window)
    , m_monitors(std::move(monitors))
{
    // Queued: Qt first finishes its own handling of the change (it moves the windows of a
    // monitor that has gone to the primary one), and the list of monitors is the new one.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenFollower::monitorsChanged,
            Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFollower::monitorsChanged,
            Qt::QueuedConnection);
}

void ScreenFollower::follow(bool onSecond)
{
    m_following = true;
    m_secondChosen = onSecond;
    place();
}

void ScreenFollower::monitorsChanged()
{
    if (m_following)
        place();
}

void ScreenFollower::place()
{
    const QList<QScreen *> monitors = m_monitors();
    QScreen *monitor = chosenMonitor(m_secondChosen, monitors);
    showFullScreenOn(m_window, *monitor, monitor != m_placedOn);
    m_placedOn = monitor;
    const bool onSecond = m_secondChosen && monitors.size() > 1;
    if (m_secondChosen && m_onSecond != onSecond) {
        if (onSecond)
            qCInfo(lcApp) << "The board is on the second monitor," << monitors.size()
                          << "monitors in all";
        else
            qCInfo(lcApp) << "There is no second monitor: the board is on the first one until "
                             "a second one comes";
    }
    m_onSecond = onSecond;
}
