#pragma once

// Internals shared by the connection and the query; not for use outside db/.

#include "db/fbhandle.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

class FbTransaction;
class FbQuery;

namespace FbDetail {

// What an FbConnection owns; it stays at one address when the connection is moved, so the
// transactions and queries bound to it can keep a plain pointer.
struct ConnectionState
{
    explicit ConnectionState(int requestedDialect)
        : dialect(requestedDialect)
        , workingDialect(requestedDialect)
    { }
    // Unhooks the transactions and queries still bound to it (they fail cleanly afterwards).
    ~ConnectionState();
    ConnectionState(const ConnectionState &) = delete;
    ConnectionState &operator=(const ConnectionState &) = delete;

    void closeAll() noexcept;
    void forgetTransaction(FbTransaction *transaction) noexcept;

    QString path;
    int dialect;
    int workingDialect; // the lower of the requested dialect and the database's own
    Handle database { HandleKind::Database };
    std::vector<FbTransaction *> transactions;
    std::vector<FbQuery *> queries;
};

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
