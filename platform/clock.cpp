/*
 * Backs Clock with the system: local time from QDateTime, steady milliseconds from std::chrono,
 * and one shared SystemClock built on first use.
 */
#include "platform/clock.h"

#include <chrono>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
};

} // namespace

qint64 Clock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}
