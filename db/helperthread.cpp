#include "db/helperthread.h"

#include "db/callwatchdog.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace FbDetail::HelperThread {

namespace {

    std::mutex countMutex;
    int leftBehindCount = 0; // guarded by countMutex, like the one below
    int runningCount = 0;

    // Where the caller and its helper meet.
    struct Rendezvous
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false; // the call has ended
        bool cut = false; // the watch ended the caller's wait
        bool abandoned = false; // the caller went on without the call
    };

    void helperMain(const std::shared_ptr<Rendezvous> &rendezvous, std::function<void()> &call,
                    std::function<void()> &whenLate)
    {
        call();
        bool late = false;
        {
            const std::lock_guard lock(rendezvous->mutex);
            rendezvous->done = true;
            late = rendezvous->abandoned;
        }
        rendezvous->changed.notify_all();
        if (late)
            whenLate();
        // What the call held goes before the helper counts itself out: after that the program
        // may be ending.
        call = nullptr;
        whenLate = nullptr;
        const std::lock_guard lock(countMutex);
        if (late)
            --leftBehindCount;
        --runningCount;
    }

} // namespace

End run(std::function<void()> call, std::function<void()> whenLate, std::chrono::milliseconds limit)
{
    {
        const std::lock_guard lock(countMutex);
        if (leftBehindCount >= mostLeftBehind)
            return End::NotStarted;
        ++runningCount;
    }
    const auto rendezvous = std::make_shared<Rendezvous>();
    try {
        std::thread([rendezvous, call = std::move(call), whenLate = std::move(whenLate)]() mutable {
            helperMain(rendezvous, call, whenLate);
        }).detach();
    } catch (...) {
        const std::lock_guard lock(countMutex);
        --runningCount;
        throw;
    }

    CallWatch watch(
        [rendezvous] {
            {
                const std::lock_guard lock(rendezvous->mutex);
                rendezvous->cut = true;
            }
            rendezvous->changed.notify_all();
        },
        limit);
    bool done = false;
    {
        std::unique_lock lock(rendezvous->mutex);
        rendezvous->changed.wait(lock, [&] { return rendezvous->done || rendezvous->cut; });
        done = rendezvous->done;
        if (!done) {
            rendezvous->abandoned = true;
            // Counted before the helper can see it was abandoned, so it never counts out first.
            const std::lock_guard countLock(countMutex);
            ++leftBehindCount;
        }
    }
    // Outside the rendezvous's lock, which the interrupt takes: finish() waits for it.
    const CallWatch::End end = watch.finish();
    if (done)
        return End::InTime;
    return end == CallWatch::End::Stopped ? End::Stopped : End::TimedOut;
}

int leftBehind()
{
    const std::lock_guard lock(countMutex);
    return leftBehindCount;
}

int running()
{
    const std::lock_guard lock(countMutex);
    return runningCount;
}

} // namespace FbDetail::HelperThread
