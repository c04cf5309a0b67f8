#pragma once

#include <QString>
#include <memory>
#include <optional>

class QScreen;
struct wl_display;
struct wl_event_queue;
struct zwlr_output_power_manager_v1;
struct zwlr_output_power_v1;

// The power of a Wayland output, through the compositor's wlr-output-power-management protocol
// (sway, labwc, wayfire, Hyprland): the output goes off as a display powered down by its idle
// timeout does, and on again when asked.
class WaylandOutputPower
{
public:
    // Nothing when the program does not run on Wayland or the compositor lacks the protocol.
    static std::unique_ptr<WaylandOutputPower> create();
    ~WaylandOutputPower();
    WaylandOutputPower(const WaylandOutputPower &) = delete;
    WaylandOutputPower &operator=(const WaylandOutputPower &) = delete;

    // What the compositor said of an output's power after a request.
    struct Reported
    {
        std::optional<bool> on; // the power it reported last, if any
        bool failed = false; // it refused: no power management there, or another program's
    };

    // Asks the compositor to power the screen's output off or on, and waits one round trip for
    // what it says.
    Reported setPower(QScreen &screen, bool on);

private:
    WaylandOutputPower(wl_display *display, wl_event_queue *queue,
                       zwlr_output_power_manager_v1 *manager);
    void dropControl();

    wl_display *m_display;
    wl_event_queue *m_queue;
    zwlr_output_power_manager_v1 *m_manager;
    // The control of the output powered off, until it is on again.
    zwlr_output_power_v1 *m_control = nullptr;
    // Filled by the control's listener.
    Reported m_reported;
};
