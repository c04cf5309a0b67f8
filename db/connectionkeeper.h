#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class FbConnection;
class FbTransaction;

// Keeps one of the board's connections open for an unattended run without costing the screen
// anything: a connection found lost is opened again on a thread of its own, its transaction is
// started once the attachment is there, and a failed attempt is repeated after a pause until one
// succeeds. Until then the connection is simply closed, and whoever uses it takes its "not live"
// path. The attempts and their outcome go to the log once per outage, not once per attempt.
//
// Lives on the GUI thread, as do the connection and transaction, which must outlive it.
class ConnectionKeeper : public QObject
{
    Q_OBJECT

public:
    // name: how the log calls the connection ("business database", "configuration database").
    ConnectionKeeper(FbConnection &connection, FbTransaction &transaction, QString name,
                     QObject *parent = nullptr);
    ~ConnectionKeeper() override;

    // The connection is not live: opens it again in the background, unless it is open or an
    // attempt is under way or waiting for its next try.
    void reopen();
    // An attempt is under way, or the next one is due.
    bool isReopening() const;
    // When the next attempt is waiting for its time, it is made now.
    void retryNow();

    // The pause between two failed attempts.
    static constexpr std::chrono::milliseconds retryPause { 5000 };

Q_SIGNALS:
    // An attempt has ended; opened: the connection is open and its transaction started.
    void attemptEnded(bool opened);

private:
    void attempt();
    void attemptFinished();

    FbConnection &m_connection;
    FbTransaction &m_transaction;
    QString m_name;
    QTimer m_retry;
    int m_failedAttempts = 0;
};
