#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QList<QRect> monitorBounds()
{
    QList<QRect> bounds;
    for (const QScreen *screen : QGuiApplication::screens())
        bounds.append(screen->geometry());
    return bounds;
}

bool placeOnMonitor(QWidget &window, bool onSecond, const QList<QRect> &monitors)
{
    if (onSecond && monitors.size() > 1) {
        // The window covers the monitor with index 1, whatever the number of monitors. A window
        // maximised on the first monitor would keep to the first one's size.
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
        window.setGeometry(monitors[1]);
        window.update();
        return true;
    }
    // The bounds are set too, since without a window manager a maximised state alone does not
    // size the window.
    if (!monitors.isEmpty())
        window.setGeometry(monitors[0]);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return !onSecond;
}
