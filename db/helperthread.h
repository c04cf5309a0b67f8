#pragma once

#include <chrono>
#include <functional>

namespace FbDetail {

// A call into the client that no watch can cut short runs on a short-lived helper thread of its
// own, where it can be left behind. The one such call is the attach: the client's connect
// timeout bounds only its first handshake, and until it returns there is no attachment to abort.
// A server that takes the connection, answers once and then hangs, or a link that goes silent
// at that moment, would otherwise hold the caller for as long as TCP waits (hours, or for ever).
//
// The caller waits for the helper under a call watch (db/callwatchdog.h): at most the limit, and
// no longer once the calls of its thread are stopped. A call still running then is left behind:
// the caller goes on as if the server could not be reached, and the helper finishes the call by
// itself and then runs whenLate, which lets go of what the call brought too late.
//
// A link that stays silent for a day must not pile up threads: while mostLeftBehind helpers are
// left behind, no call is started at all.
namespace HelperThread {

    inline constexpr int mostLeftBehind = 4;

    enum class End {
        InTime, // the call has ended; what it did is done
        TimedOut, // left behind at the limit
        Stopped, // left behind because the calls of this thread were stopped
        NotStarted, // mostLeftBehind helpers are left behind already
    };

    // Runs call on a helper thread and waits for it as described above. call and whenLate run on
    // the helper; they must not raise, and must take what they share with the caller by shared
    // ownership, since a call left behind outlives the caller's wait.
    End run(std::function<void()> call, std::function<void()> whenLate,
            std::chrono::milliseconds limit);

    // Helpers left behind and still inside their call.
    int leftBehind();
    // Helpers running, in time or left behind: while any is, the program must not end by
    // returning from main(), since the client library would be torn down under its feet.
    int running();

} // namespace HelperThread

} // namespace FbDetail
