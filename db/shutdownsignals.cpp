#include "db/shutdownsignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };
std::function<void()> handler;
QPointer<QSocketNotifier> notifier;

extern "C" void onShutdownSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // Non-blocking: when the pipe is full a signal is pending already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void drainPipe()
{
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
}

bool makePipe()
{
    if (signalPipe[0] >= 0)
        return true;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return false;
    }
    return true;
}

} // namespace

bool installShutdownSignalHandlers(std::function<void()> onSignal)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !makePipe())
        return false;
    handler = std::move(onSignal);
    if (!notifier) {
        notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, application);
        QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
            drainPipe();
            if (handler)
                handler();
        });
    }
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
        && ::sigaction(SIGINT, &action, nullptr) == 0;
}
