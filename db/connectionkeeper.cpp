#include "db/connectionkeeper.h"

#include "db/callwatchdog.h"
#include "db/fbconnection.h"
#include "db/fberror.h"
#include "platform/logging.h"

#include <exception>

ConnectionKeeper::ConnectionKeeper(FbConnection &connection, FbTransaction &transaction,
                                   QString name, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_transaction(transaction)
    , m_name(std::move(name))
{
    // A child, so that it moves to the database thread with the keeper.
    m_retry.setParent(this);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ConnectionKeeper::attempt);
}

void ConnectionKeeper::reopen()
{
    // A stopping board opens nothing again: its connections are about to be closed for good.
    if (m_connection.isOpen() || isReopening() || FbDetail::callsStoppedOnThisThread())
        return;
    qCInfo(lcDb).noquote() << "Opening the" << m_name << "again:" << m_connection.path();
    if (m_resting)
        m_dueAfterRest = true;
    else
        m_retry.start(0);
}

bool ConnectionKeeper::isReopening() const
{
    return m_retry.isActive() || m_dueAfterRest;
}

void ConnectionKeeper::setResting(bool resting)
{
    m_resting = resting;
    if (resting && m_retry.isActive()) {
        m_retry.stop();
        m_dueAfterRest = true;
    } else if (!resting && m_dueAfterRest) {
        m_dueAfterRest = false;
        m_retry.start(0);
    }
}

void ConnectionKeeper::retryNow()
{
    if (!m_retry.isActive())
        return;
    m_retry.stop();
    attempt();
}

void ConnectionKeeper::attempt()
{
    if (FbDetail::callsStoppedOnThisThread())
        return;
    bool opened = false;
    // Every failure is caught here, whatever it is (an unreadable password file too): the
    // attempts must go on until the connection is back.
    try {
        m_connection.open();
        m_transaction.start();
        opened = true;
    } catch (const std::exception &error) {
        m_connection.close();
        const QString reason = firstLineOf(error);
        if (m_failedAttempts == 0)
            qCWarning(lcDb).noquote() << "Cannot open the" << m_name << "yet, trying every"
                                      << retryPause.count() / 1000 << "s -" << reason;
        ++m_failedAttempts;
        m_retry.start(retryPause);
    }
    if (opened) {
        if (m_failedAttempts > 0)
            qCInfo(lcDb).noquote() << "The" << m_name << "is open again after" << m_failedAttempts
                                   << "failed attempts";
        else
            qCInfo(lcDb).noquote() << "The" << m_name << "is open again";
        m_failedAttempts = 0;
    }
    Q_EMIT attemptEnded(opened);
}
