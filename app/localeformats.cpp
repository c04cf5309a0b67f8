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
    // Qt's long time format may carry a time zone ("t" or "tttt", in some locales in brackets,
    // as in "HH:mm:ss (t)"); a wall clock shows none. Drop the zone field together with its
    // brackets and the blanks around it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zoneField(
        QStringLiteral("\\s*[(\\[]?\\s*\\bt+\\b\\s*[)\\]]?\\s*"));
    format.replace(zoneField, QStringLiteral(" "));
    return locale.toString(time, format.trimmed());
}
