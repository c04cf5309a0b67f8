/*
 * Powers the X display down and up through DPMS. Each call looks the display up afresh, and the
 * only state carried from power-off to power-on is wasEnabled, which the caller holds.
 */
#include "x11dpms.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

Display *dpmsDisplay()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display))
        return nullptr;
    return display;
}

} // namespace

bool x11DpmsOffered()
{
    return dpmsDisplay() != nullptr;
}

bool x11DpmsPowerOff(bool &wasEnabled)
{
    Display *display = dpmsDisplay();
    if (!display)
        return false;
    CARD16 level = 0;
    BOOL enabled = False;
    DPMSInfo(display, &level, &enabled);
    // Written only on this path: when the function answers false the caller's variable is
    // unchanged.
    wasEnabled = enabled;
    // A level can be forced only while DPMS is on.
    if (!enabled)
        DPMSEnable(display);
    DPMSForceLevel(display, DPMSModeOff);
    XFlush(display);
    return true;
}

void x11DpmsPowerOn(bool wasEnabled)
{
    Display *display = dpmsDisplay();
    if (!display)
        return;
    // The level is forced first, while DPMS is still on; disabling it comes after.
    DPMSForceLevel(display, DPMSModeOn);
    if (!wasEnabled)
        DPMSDisable(display);
    XFlush(display);
}
