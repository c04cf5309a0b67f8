#include "platform/displaypower.h"

#include "platform/logging.h"

#ifdef TAVIX_HAVE_DPMS
#include "platform/x11dpms.h"
#endif
#ifdef TAVIX_HAVE_WAYLAND
#include "platform/waylandoutputpower.h"
#endif

#include <QWindow>

DisplayPower::DisplayPower() = default;

DisplayPower::~DisplayPower() = default;

DisplayPower::Means DisplayPower::findMeans()
{
#ifdef TAVIX_HAVE_DPMS
    if (x11DpmsOffered()) {
        qCInfo(lcApp) << "The display is powered down outside the opening hours by the X "
                         "server's DPMS";
        return Means::X11Dpms;
    }
#endif
#ifdef TAVIX_HAVE_WAYLAND
    m_wayland = WaylandOutputPower::create();
    if (m_wayland) {
        qCInfo(lcApp) << "The display is powered down outside the opening hours by the "
                         "compositor's output power management";
        return Means::WaylandOutputPower;
    }
#endif
    qCInfo(lcApp) << "Nothing in this session powers the display down: outside the opening "
                     "hours the board is black and the screen saver may blank it";
    return Means::None;
}

void DisplayPower::powerOff(QWindow &window)
{
    Q_UNUSED(window); // without Wayland
    if (!m_means)
        m_means = findMeans();
    if (m_off)
        return;
    switch (*m_means) {
    case Means::None:
        return;
    case Means::X11Dpms:
#ifdef TAVIX_HAVE_DPMS
        m_off = x11DpmsPowerOff(m_dpmsWasEnabled);
        if (m_off)
            qCInfo(lcApp) << "Display powered down (DPMS off)";
#endif
        return;
    case Means::WaylandOutputPower:
#ifdef TAVIX_HAVE_WAYLAND
        if (QScreen *screen = window.screen()) {
            const std::optional<bool> on = m_wayland->setPower(*screen, false);
            m_off = true;
            m_screenOff = screen;
            if (!on)
                qCWarning(lcApp).noquote()
                    << "The compositor did not power down the output" << screen->name();
            else
                qCInfo(lcApp).noquote() << "The compositor reports the output" << screen->name()
                                        << (*on ? "still on" : "off");
        }
#endif
        return;
    }
}

void DisplayPower::powerOn()
{
    if (!m_off)
        return;
    m_off = false;
    switch (*m_means) {
    case Means::None:
        return;
    case Means::X11Dpms:
#ifdef TAVIX_HAVE_DPMS
        x11DpmsPowerOn(m_dpmsWasEnabled);
        qCInfo(lcApp) << "Display powered up (DPMS on)";
#endif
        return;
    case Means::WaylandOutputPower:
#ifdef TAVIX_HAVE_WAYLAND
        if (m_screenOff) {
            const std::optional<bool> on = m_wayland->setPower(*m_screenOff, true);
            qCInfo(lcApp).noquote() << "The compositor reports the output" << m_screenOff->name()
                                    << (on ? (*on ? "on" : "still off") : "not answering");
        }
#endif
        return;
    }
}
