#pragma once

#include <QPointer>
#include <QScreen>
#include <memory>
#include <optional>

class QWindow;
class WaylandOutputPower;

// Powers the board's display down while the screen is dark, and up again, by what the session
// offers: the X server's DPMS where it has the extension, the compositor's output power
// management on Wayland; elsewhere nothing, and the black board is left to the screen saver.
// Which one is found at the first request and said once in the log. A display still powered down
// when this object goes is powered up again.
class DisplayPower
{
public:
    enum class Means { None, X11Dpms, WaylandOutputPower };

    DisplayPower();
    ~DisplayPower();

    // Powers down the display the window shows on.
    void powerOff(QWindow &window);
    // Powers it up again after powerOff(); nothing otherwise.
    void powerOn();
    // The means found at the first request; none before it.
    std::optional<Means> means() const { return m_means; }

private:
    Means findMeans();

    std::optional<Means> m_means;
    std::unique_ptr<WaylandOutputPower> m_wayland;
    QPointer<QScreen> m_screenOff;
    bool m_off = false;
    bool m_dpmsWasEnabled = true;
};
