#pragma once

#include "app/windowplacement.h"

#include <QObject>
#include <QPointer>
#include <QScreen>
#include <functional>
#include <optional>

// Keeps the board window on the monitor the staff chose while monitors come and go: a TV at the
// reception that is switched on after the PC, or off and on again while the board runs. With the
// second monitor chosen, the board is full screen on it whenever there is one, and on the first
// while there is none; otherwise it stays full screen on the first. A monitor that is missing now
// may be there in an hour, so the choice itself is never changed. Every change of the monitor the
// board is on goes to the log.
class ScreenFollower : public QObject
{
    Q_OBJECT

public:
    // The monitors in the system's order: the system's own, or a test's.
    using Monitors = std::function<QList<QScreen *>()>;

    // Nothing moves until follow() is first called. The window must outlive the follower.
    explicit ScreenFollower(QWidget &window, Monitors monitors = monitorScreens);

    // Places the window now, on the second monitor or on the first, and again whenever a monitor
    // is added or removed.
    void follow(bool onSecond);

private:
    void monitorsChanged();
    void place();

    QWidget &m_window;
    Monitors m_monitors;
    bool m_following = false;
    bool m_secondChosen = false;
    // Whether the window is on the second monitor; unknown until it is first placed.
    std::optional<bool> m_onSecond;
    // The monitor it was put on; nothing once that monitor has gone.
    QPointer<QScreen> m_placedOn;
};
