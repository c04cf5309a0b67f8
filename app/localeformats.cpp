#include "localeformats.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

QString shortDateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString longTimeText(const QTime &time, const QLocale &locale)
{
    // Qt's long time format may end in a time zone ("t" or "tttt"); a wall clock shows none.
    // Drop the zone field together with the blanks that separate it from the time.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zoneField(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zoneField, QStringLiteral(" "));
    return locale.toString(time, format.trimmed());
}
