#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QList<QScreen *> monitorScreens()
{
    return QGuiApplication::screens();
}

QScreen *chosenMonitor(bool secondChosen, const QList<QScreen *> &monitors)
{
    // Qt always has a screen, a placeholder at least, while the program runs.
    Q_ASSERT(!monitors.isEmpty());
    return monitors.at(secondChosen && monitors.size() > 1 ? 1 : 0);
}

void showFullScreenOn(QWidget &window, QScreen &screen, bool anotherScreen)
{
    // A Wayland client cannot place itself: the compositor puts a full-screen window on the
    // output the window names as it enters full screen, and only then. A window on screen that
    // must go elsewhere therefore leaves the screen and comes back on the new output. That also
    // brings it back into view when its output has gone: the compositor moves what was there
    // onto another output, behind what that one shows. On X11 the window manager follows the
    // new bounds of a full-screen window.
    const bool reshow = anotherScreen && window.isVisible()
        && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (reshow)
        window.hide();
    window.setScreen(&screen);
    window.setGeometry(screen.geometry());
    window.setWindowState((window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized))
                          | Qt::WindowFullScreen);
    if (reshow)
        window.show();
}
