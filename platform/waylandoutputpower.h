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

    // Asks the compositor to power the screen's output off or on, and waits one round trip for
    // its answer: the power it then reports (true: on), or nothing when it refused (an output
    // without power management, another program in charge of it) or did not say.
    std::optional<bool> setPower(QScreen &screen, bool on);

private:
    WaylandOutputPower(wl_display *display, wl_event_queue *queue,
                       zwlr_output_power_manager_v1 *manager);
    void dropControl();

    wl_display *m_display;
    wl_event_queue *m_queue;
    zwlr_output_power_manager_v1 *m_manager;
    // The control of the output powered off, until it is on again.
    zwlr_output_power_v1 *m_control = nullptr;

public:
    // What the compositor reported about the control, for its listener.
    struct Reported
    {
        std::optional<bool> on;
        bool failed = false;
    };

private:
    Reported m_reported;
};
