#pragma once

#if defined(__SANITIZE_THREAD__)
#include <mutex>
#endif

// ThreadSanitizer does not see how Qt hands a queued call over to another thread: under a lock of
// its own, which it does not instrument (scripts/tsan). In a build with ThreadSanitizer a lock it
// does see stands beside it: the sending thread holds it while it queues the call (Sending), and
// the call takes it once (received()) before it reads anything, so what was written before the
// call was queued, the call itself included, is seen by it. In other builds both are empty.
namespace QueuedHandOver {
#if defined(__SANITIZE_THREAD__)
inline std::mutex lock;
class Sending
{
public:
    Sending() { lock.lock(); }
    ~Sending() { lock.unlock(); }
    Sending(const Sending &) = delete;
    Sending &operator=(const Sending &) = delete;
};
inline void received()
{
    const std::lock_guard taken(lock);
}
#else
class Sending
{
public:
    Sending() { }
};
inline void received() { }
#endif
} // namespace QueuedHandOver
