#pragma once

#include "db/boarddatabase.h"
#include "db/calllimits.h"
#include "platform/clock.h"
#include "platform/queuedhandover.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QThread;
class QTimer;

// The one thread on which the board talks to its databases, and the one seam through which the
// GUI thread reaches it. The GUI thread never calls the database client: it sends requests, and
// the answers come back through its own event loop, so the clock, the paint, the systemd watchdog
// pings and a stop never wait on the network. docs/threads.md shows the threads together.
//
// Made and used on the GUI thread, which from then on must make no client call itself (a debug
// build asserts it). It owns a BoardDatabase that lives on the database thread.
class DatabaseThread
{
public:
    // clock: the one the answers' deadlines are read on.
    explicit DatabaseThread(const Clock &clock = Clock::system());
    // Stops (see stop()).
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    template<typename Work> using AnswerOf = std::invoke_result_t<Work &, BoardDatabase &>;

    // Runs work(BoardDatabase &) on the database thread, then callback(result) on the receiver's
    // thread, in its event loop. When the receiver is gone by the time the answer arrives (a
    // dialog closed, a board stopped), the answer is dropped and nothing of the receiver is
    // touched: the callback is bound to the receiver's life as a queued connection is. Requests
    // run one after another in the order they were sent.
    //
    // The GUI does not trust the answer to come: callback gets failed instead of work's result
    // when work raises anything (which goes to the log), and when no answer has come within
    // answerLimit (the answer that comes later is dropped). Once the thread has been stopped, no
    // answer is delivered at all, in time or not.
    //
    // work runs on the other thread: it must take what it needs by value and never touch the
    // receiver. The receiver lives on the thread that made this object.
    template<typename Work, typename Callback>
    void runThenCallback(QObject *receiver, Work work, Callback callback,
                         AnswerOf<Work> failed = {},
                         std::chrono::milliseconds answerLimit = ::answerLimit);
    // Runs work on the database thread; nobody waits for it.
    template<typename Work> void run(Work work);

    // The database thread's object, for connecting to its signals only (they arrive queued).
    const BoardDatabase *database() const { return m_database; }

    // Stops the thread at once, whatever it is doing: no answer is delivered from now on, the
    // call in flight is aborted, every later call is cut to the stopping limit, both connections
    // are closed (the transactions only read, so nothing is lost), and the thread ends. Waits for
    // that at most stopWaitLimit; a thread still inside a call that could not be cut is left to
    // end by itself, and stillRunning() counts it from then on. Requests sent afterwards are
    // dropped.
    void stop();

    static constexpr std::chrono::milliseconds stopWaitLimit { 1000 };
    // Threads that may still be inside the client library: database threads that stop() had to
    // leave, and helper threads of attaches and detaches (db/helperthread.h). While there are
    // any, the program must end without tearing the client library down under their feet
    // (_exit).
    static int stillRunning();

private:
    // An answer the GUI waits for, until it has been delivered or given up.
    struct AwaitedAnswer
    {
        std::chrono::milliseconds limit {};
        qint64 deadline = 0; // on the clock's steady time
        bool settled = false; // answered, or failed at its deadline: nothing more is delivered
        QPointer<QObject> receiver;
        std::function<void()> fail; // gives the callback the failure value
    };

    std::shared_ptr<AwaitedAnswer> await(QObject *receiver, std::chrono::milliseconds limit,
                                         std::function<void()> fail);
    void failOverdueAnswers();
    template<typename Job> void post(Job job);
    static void logRequestError(std::exception_ptr error);

    const Clock &m_clock;
    QThread *m_thread = nullptr;
    BoardDatabase *m_database = nullptr;
    // False once stopped; shared with the deliveries still on their way.
    std::shared_ptr<bool> m_answering = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<AwaitedAnswer>> m_awaited;
    std::unique_ptr<QTimer> m_deadlineCheck;
};

// Aborts every database call in flight in the program and cuts every later one short, for good:
// the program is stopping. Safe from any thread (not from a signal handler).
void abortDatabaseCalls();

// Carries an answer from the database thread to the receiver's event loop: its signal, emitted
// on the database thread, reaches the receiver through a queued connection, which Qt removes when
// the receiver is destroyed.
class DatabaseReply : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void answered();
};

template<typename Job> void DatabaseThread::post(Job job)
{
    if (!m_database)
        return;
    const QueuedHandOver::Sending sending;
    QMetaObject::invokeMethod(
        m_database,
        [database = m_database, job = std::move(job)]() mutable {
            QueuedHandOver::received();
            // Nothing may cross the thread's event loop, which would end the program.
            try {
                job(*database);
            } catch (...) {
                logRequestError(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

template<typename Work, typename Callback>
void DatabaseThread::runThenCallback(QObject *receiver, Work work, Callback callback,
                                     AnswerOf<Work> failed, std::chrono::milliseconds answerLimit)
{
    if (!m_database)
        return;
    using Result = AnswerOf<Work>;
    const auto deliver = std::make_shared<Callback>(std::move(callback));
    const std::shared_ptr<AwaitedAnswer> awaited = await(
        receiver, answerLimit, [deliver, failed]() mutable { (*deliver)(std::move(failed)); });
    const auto result = std::make_shared<std::optional<Result>>();
    const auto reply = std::make_shared<DatabaseReply>();
    // It goes with the request, on the database thread.
    reply->moveToThread(m_thread);
    QObject::connect(
        reply.get(), &DatabaseReply::answered, receiver,
        [answering = m_answering, awaited, result, deliver] {
            QueuedHandOver::received();
            if (!*answering || std::exchange(awaited->settled, true))
                return;
            (*deliver)(std::move(**result));
        },
        Qt::QueuedConnection);
    post([reply, result, failed = std::move(failed),
          work = std::move(work)](BoardDatabase &database) mutable {
        try {
            result->emplace(work(database));
        } catch (...) {
            logRequestError(std::current_exception());
            result->emplace(std::move(failed));
        }
        const QueuedHandOver::Sending sending;
        Q_EMIT reply->answered();
    });
}

template<typename Work> void DatabaseThread::run(Work work)
{
    post(std::move(work));
}
