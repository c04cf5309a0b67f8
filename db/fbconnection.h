#pragma once

#include "db/fbhandle.h"

#include <QString>
#include <memory>
#include <optional>

class FbTransaction;
class FbQuery;
namespace FbDetail {
struct ConnectionState;
}

// One attachment to a Firebird database, as user SYSDBA with the installation's password
// (db/password.h), in a fixed SQL dialect and without a connection character set, so text
// columns arrive as the Windows-1250 bytes they hold. Every failure raises FbError.
//
// Its calls wait on the server, so they belong on the database thread (db/databasethread.h), never
// on the GUI thread. None waits without a limit (db/calllimits.h): a call the server does not
// answer in time is aborted, the connection counts as lost and is closed, and FbCallAborted is
// raised (the live check answers false). An attach, which the client cannot be made to give up,
// runs on a helper thread: one the server has not answered within attachCallLimit is left behind
// and fails as a server that cannot be reached (db/helperthread.h). Looking up the server's name
// is bounded by the system's resolver only.
//
// Transactions and queries are bound to a connection for their lifetime and must not outlive it;
// the connection may be moved (they follow it).
class FbConnection
{
public:
    // dialect: 1 for the business database, 3 for the configuration database. A database of a
    // lower dialect is used in its own dialect.
    explicit FbConnection(int dialect = 3);
    ~FbConnection();
    FbConnection(FbConnection &&other) noexcept;
    FbConnection &operator=(FbConnection &&other) noexcept;
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    // The same path keeps the attachment; a different one closes it first (see close).
    void setPath(const QString &path);
    QString path() const;

    // From now on the connection logs in with this password instead of the installation's: the
    // one the staff typed at set-up, while it is not in the password file yet. Kept in memory
    // only. None: the installation's again.
    void setPassword(const std::optional<QString> &password);

    // Attaches; nothing when open. Raises PasswordUnavailable when the installation's password
    // cannot be had, and an error that counts as a server that cannot be reached when the attach
    // did not end within attachCallLimit.
    void open();
    // Rolls back the active transactions, closes the queries and detaches; nothing when closed.
    // Errors on the way are ignored: after it the connection is closed.
    void close() noexcept;
    // Closes at once without waiting for the server: the line is cut first, then the connection
    // is closed as above. For a connection whose server is known to be in trouble.
    void abandon() noexcept;
    bool isOpen() const;

    // One database-information request over the attachment. When it fails the connection is
    // closed (ignoring every error) and the answer is false; a closed connection answers false
    // without asking the server.
    bool liveCheck() noexcept;

    // Runs sql in a short transaction of its own (read only, read committed with record
    // versions, no wait) and commits it. The first column of the first row as text; an empty
    // text for NULL or no row.
    QString singleValue(const QString &sql);

    // The server's host name as it reports it for this attachment (the site of the database
    // identification). Raises when not open.
    QString siteName();

private:
    friend class FbTransaction;
    friend class FbQuery;
    std::unique_ptr<FbDetail::ConnectionState> d;
};

// A read-only transaction of isolation read committed with record versions that does not wait
// on locks, on one connection.
class FbTransaction
{
public:
    explicit FbTransaction(FbConnection &connection);
    // Rolls back when still active, ignoring errors.
    ~FbTransaction();
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    // Nothing when active; raises when the connection is not open.
    void start();
    // Both do nothing when not active.
    void commit();
    void rollback();
    bool isActive() const;

private:
    friend struct FbDetail::ConnectionState;
    friend class FbQuery;
    FbDetail::ConnectionState *m_connection; // null once the connection is destroyed
    FbDetail::Handle m_handle { FbDetail::HandleKind::Transaction };
};
