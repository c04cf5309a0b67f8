#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <stdexcept>

// An error of the database layer. Errors that come from the Firebird client carry its whole
// status vector formatted the way the client formats it (every entry, one per line) with the
// ISC codes and the SQL code; errors this layer finds itself (a connection that is not open, an
// unknown column, a password file others can read) carry only their text.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString &message);
    // An error this layer finds itself that stands for one of the client's (codes: ISC codes).
    FbError(const QString &message, QList<qint64> codes);
    // From the status vector of an ISC call that failed.
    explicit FbError(const std::intptr_t *statusVector);

    QString message() const { return m_message; }
    // The ISC error codes of the vector in their order; empty for this layer's own errors.
    QList<qint64> iscCodes() const { return m_iscCodes; }
    // The SQL code the client derives from the vector; 0 for this layer's own errors.
    qint32 sqlCode() const { return m_sqlCode; }

    // The client could not reach the server at all, or lost it: it refused or did not take the
    // connection, its host name did not resolve, or the line broke. Not a wrong path, an unknown
    // alias or a refused login, which a person must put right.
    bool serverUnreachable() const;

    // Of those, the server's name could not be looked up: mistyped, or the name service is not
    // up yet.
    bool serverNameNotFound() const;

    // The database is shut down, or being shut down, by its administrator (for a backup or a
    // restore, say): it comes back by itself.
    bool databaseShutDown() const;

    // The server refused the login: the password is wrong.
    bool loginRefused() const;

    // The message's first line (its first status-vector entry): enough for a log line, which
    // must stay readable.
    QString firstLine() const;

private:
    struct Parts
    {
        QString message;
        QList<qint64> codes;
        qint32 sqlCode = 0;
    };
    explicit FbError(Parts parts);
    static Parts interpret(const std::intptr_t *statusVector);

    QString m_message;
    QList<qint64> m_iscCodes;
    qint32 m_sqlCode = 0;
};

// The first line of any error's text, as firstLine() gives it for the database layer's own: for
// a log line or a short reason.
QString firstLineOf(const std::exception &error);

// What the log and the set-up check say of a server whose name could not be looked up:
// server name "host" not found.
QString serverNameNotFoundText(const QString &host);

// The installation's password cannot be had: its file is missing, unreadable or empty, or others
// may read it.
class PasswordUnavailable : public FbError
{
public:
    using FbError::FbError;
};

// A call the server did not answer within its limit, aborted by the watchdog; its connection
// has been closed. Also raised for a call cut short because the program is stopping.
class FbCallAborted : public FbError
{
public:
    using FbError::FbError;
};
