#include "board/timetext.h"

#include <QLocale>
#include <QTime>

namespace {

bool isHourLetter(QChar c)
{
    return c == u'h' || c == u'H';
}

} // namespace

QChar timeSeparator(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype at = 0;
    while (at < format.size() && !isHourLetter(format[at]))
        ++at;
    while (at < format.size() && isHourLetter(format[at]))
        ++at;
    // A letter, a quote or a blank after the hours starts another field or a quoted word rather
    // than separating hours from minutes.
    if (at < format.size() && !format[at].isLetter() && format[at] != u'\''
        && !format[at].isSpace())
        return format[at];
    return u':';
}

QString hourMinuteText(QTime time, const QLocale &locale)
{
    if (!time.isValid())
        return {};
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(timeSeparator(locale))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}
