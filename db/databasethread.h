#pragma once

#include "db/boarddatabase.h"

#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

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
    DatabaseThread();
    // Stops (see stop()).
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    // Runs work(BoardDatabase &) on the database thread, then callback(result) on the receiver's
    // thread, in its event loop. When the receiver is gone by the time the answer arrives (a
    // dialog closed, a board stopped), the answer is dropped and nothing of the receiver is
    // touched: the callback is bound to the receiver's life as a queued connection is. Requests
    // run one after another in the order they were sent.
    //
    // work runs on the other thread: it must take what it needs by value, never touch the
    // receiver, and not raise (BoardDatabase's requests answer failures as values).
    template<typename Work, typename Callback>
    void runThenCallback(QObject *receiver, Work work, Callback callback);
    // Runs work on the database thread; nobody waits for it.
    template<typename Work> void run(Work work);

    // The database thread's object, for connecting to its signals only (they arrive queued).
    const BoardDatabase *database() const { return m_database; }

    // Stops the thread at once, whatever it is doing: the call in flight is aborted, every later
    // call is cut to the stopping limit, both connections are closed (the transactions only read,
    // so nothing is lost), and the thread ends. Waits for that at most stopWaitLimit; a thread
    // still inside a call that cannot be cut (an attach) is left to end by itself and is counted
    // by stillRunning(). Requests sent afterwards are dropped.
    void stop();

    static constexpr std::chrono::milliseconds stopWaitLimit { 1000 };
    // Database threads still running anywhere in the program. Once every DatabaseThread has
    // stopped, these are the ones stop() had to leave: the program must then end without waiting
    // for them (_exit), since they cannot be torn down under their feet.
    static int stillRunning();

private:
    template<typename Job> void post(Job job);
    static void logLostRequest(const char *reason);

    QThread *m_thread = nullptr;
    BoardDatabase *m_database = nullptr;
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
    QMetaObject::invokeMethod(
        m_database,
        [database = m_database, job = std::move(job)]() mutable {
            // Requests answer their failures as values; anything else must not cross the
            // thread's event loop, which would end the program. Its answer is lost.
            try {
                job(*database);
            } catch (const std::exception &error) {
                logLostRequest(error.what());
            }
        },
        Qt::QueuedConnection);
}

template<typename Work, typename Callback>
void DatabaseThread::runThenCallback(QObject *receiver, Work work, Callback callback)
{
    using Result = std::invoke_result_t<Work &, BoardDatabase &>;
    auto result = std::make_shared<std::optional<Result>>();
    const std::shared_ptr<DatabaseReply> reply = std::make_shared<DatabaseReply>();
    // It goes with the request, on the database thread.
    reply->moveToThread(m_thread);
    QObject::connect(
        reply.get(), &DatabaseReply::answered, receiver,
        [result, callback = std::move(callback)]() mutable { callback(std::move(**result)); },
        Qt::QueuedConnection);
    post([reply, result, work = std::move(work)](BoardDatabase &database) mutable {
        result->emplace(work(database));
        Q_EMIT reply->answered();
    });
}

template<typename Work> void DatabaseThread::run(Work work)
{
    post(std::move(work));
}
