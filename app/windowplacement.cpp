#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool placeOnMonitor(QWidget &window, bool onSecond)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (onSecond && screens.size() > 1) {
        // The window stays in the normal state and covers the monitor with index 1, whatever
        // the number of monitors.
        window.setGeometry(screens[1]->geometry());
        window.update();
        return true;
    }
    // The bounds are set too, since without a window manager a maximised state alone does not
    // size the window.
    if (!screens.isEmpty())
        window.setGeometry(screens[0]->geometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return !onSecond;
}
