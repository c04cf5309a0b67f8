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

    // The system's clock, in local time.
    static const Clock &system();
};
