#include "board/marker.h"

#include "db/schedulerow.h"

#include <QTime>

namespace {

constexpr double MsPerMinute = 60000.0;
constexpr double DueWithinMinutes = 15.0;

} // namespace

qint16 markerFor(const ScheduleRow &row, QTime now)
{
    qint16 marker = -1;
    // Only the times of day count. QTime holds whole milliseconds, so two times less than one
    // millisecond apart are simply equal here, and "earlier" is a strict comparison.
    if (now.isValid() && row.VREME_PRIJEMA.isValid()) {
        const int nowMs = now.msecsSinceStartOfDay();
        const int receptionMs = row.VREME_PRIJEMA.msecsSinceStartOfDay();
        if (nowMs < receptionMs && (receptionMs - nowMs) / MsPerMinute <= DueWithinMinutes)
            marker = 1;
    }
    // A finished job is marked as such whatever its reception time; the status text must match
    // exactly, letter case included.
    if (row.STATUS == QStringLiteral("Završeno"))
        marker = 0;
    return marker;
}
