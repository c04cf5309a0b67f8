#pragma once

#include <QString>

class QLocale;
class QTime;

// The time separator of a locale: the character that follows the hours in its short time
// format (":" when the format has none that can be used).
QChar timeSeparator(const QLocale &locale);

// A time of day as two-digit hours (24-hour clock) and two-digit minutes joined by the locale's
// time separator, without seconds; an empty text for a missing time.
QString hourMinuteText(QTime time, const QLocale &locale);
