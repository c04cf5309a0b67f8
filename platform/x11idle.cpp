/*
 * Asks the X screen-saver extension how long input has been idle and turns its milliseconds into
 * seconds, rounding down: 59999 gives 59.
 */
#include "x11idle.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

std::optional<quint32> x11IdleSeconds()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<quint32> seconds;
    // A failed query leaves seconds empty, and the info block is freed either way.
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        seconds = quint32(info->idle / 1000u);
    XFree(info);
    return seconds;
}
