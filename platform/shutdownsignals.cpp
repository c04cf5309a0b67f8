#include "platform/shutdownsignals.h"

#include "platform/logging.h"
#include "platform/queuedhandover.h"
#include "platform/shutdownrequest.h"

#include <QMetaObject>
#include <QObject>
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

// The callbacks of the current ShutdownSignalHandlers; all guarded by callbacksMutex, which the
// listener holds while it posts to the receiver, so the receiver is never posted to once its
// object has gone.
std::mutex callbacksMutex;
const ShutdownSignalHandlers *owner = nullptr;
QObject *receiver = nullptr;
std::function<void()> atOnce;
std::function<void()> onEventLoop;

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

// Runs for the rest of the program: the event loop may be busy when a signal comes, so the pipe
// is read here, and what must not wait for the event loop happens here too. The stop is marked
// before anything else, so that whatever runs next already sees it.
void listen()
{
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(signalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        requestShutdown();
        qCInfo(lcApp) << "Stop requested by" << signalName(byte);
        const std::lock_guard lock(callbacksMutex);
        if (atOnce)
            atOnce();
        if (receiver && onEventLoop) {
            const QueuedHandOver::Sending sending;
            QMetaObject::invokeMethod(
                receiver,
                [call = onEventLoop] {
                    QueuedHandOver::received();
                    call();
                },
                Qt::QueuedConnection);
        }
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

ShutdownSignalHandlers::ShutdownSignalHandlers(QObject *target, std::function<void()> now,
                                               std::function<void()> later)
{
    if (!startListening())
        return;
    {
        const std::lock_guard lock(callbacksMutex);
        owner = this;
        receiver = target;
        atOnce = std::move(now);
        onEventLoop = std::move(later);
    }
    installed = setHandlers();
    m_installed = installed;
}

ShutdownSignalHandlers::~ShutdownSignalHandlers()
{
    const std::lock_guard lock(callbacksMutex);
    if (owner != this)
        return;
    owner = nullptr;
    receiver = nullptr;
    atOnce = nullptr;
    onEventLoop = nullptr;
}

void restoreShutdownSignalHandlers()
{
    if (installed)
        setHandlers();
}
