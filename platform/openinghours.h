#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// One day of the week: closed, or open from a time to a time of the wall clock (minutes).
struct DayHours
{
    bool open = false;
    QTime from;
    QTime to;

    friend bool operator==(const DayHours &, const DayHours &) = default;
};

// The workshop's opening hours on the local wall clock, day by day. A day's range whose end is
// not after its start runs past midnight into the next morning (22:00-06:00); one that ends
// where it starts is open round the clock (07:00-07:00). A range is open from its start and
// closed from its end. Everything is read off the wall clock (the date and the time it shows),
// never as a count of hours, so the days on which summer time starts or ends open and close at
// their times as any other day does.
struct WeekHours
{
    // Monday first.
    std::array<DayHours, 7> days;

    // Monday to Friday 07:00-19:00, Saturday 07:00-14:00, Sunday closed.
    static WeekHours defaults();

    const DayHours &dayOf(const QDate &date) const;

    // Whether the workshop is open at this reading of the wall clock.
    bool isOpenAt(const QDateTime &wallClock) const;
    // The next reading of the wall clock after wallClock at which the workshop opens or closes;
    // none when that never happens (closed every day, or open round the clock every day).
    std::optional<QDateTime> nextChangeAfter(const QDateTime &wallClock) const;

    // The stored form: seven fields, Monday first, separated by ";", each "HH:MM-HH:MM" or "-"
    // for a closed day: "07:00-19:00;...;07:00-14:00;-".
    QString toText() const;
    // Nothing for a text that is not seven such fields with hours 0-23 and minutes 0-59 (an
    // empty field is a closed day too).
    static std::optional<WeekHours> fromText(const QString &text);
    // For the log and the set-up check: "Mon 07:00-19:00, ..., Sun closed".
    QString describe() const;

    friend bool operator==(const WeekHours &, const WeekHours &) = default;
};
