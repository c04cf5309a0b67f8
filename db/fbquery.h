#pragma once

#include "db/calllimits.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class FbConnection;
class FbTransaction;
namespace FbDetail {
struct ConnectionState;
}

// A statement run on one connection inside one transaction. Opening it executes the statement
// and reads every row into memory, so that it can stand on its first row again and be searched;
// it holds no server resource between calls. Names of parameters and columns are matched without
// regard to case. Every failure raises FbError.
//
// Text columns (CHAR and VARCHAR without a character set) are decoded from Windows-1250; CHAR
// values lose their padding on the right, VARCHAR values come as stored. Comparisons (locate)
// work on these decoded values.
class FbQuery
{
public:
    // Must not outlive the connection or the transaction.
    FbQuery(FbConnection &connection, FbTransaction &transaction);
    ~FbQuery();
    FbQuery(const FbQuery &) = delete;
    FbQuery &operator=(const FbQuery &) = delete;

    // The statement is the lines joined by line breaks. Closes the query and forgets the values
    // of the parameters.
    void setStatement(const QStringList &lines);
    QStringList statement() const;

    // Binds a date and time (as TIMESTAMP, to the millisecond) to every :name of the statement;
    // a null value binds NULL, and so does a parameter never set. Raises when the statement has
    // no such parameter.
    void setParamByName(const QString &name, const QDateTime &value);

    // Executes and reads all rows; stands on the first row, or at the end when there is none.
    // An open query is closed first. Raises on any error; the query stays closed then. The server
    // has limit to answer; a query known to be short may ask for less.
    void open(std::chrono::milliseconds limit = queryCallLimit);
    void close() noexcept;
    bool isOpen() const;

    void first();
    void next();
    bool eof() const;
    bool isEmpty() const;
    qsizetype rowCount() const;

    // The column of the current row. NULL gives "", 0 and a null date and time. Raise when the
    // query is not on a row, when there is no such column, or when the value does not convert.
    QString fieldAsText(const QString &name) const;
    qint32 fieldAsInteger(const QString &name) const;
    QDateTime fieldAsDateTime(const QString &name) const;

    // Makes the first row whose column equals text exactly (case-sensitive, whole value) the
    // current one and answers true; when none does, the current row stays and the answer is
    // false. Raises when the query is not open or has no such column.
    bool locate(const QString &column, const QString &text);

private:
    friend struct FbDetail::ConnectionState;
    const QVariant &field(const QString &name) const;
    qsizetype columnIndex(const QString &name) const;

    FbDetail::ConnectionState *m_connection; // null once the connection is destroyed
    FbTransaction *m_transaction; // null once the transaction is destroyed
    QStringList m_lines;
    QString m_positionalSql;
    QStringList m_paramNames; // one per "?" of m_positionalSql, in order
    QList<QDateTime> m_paramValues; // parallel to m_paramNames
    bool m_open = false;
    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
    qsizetype m_current = 0;
};
