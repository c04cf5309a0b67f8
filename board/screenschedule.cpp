/*
 * Decides from the settings, the holds, the opening hours and the last input, in that order,
 * whether the screen is lit.
 */
#include "board/screenschedule.h"

#include "platform/boardsettings.h"
#include "platform/clock.h"

ScreenSchedule::ScreenSchedule(const BoardSettings &settings, const Clock &clock)
    : m_settings(settings)
    , m_clock(clock)
{ }

bool ScreenSchedule::litNow()
{
    if (!m_settings.ScreenOffOutsideHours || m_holds > 0)
        return true;
    const QDateTime now = m_clock.currentDateTime();
    if (m_settings.OpeningHours.isOpenAt(now))
        return true;
    if (!m_lastInput.isValid())
        return false;
    // After a clock set back an hour, the negative difference would otherwise keep the screen lit
    // for that hour as well.
    if (now < m_lastInput)
        m_lastInput = now;
    return m_lastInput.secsTo(now) < personWakeSeconds;
}

void ScreenSchedule::personSeen()
{
    m_lastInput = m_clock.currentDateTime();
}

void ScreenSchedule::hold()
{
    ++m_holds;
}

void ScreenSchedule::release()
{
    // An unmatched release is ignored, since a negative count would cancel the next hold.
    if (m_holds > 0)
        --m_holds;
}
