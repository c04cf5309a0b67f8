#include "db/databasethread.h"

#include "db/callwatchdog.h"
#include "db/helperthread.h"
#include "platform/logging.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

// Database threads that stop() had to leave running; they stay counted, since the program must
// not tear down what they may still use even after they have ended.
std::atomic<int> threadsLeftRunning { 0 };

} // namespace

DatabaseThread::DatabaseThread(const Clock &clock)
    : m_clock(clock)
    , m_thread(new QThread)
    , m_database(new BoardDatabase)
    , m_deadlineCheck(std::make_unique<QTimer>())
{
    FbDetail::forbidCallsOnThisThread();
    m_thread->setObjectName(QStringLiteral("database"));
    m_database->moveToThread(m_thread);
    // The connections are closed, and the object goes, on its own thread once its loop has
    // ended.
    QObject::connect(m_thread, &QThread::finished, m_database, &QObject::deleteLater);
    m_thread->start();
    m_deadlineCheck->setInterval(1000);
    QObject::connect(m_deadlineCheck.get(), &QTimer::timeout, [this] { failOverdueAnswers(); });
}

DatabaseThread::~DatabaseThread()
{
    stop();
}

void DatabaseThread::stop()
{
    if (!m_thread)
        return;
    *m_answering = false;
    m_awaited.clear();
    m_deadlineCheck->stop();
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
    ++threadsLeftRunning;
    qCWarning(lcDb) << "The database thread is still in a call that cannot be cut short; the "
                       "board goes on without it";
}

std::shared_ptr<DatabaseThread::AwaitedAnswer>
DatabaseThread::await(QObject *receiver, std::chrono::milliseconds limit,
                      std::function<void()> fail)
{
    Q_ASSERT_X(receiver->thread() == QThread::currentThread(), "DatabaseThread",
               "answers go to the thread that made the database thread");
    auto awaited = std::make_shared<AwaitedAnswer>();
    awaited->limit = limit;
    awaited->deadline = m_clock.steadyMs() + limit.count();
    awaited->receiver = receiver;
    awaited->fail = std::move(fail);
    m_awaited.push_back(awaited);
    if (!m_deadlineCheck->isActive())
        m_deadlineCheck->start();
    return awaited;
}

// Gives up the answers whose deadline has passed: their receivers get the failure value, through
// their event loops like an answer, and the answers that come later are dropped.
void DatabaseThread::failOverdueAnswers()
{
    const qint64 now = m_clock.steadyMs();
    for (const std::shared_ptr<AwaitedAnswer> &awaited : m_awaited) {
        if (awaited->settled || awaited->deadline > now)
            continue;
        awaited->settled = true;
        qCCritical(lcDb) << "The database thread has not answered a request within"
                         << awaited->limit.count() / 1000 << "s; it counts as failed";
        if (awaited->receiver) {
            QMetaObject::invokeMethod(
                awaited->receiver,
                [answering = m_answering, fail = std::move(awaited->fail)]() mutable {
                    if (*answering)
                        fail();
                },
                Qt::QueuedConnection);
        }
    }
    std::erase_if(m_awaited, [](const auto &awaited) { return awaited->settled; });
    if (m_awaited.empty())
        m_deadlineCheck->stop();
}

int DatabaseThread::stillRunning()
{
    return threadsLeftRunning.load() + FbDetail::HelperThread::running();
}

void DatabaseThread::logRequestError(std::exception_ptr error)
{
    QString what;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &standard) {
        what = QString::fromUtf8(standard.what());
    } catch (...) {
        what = QStringLiteral("an exception that is not a standard one");
    }
    qCCritical(lcDb).noquote() << "A request to the database thread failed:" << what;
}

void abortDatabaseCalls()
{
    FbDetail::stopAllCalls();
}
