#pragma once

#include <QDateTime>

// Where the board reads the time of day. The running board uses the system's clock; tests put
// in a clock of their own, so that what depends on the time (the day a reload asks for, a day
// change at midnight) is tested at any moment they choose.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const = 0;
    // Milliseconds on a clock that only goes forward, unlike the time of day, which can be set
    // back: for how long something has been waiting. The system's monotonic clock by default.
    virtual qint64 steadyMs() const;

    // The system's clock, in local time.
    static const Clock &system();
};
