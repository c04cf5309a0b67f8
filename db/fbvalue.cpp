/*
 * Turns one stored row value into text, a 32-bit integer or a date and time, choosing the
 * conversion by the type that the QVariant holds. asText has no failure path, while asInteger and
 * asDateTime hand what they cannot convert to notConvertible, which raises the error with the
 * column's name. The functions share no state and may be called in any order.
 */
#include "db/fbvalue.h"

#include "db/fberror.h"

#include <cmath>
#include <limits>

namespace FbValue {

namespace {

    QString timeText(const QTime &time)
    {
        // Milliseconds appear only when there are some: 08:30:00 stays short, while half a second
        // later reads 08:30:00.500.
        return time.toString(time.msec() == 0 ? QStringLiteral("hh:mm:ss")
                                              : QStringLiteral("hh:mm:ss.zzz"));
    }

    [[noreturn]] void notConvertible(const QString &column, const QString &what)
    {
        throw FbError(QStringLiteral("The value of column %1 is not %2").arg(column, what));
    }

} // namespace

QString asText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads as "0.3".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.date().toString(QStringLiteral("yyyy-MM-dd ")) + timeText(dateTime.time());
    }
    default:
        // A qint64 ends up here and is written as plain decimal digits.
        return value.toString();
    }
}

qint32 asInteger(const QVariant &value, const QString &column)
{
    bool ok = false;
    qint64 number = 0;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
        number = value.toLongLong();
        ok = true;
        break;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double: {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double rounded = std::round(value.toDouble());
        // The bound keeps the cast to qint64 defined; the narrower 32-bit limits are tested at the
        // end.
        ok = std::isfinite(rounded) && std::abs(rounded) < 1e18;
        number = ok ? qint64(rounded) : 0;
        break;
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        number = text.toLongLong(&ok);
        // Scaled numbers arrive as text with a decimal point, which toLongLong refuses. "12.50" is
        // therefore read as a double and rounded to 13.
        if (!ok) {
            const double rounded = std::round(text.toDouble(&ok));
            ok = ok && std::isfinite(rounded) && std::abs(rounded) < 1e18;
            number = ok ? qint64(rounded) : 0;
        }
        break;
    }
    default:
        break;
    }
    if (!ok || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max())
        notConvertible(column, QStringLiteral("a 32-bit integer"));
    return qint32(number);
}

QDateTime asDateTime(const QVariant &value, const QString &column)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // A date without a time counts as its midnight.
        return QDateTime(value.toDate(), QTime(0, 0));
    default:
        notConvertible(column, QStringLiteral("a date and time"));
    }
}

} // namespace FbValue
