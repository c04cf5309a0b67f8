#include "db/connectionkeeper.h"

#include "db/fbconnection.h"
#include "db/fberror.h"
#include "platform/logging.h"
#include "platform/shutdownrequest.h"

#include <QMetaObject>

ConnectionKeeper::ConnectionKeeper(FbConnection &connection, FbTransaction &transaction,
                                   QString name, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_transaction(transaction)
    , m_name(std::move(name))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryPause);
    connect(&m_retry, &QTimer::timeout, this, &ConnectionKeeper::attempt);
}

ConnectionKeeper::~ConnectionKeeper()
{
    // An attempt under way must not report to a keeper that is gone; what it brings is detached.
    if (m_connection.isOpening())
        m_connection.close();
}

void ConnectionKeeper::reopen()
{
    // A board that is stopping has no use for a connection any more.
    if (m_connection.isOpen() || isReopening() || shutdownRequested())
        return;
    qCInfo(lcDb).noquote() << "Opening the" << m_name << "again:" << m_connection.path();
    attempt();
}

bool ConnectionKeeper::isReopening() const
{
    return m_connection.isOpening() || m_retry.isActive();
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
    if (shutdownRequested())
        return;
    // Called on the attaching thread: the result is taken on this object's own thread. The
    // connection forgets the call once it is closed, which the destructor sees to, so `this` is
    // alive whenever it is made.
    m_connection.openInBackground([this] {
        QMetaObject::invokeMethod(this, &ConnectionKeeper::attemptFinished, Qt::QueuedConnection);
    });
}

void ConnectionKeeper::attemptFinished()
{
    bool opened = false;
    try {
        if (!m_connection.takeBackgroundOpen())
            return; // closed meanwhile, or taken by an open() that waited for it
        m_transaction.start();
        opened = true;
    } catch (const FbError &error) {
        m_connection.close();
        if (m_failedAttempts == 0)
            qCWarning(lcDb).noquote() << "Cannot open the" << m_name << "yet, trying every"
                                      << retryPause.count() / 1000 << "s -" << error.firstLine();
        ++m_failedAttempts;
        m_retry.start();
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
