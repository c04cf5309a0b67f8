#pragma once

#include <condition_variable>
#include <mutex>

// Holds whoever waits on it, on any thread, until it is opened: for a test that keeps a call, or
// the database thread, busy for as long as it needs.
class Gate
{
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};
