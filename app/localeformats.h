#pragma once

#include <QString>

class QDate;
class QLocale;
class QTime;

// Texts the board writes in the system's own date and time formats.

// The date in the system's short date format, as in the heading.
QString shortDateText(const QDate &date, const QLocale &locale);

// The time in the system's long time format, without a time zone: the board's clock.
QString longTimeText(const QTime &time, const QLocale &locale);
