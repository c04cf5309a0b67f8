#pragma once

#include <QDateTime>

class Clock;
struct BoardSettings;

// Whether the board's screen is lit or dark, read off the clock at every check. Lit all the
// time, as the board always was, unless the staff switched the screen off outside the opening
// hours (ScreenOffOutsideHours); then lit within the hours, for personWakeSeconds after the last
// input of a person at the board, and while a dialog holds it. Nothing is remembered of the
// previous check but that last input, so a clock set back or forward (NTP at boot) gives the
// right state at the next check; a clock set back before the last input starts its wake time
// again from now.
class ScreenSchedule
{
public:
    static constexpr qint64 personWakeSeconds = 5 * 60;

    ScreenSchedule(const BoardSettings &settings, const Clock &clock);

    bool litNow();
    // Someone moved the mouse or pressed a key at the board.
    void personSeen();
    // An open dialog keeps the screen lit until it is released.
    void hold();
    void release();

private:
    const BoardSettings &m_settings;
    const Clock &m_clock;
    QDateTime m_lastInput; // none yet
    int m_holds = 0;
};
