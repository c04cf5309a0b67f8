/*
 * Powers the display down and up again by whichever means the session offers, X11 DPMS or the
 * Wayland compositor, as far as each is built in. The first powerOff() looks for the means and
 * keeps the answer in m_means for the object's life. m_off records that a power-down went through:
 * it makes repeated powerOff() calls harmless and lets powerOn(), also called by the destructor,
 * act only on a display this object has turned off.
 */
#include "platform/displaypower.h"

#include "platform/logging.h"

#ifdef TAVIX_HAVE_DPMS
#include "platform/x11dpms.h"
#endif
#ifdef TAVIX_HAVE_WAYLAND
#include "platform/waylandoutputpower.h"
#endif

#include <QWindow>

#ifdef TAVIX_HAVE_WAYLAND
namespace {

// The compositor's answer to a request for an output's power, for the log.
void logAnswer(const QScreen &screen, bool on, const WaylandOutputPower::Reported &reported)
{
    // The order matters: reported.on may be empty, so it is compared with the request only after a
    // refusal and a missing report have been ruled out.
    const char *answer = reported.failed ? "it refused"
        : !reported.on                   ? "it said nothing of it"
        : *reported.on == on             ? "it reports it so"
        : on                             ? "it reports it still off"
                                         : "it reports it still on";
    qCInfo(lcApp).noquote() << "Asked the compositor to power the output" << screen.name()
                            << (on ? "on;" : "off;") << answer;
}

} // namespace
#endif

DisplayPower::DisplayPower() = default;

// A board that ends while dark (stopped for the night, restarted) gives the display back on: a
// Wayland output stays off until someone asks for it.
DisplayPower::~DisplayPower()
{
    powerOn();
}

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
    // Kept in the member because later power requests go through it. WaylandOutputPower is
    // returned only when it is set, so powerOff() and powerOn() use it without a test.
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
    // An attempt that failed leaves m_off false, so the next call asks again.
    if (m_off)
        return;
    // A case whose support is not built in has an empty body; findMeans() cannot return it then.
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
        // A window without a screen has no output to name: nothing is asked and m_off stays false.
        if (QScreen *screen = window.screen()) {
            const WaylandOutputPower::Reported reported = m_wayland->setPower(*screen, false);
            logAnswer(*screen, false, reported);
            // Only a refusal counts as failure. A compositor that reports nothing may still have
            // turned the output off, so powerOn() must ask for it back.
            m_off = !reported.failed;
            // Waking addresses the output that was turned off, whatever screen the window is on by
            // then.
            m_screenOff = screen;
        }
#endif
        return;
    }
}

void DisplayPower::powerOn()
{
    // Also protects the switch below: m_off is set only after m_means has a value, so a board that
    // never went dark returns here.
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
        if (m_screenOff)
            logAnswer(*m_screenOff, true, m_wayland->setPower(*m_screenOff, true));
#endif
        return;
    }
}
