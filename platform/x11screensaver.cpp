#include "x11screensaver.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <utility>

namespace {

// The program's connection to the X server, when it has the screen-saver extension.
Display *screenSaverDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return nullptr;
    return display;
}

} // namespace

std::optional<quint32> x11IdleSeconds()
{
    Display *display = screenSaverDisplay();
    if (!display)
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<quint32> seconds;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        seconds = quint32(info->idle / 1000u);
    XFree(info);
    return seconds;
}

bool suspendX11ScreenSaver(bool suspend)
{
    Display *display = screenSaverDisplay();
    int major = 0;
    int minor = 0;
    if (!display || !XScreenSaverQueryVersion(display, &major, &minor)
        || std::pair(major, minor) < std::pair(1, 1))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    // The suspension keeps the saver from starting; one that runs already (the screen blanked
    // before the board came up) is ended as input would end it.
    if (suspend)
        XResetScreenSaver(display);
    XFlush(display);
    return true;
}
