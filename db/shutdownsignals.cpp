#include "db/shutdownsignals.h"

#include "db/callwatchdog.h"
#include "platform/logging.h"
#include "platform/shutdownrequest.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };
std::atomic<bool> installed { false };
std::mutex handlerMutex;
std::function<void()> handler; // guarded by handlerMutex

extern "C" void onShutdownSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // Non-blocking: when the pipe is full a signal is pending already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

const char *signalName(int signalNumber)
{
    return signalNumber == SIGINT ? "SIGINT" : signalNumber == SIGTERM ? "SIGTERM" : "a signal";
}

// Runs for the rest of the program: the GUI thread may be blocked when a signal comes, so the
// pipe is read here, and what must not wait for the GUI thread (marking the request, aborting
// the calls that block it) happens here too.
void listen()
{
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(signalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        qCInfo(lcApp) << "Stop requested by" << signalName(byte);
        requestShutdown();
        FbDetail::abortCallsInFlight();
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            continue;
        QMetaObject::invokeMethod(
            application,
            [] {
                std::function<void()> onSignal;
                {
                    const std::lock_guard lock(handlerMutex);
                    onSignal = handler;
                }
                if (onSignal)
                    onSignal();
            },
            Qt::QueuedConnection);
    }
}

bool startListening()
{
    static const bool started = [] {
        // Blocking reads on the listening end, a non-blocking write end for the handler.
        if (::pipe2(signalPipe, O_CLOEXEC) != 0)
            return false;
        const int flags = ::fcntl(signalPipe[1], F_GETFL);
        if (flags < 0 || ::fcntl(signalPipe[1], F_SETFL, flags | O_NONBLOCK) != 0)
            return false;
        std::thread(listen).detach();
        return true;
    }();
    return started;
}

bool setHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
        && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

bool installShutdownSignalHandlers(std::function<void()> onSignal)
{
    if (!QCoreApplication::instance() || !startListening())
        return false;
    {
        const std::lock_guard lock(handlerMutex);
        handler = std::move(onSignal);
    }
    installed = setHandlers();
    return installed;
}

void restoreShutdownSignalHandlers()
{
    if (installed)
        setHandlers();
}
