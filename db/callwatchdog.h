#pragma once

#include "db/fbhandle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace FbDetail {

// Watches one database call, or a short run of them, on one attachment: when it is still blocked
// at its limit, the program's watchdog thread aborts it (fb_cancel_operation with
// fb_cancel_abort, which closes the client's end of the line and so also breaks a connection
// whose server has gone silent). The blocked call then returns with an error; finish() tells the
// caller, who must treat the connection as lost.
//
// Once the calls of the watch's thread have been stopped (stopCallsOnThread, stopAllCalls), a
// watch is cut to stoppingCallLimit, and one already running is aborted at once.
//
// A call that has no attachment to abort yet (an attach, which the client cannot be made to give
// up) is watched with an interrupt of its own instead: the watchdog runs it at the limit, and it
// must end the caller's wait (db/helperthread.h).
//
// The watchdog aborts outside its lock, so a stop or a new watch never waits for an abort under
// way; finish() does wait for it, so that once finish() has returned nothing touches the call any
// more.
//
// Constructing a watch on a thread that must not call the client fails an assertion in a debug
// build (forbidCallsOnThisThread).
class CallWatch
{
public:
    CallWatch(RawHandle database, std::chrono::milliseconds limit);
    CallWatch(std::function<void()> interrupt, std::chrono::milliseconds limit);
    // Stops watching when finish() was not called.
    ~CallWatch();
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    enum class End {
        InTime, // the call ended before the watchdog touched it
        TimedOut, // aborted at its limit: the server did not answer
        Stopped, // aborted because its thread, or the program, is stopping
    };
    // Stops watching and tells how the call ended. Removing the watch and reading its state
    // happen under one lock, after an abort under way has ended, so a call that ended in time is
    // never aborted afterwards. Calling it again gives the same answer.
    End finish();
    // The limit applied: the one asked for, or stoppingCallLimit once stopping.
    std::chrono::milliseconds limit() const;

    struct Entry;

private:
    std::unique_ptr<Entry> m_entry;
    std::optional<End> m_end;
};

// Aborts the calls in flight on thread and cuts every later call made there to
// stoppingCallLimit, until forgetStoppedThread(thread). Safe from any thread.
void stopCallsOnThread(const QThread *thread);
void forgetStoppedThread(const QThread *thread);
// The same for every thread of the program, for good: the program is stopping.
void stopAllCalls();
// The calls of the current thread have been stopped: an attach is not to be started any more,
// nor a connection opened again.
bool callsStoppedOnThisThread();

// From now on the current thread must not call the client library: it is the GUI thread, which
// must never wait on the network. In a debug build (the test suite's second pass), a call made
// there anyway fails an assertion, so a test that reaches one fails.
void forbidCallsOnThisThread();
// The assertion itself; every call into the client goes through it.
void checkCallThread();

} // namespace FbDetail
