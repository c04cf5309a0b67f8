/*
 * Switches an output's power through a control object asked of the compositor's manager. setPower
 * makes the control when there is none, sends the mode and waits one round trip, during which the
 * listener writes the compositor's answer into m_reported. The control is kept after a successful
 * switch-off and dropped after a switch-on or a refusal. Control, manager and queue are destroyed
 * in that order.
 */
#include "waylandoutputpower.h"

#include "waylandglobal.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

wl_output *outputOf(QScreen &screen)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_output *>(native->nativeResourceForScreen("output", &screen))
                  : nullptr;
}

void reportMode(void *data, zwlr_output_power_v1 * /*control*/, uint32_t mode)
{
    // Any mode other than ON counts as off.
    static_cast<WaylandOutputPower::Reported *>(data)->on = mode == ZWLR_OUTPUT_POWER_V1_MODE_ON;
}

void reportFailure(void *data, zwlr_output_power_v1 * /*control*/)
{
    static_cast<WaylandOutputPower::Reported *>(data)->failed = true;
}

// Only sent from version 2 of the protocol, which is not asked for.
void ignoreBrightness(void * /*data*/, zwlr_output_power_v1 * /*control*/, uint32_t /*value*/) { }

// The order is that of the protocol's events: mode, failed, brightness.
const zwlr_output_power_v1_listener controlListener { reportMode, reportFailure, ignoreBrightness };

} // namespace

std::unique_ptr<WaylandOutputPower> WaylandOutputPower::create()
{
    const WaylandGlobal manager = bindWaylandGlobal(zwlr_output_power_manager_v1_interface);
    if (!manager.proxy)
        return nullptr;
    return std::unique_ptr<WaylandOutputPower>(
        new WaylandOutputPower(manager.display, manager.queue,
                               static_cast<zwlr_output_power_manager_v1 *>(manager.proxy)));
}

WaylandOutputPower::WaylandOutputPower(wl_display *display, wl_event_queue *queue,
                                       zwlr_output_power_manager_v1 *manager)
    : m_display(display)
    , m_queue(queue)
    , m_manager(manager)
{ }

WaylandOutputPower::~WaylandOutputPower()
{
    // The queue goes last, after the proxies that are attached to it.
    dropControl();
    zwlr_output_power_manager_v1_destroy(m_manager);
    wl_display_flush(m_display);
    wl_event_queue_destroy(m_queue);
}

WaylandOutputPower::Reported WaylandOutputPower::setPower(QScreen &screen, bool on)
{
    if (!m_control) {
        wl_output *output = outputOf(screen);
        // A screen without a Wayland output is answered as a refusal, with no power known and
        // nothing sent.
        if (!output)
            return { std::nullopt, true };
        m_control = zwlr_output_power_manager_v1_get_output_power(m_manager, output);
        // The listener keeps the address of m_reported, so the object must stay where it is while
        // a control exists; the deleted copy operations see to that.
        zwlr_output_power_v1_add_listener(m_control, &controlListener, &m_reported);
        // The compositor tells the output's power as the control comes: that is not the answer.
        wl_display_roundtrip_queue(m_display, m_queue);
    }
    m_reported = {};
    zwlr_output_power_v1_set_mode(
        m_control, on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF);
    // The control inherited the manager's queue, so this wait runs its listener. Switching off and
    // hearing OFF gives on = false and failed = false, and the control stays for the switch-on;
    // hearing nothing leaves on empty.
    wl_display_roundtrip_queue(m_display, m_queue);
    const Reported reported = m_reported;
    // A control that failed is no use any more; one whose output is on again is not needed.
    if (reported.failed || on)
        dropControl();
    return reported;
}

void WaylandOutputPower::dropControl()
{
    if (!m_control)
        return;
    zwlr_output_power_v1_destroy(m_control);
    m_control = nullptr;
    wl_display_flush(m_display);
}
