#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

class FbConnection;
class FbTransaction;

// Keeps one of the board's connections open for an unattended run: a connection found lost is
// opened again, its transaction started, and a failed attempt is repeated after a pause until one
// succeeds. Until then the connection is simply closed, and whoever uses it takes its "not live"
// path. The attempts and their outcome go to the log once per outage, not once per attempt.
//
// Lives on the database thread with the connection and transaction, which must outlive it. An
// attempt blocks that thread for as long as the attach takes, never the screen.
class ConnectionKeeper : public QObject
{
    Q_OBJECT

public:
    // name: how the log calls the connection ("business database", "configuration database").
    ConnectionKeeper(FbConnection &connection, FbTransaction &transaction, QString name,
                     QObject *parent = nullptr);

    // The connection is not live: it is opened again as soon as the database thread is free (not
    // within the work that found it lost, which goes on without it), unless it is open, an
    // attempt is due already, or the calls of the database thread have been stopped.
    void reopen();
    // An attempt is due, now or after the pause.
    bool isReopening() const;
    // When the next attempt is waiting for its pause, it is made now.
    void retryNow();
    // While the keeper rests (the screen is dark outside the opening hours) it makes no attempt,
    // so that a server shut down for the night hears nothing from the board: an attempt that
    // falls due waits for the end of the rest, and is made then.
    void setResting(bool resting);

    // The pause between two failed attempts.
    static constexpr std::chrono::milliseconds retryPause { 5000 };

Q_SIGNALS:
    // An attempt has ended; opened: the connection is open and its transaction started.
    void attemptEnded(bool opened);

private:
    void attempt();

    FbConnection &m_connection;
    FbTransaction &m_transaction;
    QString m_name;
    QTimer m_retry;
    int m_failedAttempts = 0;
    bool m_resting = false;
    bool m_dueAfterRest = false;
};
