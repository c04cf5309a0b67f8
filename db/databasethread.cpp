#include "db/databasethread.h"

#include "db/callwatchdog.h"
#include "platform/logging.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

namespace {

std::atomic<int> threadsRunning { 0 };

} // namespace

DatabaseThread::DatabaseThread()
    : m_thread(new QThread)
    , m_database(new BoardDatabase)
{
    FbDetail::forbidCallsOnThisThread();
    m_thread->setObjectName(QStringLiteral("database"));
    m_database->moveToThread(m_thread);
    // The connections are closed, and the object goes, on its own thread once its loop has
    // ended.
    QObject::connect(m_thread, &QThread::finished, m_database, &QObject::deleteLater);
    // Counted by the thread itself as it ends, whoever is still there to see it.
    ++threadsRunning;
    QObject::connect(
        m_thread, &QThread::finished, m_thread, [] { --threadsRunning; }, Qt::DirectConnection);
    m_thread->start();
}

DatabaseThread::~DatabaseThread()
{
    stop();
}

void DatabaseThread::stop()
{
    if (!m_thread)
        return;
    FbDetail::stopCallsOnThread(m_thread);
    // The thread ends itself once the connections are closed, so nothing queued before this
    // runs after them.
    post([](BoardDatabase &database) {
        database.closeAll();
        QThread::currentThread()->quit();
    });
    m_database = nullptr;
    QThread *thread = std::exchange(m_thread, nullptr);
    if (thread->wait(QDeadlineTimer(stopWaitLimit))) {
        FbDetail::forgetStoppedThread(thread);
        delete thread;
        return;
    }
    // Left to end by itself; the QThread object stays with it, since it must not go while the
    // thread runs.
    qCWarning(lcDb) << "The database thread is still in a call that cannot be cut short; the "
                       "board goes on without it";
}

int DatabaseThread::stillRunning()
{
    return threadsRunning.load();
}

void DatabaseThread::logLostRequest(const char *reason)
{
    qCCritical(lcDb) << "A request to the database thread failed and has no answer:" << reason;
}

void abortDatabaseCalls()
{
    FbDetail::stopAllCalls();
}
