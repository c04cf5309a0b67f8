#pragma once

// Running one statement through the client's XSQLDA interface; not for use outside db/.

#include "db/fbhandle.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace FbDetail {

struct ConnectionState;

// The rows of a statement: column names (their aliases) and values. A NULL is an invalid
// QVariant; other values are QString, qint64, double, bool, QDate, QTime or QDateTime.
struct ResultSet
{
    QStringList columns;
    QList<QList<QVariant>> rows;
};

// Prepares sql in transaction on the connection, binds the parameters as timestamps (a null
// value binds NULL), executes it and fetches at most maxRows rows. Raises FbError.
ResultSet runStatement(ConnectionState &connection, RawHandle *transaction, const QString &sql,
                       const QList<QDateTime> &params, qsizetype maxRows);

// Raises FbError for a status vector that holds an error.
void check(const std::intptr_t *status);

} // namespace FbDetail
