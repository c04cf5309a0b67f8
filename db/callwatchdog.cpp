#include "db/callwatchdog.h"

#include "db/calllimits.h"
#include "platform/shutdownrequest.h"

#include <algorithm>
#include <condition_variable>
#include <ibase.h>
#include <mutex>
#include <thread>
#include <vector>

namespace FbDetail {

struct CallWatch::Entry
{
    RawHandle database;
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point deadline;
    bool aborted = false; // guarded by the watchdog's mutex
};

namespace {

    using Clock = std::chrono::steady_clock;

    // One thread for the whole program. It sleeps until the nearest deadline of the watches and
    // aborts the calls whose deadline has passed. The owner of a watch ends it before it detaches
    // the attachment, and the abort happens under the same mutex, so the handle the watchdog uses
    // is always still attached (the client numbers its handles afresh, so an ended one is never
    // another attachment's).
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
            m_entries.push_back(entry);
            m_wake.notify_one();
        }

        void remove(CallWatch::Entry *entry)
        {
            const std::lock_guard lock(m_mutex);
            std::erase(m_entries, entry);
        }

        bool aborted(const CallWatch::Entry *entry)
        {
            const std::lock_guard lock(m_mutex);
            return entry->aborted;
        }

        void abortAll()
        {
            const std::lock_guard lock(m_mutex);
            for (CallWatch::Entry *entry : m_entries)
                entry->deadline = Clock::now();
            m_wake.notify_one();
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
        bool m_quit = false;
        std::thread m_thread; // last: it starts once the members above exist
    };

} // namespace

CallWatch::CallWatch(RawHandle database, std::chrono::milliseconds limit)
    : m_entry(std::make_unique<Entry>())
{
    if (shutdownRequested())
        limit = std::min(limit, stoppingCallLimit);
    m_entry->database = database;
    m_entry->limit = limit;
    m_entry->deadline = Clock::now() + limit;
    Watchdog::instance().add(m_entry.get());
}

CallWatch::~CallWatch()
{
    Watchdog::instance().remove(m_entry.get());
}

std::chrono::milliseconds CallWatch::limit() const
{
    return m_entry->limit;
}

bool CallWatch::aborted() const
{
    return Watchdog::instance().aborted(m_entry.get());
}

void abortCallsInFlight()
{
    Watchdog::instance().abortAll();
}

} // namespace FbDetail
