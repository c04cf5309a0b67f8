#pragma once

#include "board/screenschedule.h"
#include "platform/displaypower.h"
#include "platform/screenawake.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class Clock;
class QWindow;
struct BoardSettings;

// What the screen's sleep asks of the board window.
class ScreenSleepHost
{
public:
    virtual ~ScreenSleepHost() = default;

    // Nothing of the day stays on screen, and the board neither loads nor talks to its databases.
    virtual void darken() = 0;
    // The board loads the day afresh and shows its first page once the load has ended.
    virtual void lightUp() = 0;
};

// The board's screen by the opening hours (ScreenSchedule). Lit, the screen is kept awake
// (ScreenAwake). Dark, the board shows black with nothing of the day, the screen is left to the
// session's screen saver and power settings, the display is asked to power down where the session
// offers that (DisplayPower), and the staff's command for the dark screen runs; waking undoes it
// all in the opposite order, runs the command for the woken screen and loads the day afresh.
//
// The state is checked every second against the clock, and at once when a person moves the mouse
// or presses a key at the board.
class ScreenSleep : public QObject
{
    Q_OBJECT

public:
    ScreenSleep(ScreenSleepHost &host, const BoardSettings &settings, const Clock &clock,
                QObject *parent = nullptr);
    ~ScreenSleep() override;

    // Whether the screen is lit at this moment by the schedule (for the start-up, before the
    // window shows).
    bool litNow() { return m_schedule.litNow(); }
    // The board's window is on screen: from now on the screen follows the schedule. The window
    // must outlive this object's checks.
    void start(QWindow &window);
    // Darkens or wakes the screen when the schedule says so.
    void check();
    // The board has closed: the screen follows the schedule no more, and no input is watched.
    void stop();
    bool isDark() const { return m_dark; }

    // A dialog holds the screen lit while it is open; its closing counts as a person's input.
    void hold();
    void release();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goDark();
    void wake();

    ScreenSleepHost &m_host;
    const BoardSettings &m_settings;
    const Clock &m_clock;
    ScreenSchedule m_schedule;
    ScreenAwake m_screenAwake;
    DisplayPower m_displayPower;
    QPointer<QWindow> m_window;
    QTimer m_checks;
    bool m_dark = false;
};
