#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Reading one value of a result row (as the statement runner stores it: an invalid QVariant for
// NULL, otherwise QString, qint64, double, bool, QDate, QTime or QDateTime) as the callers ask
// for it. NULL reads as "", 0 and a null date and time; a value that does not convert raises
// FbError naming the column.
namespace FbValue {

QString asText(const QVariant &value);
qint32 asInteger(const QVariant &value, const QString &column);
QDateTime asDateTime(const QVariant &value, const QString &column);

} // namespace FbValue
