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
    RawHandle database = 0;
    std::function<void()> interrupt; // when set, what aborting the call means
    const QThread *thread = nullptr;
    std::chrono::milliseconds limit {};
    std::chrono::steady_clock::time_point deadline;
    // Guarded by the watchdog's mutex, like the one below.
    enum class State { Watched, Aborting, Aborted };
    State state = State::Watched;
    bool stopping = false;
};

namespace {

    using Clock = std::chrono::steady_clock;
    using Entry = CallWatch::Entry;

    thread_local bool callsForbidden = false;

    // One thread for the whole program. It sleeps until the nearest deadline of the watches and
    // aborts the calls whose deadline has passed. Every piece of state, the stop marks included,
    // is read and written under its one mutex: a watch added while a stop is being marked is
    // either cut short by the mark or aborted by it, never missed.
    //
    // An abort waits on the client library (or on the interrupt), so it runs outside the mutex:
    // the GUI thread's stop and the signal listener, which take the mutex too, never wait for
    // it. The entry is marked Aborting meanwhile, and finish() waits until it is Aborted.
    //
    // The owner of a watch finishes it before it lets go of the attachment, so the handle the
    // watchdog aborts is always the owner's attachment.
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
            std::unique_lock lock(m_mutex);
            m_abortEnded.wait(lock, [entry] { return entry->state != Entry::State::Aborting; });
            std::erase(m_entries, entry);
            if (entry->state == Entry::State::Watched)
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
                std::vector<CallWatch::Entry *> due;
                for (CallWatch::Entry *entry : m_entries) {
                    if (entry->state != Entry::State::Watched)
                        continue;
                    if (entry->deadline <= now) {
                        entry->state = Entry::State::Aborting;
                        due.push_back(entry);
                    } else {
                        next = std::min(next, entry->deadline);
                    }
                }
                if (!due.empty()) {
                    // The entries stay: their owners wait in finish() until they are Aborted.
                    lock.unlock();
                    for (CallWatch::Entry *entry : due)
                        abort(*entry);
                    lock.lock();
                    for (CallWatch::Entry *entry : due)
                        entry->state = Entry::State::Aborted;
                    m_abortEnded.notify_all();
                    continue; // the stop marks may have changed meanwhile
                }
                if (next == Clock::time_point::max())
                    m_wake.wait(lock);
                else
                    m_wake.wait_until(lock, next);
            }
        }

        static void abort(CallWatch::Entry &entry)
        {
            if (entry.interrupt) {
                entry.interrupt();
                return;
            }
            ISC_STATUS_ARRAY status = {};
            RawHandle handle = entry.database;
            fb_cancel_operation(status, &handle, fb_cancel_abort);
        }

        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::condition_variable m_abortEnded;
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
    m_entry->thread = QThread::currentThread();
    m_entry->limit = limit;
    Watchdog::instance().add(m_entry.get());
}

CallWatch::CallWatch(std::function<void()> interrupt, std::chrono::milliseconds limit)
    : m_entry(std::make_unique<Entry>())
{
    checkCallThread();
    m_entry->interrupt = std::move(interrupt);
    m_entry->thread = QThread::currentThread();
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
    return Watchdog::instance().isStopping(QThread::currentThread());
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
