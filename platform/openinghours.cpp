/*
 * Holds a week of opening ranges and answers whether a wall-clock reading is open and when that
 * next changes. isOpenAt() checks the day's own range and what is left of the one before;
 * nextChangeAfter() gathers the starts and ends of ranges around the date and asks isOpenAt() at
 * the later ones. The text functions turn the week into its stored form and back, or into a line
 * for reading.
 */
#include "platform/openinghours.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A reading of the wall clock, compared as the clock shows it.
using Reading = std::pair<QDate, QTime>;

const QString timeFormat = QStringLiteral("HH:mm");
const char *const dayNames[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };

// A range that does not end after its start ends the next day.
bool endsNextDay(const DayHours &day)
{
    // The two unset times of a closed day pass this test as well, so callers check open first.
    return day.to <= day.from;
}

std::optional<QTime> timeFromText(const QString &text)
{
    // The hour may have one digit, so "7:00" is accepted, and toText() writes it back as "07:00".
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

std::optional<DayHours> dayFromText(const QString &field)
{
    const QString text = field.trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return DayHours {};
    const QStringList ends = text.split(QLatin1Char('-'));
    // A second range in one day is refused: "07:00-12:00-13:00" splits into three.
    if (ends.size() != 2)
        return std::nullopt;
    const std::optional<QTime> from = timeFromText(ends[0]);
    const std::optional<QTime> to = timeFromText(ends[1]);
    if (!from || !to)
        return std::nullopt;
    return DayHours { true, *from, *to };
}

QDateTime atReading(const QDateTime &like, const Reading &reading)
{
    // Starting from a copy keeps the time zone of the caller's reading; only the date and time are
    // replaced.
    QDateTime result = like;
    result.setDate(reading.first);
    result.setTime(reading.second);
    return result;
}

} // namespace

WeekHours WeekHours::defaults()
{
    WeekHours hours;
    const DayHours workday { true, QTime(7, 0), QTime(19, 0) };
    for (int day = 0; day < 5; ++day)
        hours.days[day] = workday;
    hours.days[5] = { true, QTime(7, 0), QTime(14, 0) };
    return hours;
}

const DayHours &WeekHours::dayOf(const QDate &date) const
{
    // Monday (1) first; an invalid date (0) reads as Sunday rather than out of the array.
    return days[std::size_t((date.dayOfWeek() + 6) % 7)];
}

bool WeekHours::isOpenAt(const QDateTime &wallClock) const
{
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    const DayHours &today = dayOf(date);
    // With 22:00-06:00, 23:00 is open here because the end belongs to tomorrow; 05:00 is before
    // today's start and is left to the check of yesterday.
    if (today.open && time >= today.from && (endsNextDay(today) || time < today.to))
        return true;
    // The range of the day before, when it runs past midnight.
    const DayHours &yesterday = dayOf(date.addDays(-1));
    return yesterday.open && endsNextDay(yesterday) && time < yesterday.to;
}

std::optional<QDateTime> WeekHours::nextChangeAfter(const QDateTime &wallClock) const
{
    // The state can change only where a range starts or ends; between two of those points it
    // stays as it is. A week and a day ahead covers every point there is.
    std::vector<Reading> points;
    const QDate today = wallClock.date();
    // Yesterday is included because its range may end this morning.
    for (int offset = -1; offset <= 8; ++offset) {
        const QDate date = today.addDays(offset);
        const DayHours &day = dayOf(date);
        if (!day.open)
            continue;
        points.emplace_back(date, day.from);
        points.emplace_back(endsNextDay(day) ? date.addDays(1) : date, day.to);
    }
    // Overlapping ranges add points out of order: Monday 22:00-06:00 adds Tuesday 06:00 before
    // Tuesday's own start at 05:00. The loop below needs the earliest first.
    std::sort(points.begin(), points.end());
    const Reading now { today, wallClock.time() };
    const bool openNow = isOpenAt(wallClock);
    for (const Reading &point : points) {
        // A point equal to now is already counted in openNow, so the answer is strictly later.
        if (point <= now)
            continue;
        const QDateTime at = atReading(wallClock, point);
        // Not every point is a change: where one 07:00-07:00 day follows another, the end and the
        // next start coincide and the state stays open.
        if (isOpenAt(at) != openNow)
            return at;
    }
    return std::nullopt;
}

QString WeekHours::toText() const
{
    QStringList fields;
    // A closed day is written without its times, so any it still held are not stored.
    for (const DayHours &day : days)
        fields << (day.open ? day.from.toString(timeFormat) + QLatin1Char('-')
                           + day.to.toString(timeFormat)
                            : QStringLiteral("-"));
    return fields.join(QLatin1Char(';'));
}

std::optional<WeekHours> WeekHours::fromText(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() != 7)
        return std::nullopt;
    WeekHours hours;
    for (int day = 0; day < 7; ++day) {
        const std::optional<DayHours> parsed = dayFromText(fields[day]);
        // One bad field refuses the whole text, so a caller never gets a partly filled week.
        if (!parsed)
            return std::nullopt;
        hours.days[std::size_t(day)] = *parsed;
    }
    return hours;
}

QString WeekHours::describe() const
{
    QStringList parts;
    for (int day = 0; day < 7; ++day) {
        const DayHours &hours = days[std::size_t(day)];
        parts << QLatin1String(dayNames[day]) + QLatin1Char(' ')
                + (hours.open ? hours.from.toString(timeFormat) + QLatin1Char('-')
                           + hours.to.toString(timeFormat)
                              : QStringLiteral("closed"));
    }
    return parts.join(QStringLiteral(", "));
}
