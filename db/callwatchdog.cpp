#include "db/callwatchdog.h"

#include "db/calllimits.h"

#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <ibase.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace FbDetail {

struct CallWatch::Entry
{
    RawHandle database;
    const QThread *thread;
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point deadline;
    // Guarded by the watchdog's mutex, like the two below.
    bool aborted = false;
    bool stopping = false;
};

namespace {

    using Clock = std::chrono::steady_clock;

    thread_local bool callsForbidden = false;
    // Set on a helper thread whose calls obey another thread's stop (CallsOnBehalfOf).
    thread_local const QThread *callOwner = nullptr;

    // The thread whose stop the current thread's calls obey.
    const QThread *threadOfCalls()
    {
        return callOwner ? callOwner : QThread::currentThread();
    }

    // One thread for the whole program. It sleeps until the nearest deadline of the watches and
    // aborts the calls whose deadline has passed. Every piece of state, the stop marks included,
    // is read and written under its one mutex: a watch added while a stop is being marked is
    // either cut short by the mark or aborted by it, never missed.
    //
    // The owner of a watch finishes it before it lets go of the attachment (the client numbers
    // its handles afresh, so a handle the watchdog still holds is never another attachment's).
    class Watchdog
    {
    public:
        static Watchdog &instance()
        {
            static Watchdog watchdog;
            return watchdog;
        }

        void add(CallWatch::Entry *entry)
        {
            const std::lock_guard lock(m_mutex);
            if (isStoppingLocked(entry->thread)) {
                entry->limit = std::min(entry->limit, stoppingCallLimit);
                entry->stopping = true;
            }
            entry->deadline = Clock::now() + entry->limit;
            m_entries.push_back(entry);
            m_wake.notify_one();
        }

        CallWatch::End finish(CallWatch::Entry *entry)
        {
            const std::lock_guard lock(m_mutex);
            std::erase(m_entries, entry);
            if (!entry->aborted)
                return CallWatch::End::InTime;
            return entry->stopping ? CallWatch::End::Stopped : CallWatch::End::TimedOut;
        }

        void stopThread(const QThread *thread)
        {
            const std::lock_guard lock(m_mutex);
            m_stoppedThreads.push_back(thread);
            cutShort([thread](const CallWatch::Entry *entry) { return entry->thread == thread; });
        }

        void forgetThread(const QThread *thread)
        {
            const std::lock_guard lock(m_mutex);
            std::erase(m_stoppedThreads, thread);
        }

        bool isStopping(const QThread *thread)
        {
            const std::lock_guard lock(m_mutex);
            return isStoppingLocked(thread);
        }

        void stopAll()
        {
            const std::lock_guard lock(m_mutex);
            m_stoppingAll = true;
            cutShort([](const CallWatch::Entry *) { return true; });
        }

        Watchdog(const Watchdog &) = delete;
        Watchdog &operator=(const Watchdog &) = delete;

    private:
        Watchdog()
            : m_thread([this] { run(); })
        { }

        ~Watchdog()
        {
            {
                const std::lock_guard lock(m_mutex);
                m_quit = true;
            }
            m_wake.notify_one();
            m_thread.join();
        }

        bool isStoppingLocked(const QThread *thread) const
        {
            return m_stoppingAll
                || std::find(m_stoppedThreads.begin(), m_stoppedThreads.end(), thread)
                != m_stoppedThreads.end();
        }

        template<typename Matches> void cutShort(Matches matches)
        {
            const Clock::time_point now = Clock::now();
            for (CallWatch::Entry *entry : m_entries) {
                if (matches(entry)) {
                    entry->stopping = true;
                    entry->deadline = std::min(entry->deadline, now);
                }
            }
            m_wake.notify_one();
        }

        void run()
        {
            std::unique_lock lock(m_mutex);
            while (!m_quit) {
                const Clock::time_point now = Clock::now();
                Clock::time_point next = Clock::time_point::max();
                for (CallWatch::Entry *entry : m_entries) {
                    if (entry->aborted)
                        continue;
                    if (entry->deadline <= now)
                        abort(*entry);
                    else
                        next = std::min(next, entry->deadline);
                }
                if (next == Clock::time_point::max())
                    m_wake.wait(lock);
                else
                    m_wake.wait_until(lock, next);
            }
        }

        static void abort(CallWatch::Entry &entry)
        {
            ISC_STATUS_ARRAY status = {};
            RawHandle handle = entry.database;
            fb_cancel_operation(status, &handle, fb_cancel_abort);
            entry.aborted = true;
        }

        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::vector<CallWatch::Entry *> m_entries;
        std::vector<const QThread *> m_stoppedThreads;
        bool m_stoppingAll = false;
        bool m_quit = false;
        std::thread m_thread; // last: it starts once the members above exist
    };

} // namespace

CallWatch::CallWatch(RawHandle database, std::chrono::milliseconds limit)
    : m_entry(std::make_unique<Entry>())
{
    checkCallThread();
    m_entry->database = database;
    m_entry->thread = threadOfCalls();
    m_entry->limit = limit;
    Watchdog::instance().add(m_entry.get());
}

CallWatch::~CallWatch()
{
    finish();
}

CallWatch::End CallWatch::finish()
{
    if (!m_end)
        m_end = Watchdog::instance().finish(m_entry.get());
    return *m_end;
}

std::chrono::milliseconds CallWatch::limit() const
{
    // Set before the watch was added, and changed only then.
    return m_entry->limit;
}

void stopCallsOnThread(const QThread *thread)
{
    Watchdog::instance().stopThread(thread);
}

void forgetStoppedThread(const QThread *thread)
{
    Watchdog::instance().forgetThread(thread);
}

void stopAllCalls()
{
    Watchdog::instance().stopAll();
}

bool callsStoppedOnThisThread()
{
    return Watchdog::instance().isStopping(threadOfCalls());
}

CallsOnBehalfOf::CallsOnBehalfOf(const QThread *owner)
    : m_previous(std::exchange(callOwner, owner))
{ }

CallsOnBehalfOf::~CallsOnBehalfOf()
{
    callOwner = m_previous;
}

void forbidCallsOnThisThread()
{
    callsForbidden = true;
}

void checkCallThread()
{
    Q_ASSERT_X(!callsForbidden, "database call",
               "a call into the database client on the GUI thread, which must never wait on the "
               "network: send it to the database thread");
}

} // namespace FbDetail
