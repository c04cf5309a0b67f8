#pragma once

#include <functional>

class QObject;

// SIGTERM and SIGINT stop the board at any moment, whatever its threads are doing. The signal
// handler only writes to a pipe; a thread of its own reads it, marks the stop request
// (platform/shutdownrequest.h), runs atOnce there (what must not wait for the event loop, such as
// aborting the database calls in flight) and has onEventLoop run on the receiver's thread,
// however deeply its event loop is nested (a dialog, a message box).
//
// The Firebird client installs handlers of its own for both signals at its first attach, even a
// failed one, and with them SIGTERM only shuts down the attachments. The database layer therefore
// puts these handlers back after every attach (restoreShutdownSignalHandlers), so they can be
// installed first thing in main().
//
// One set of callbacks at a time: a newer object replaces them. Once the object is gone nothing is
// posted to the receiver any more (a signal then only marks the stop request), so it must go
// before the receiver does.
class ShutdownSignalHandlers
{
public:
    ShutdownSignalHandlers(QObject *receiver, std::function<void()> atOnce,
                           std::function<void()> onEventLoop);
    ~ShutdownSignalHandlers();
    ShutdownSignalHandlers(const ShutdownSignalHandlers &) = delete;
    ShutdownSignalHandlers &operator=(const ShutdownSignalHandlers &) = delete;

    // False when the handlers could not be installed (the pipe could not be made).
    bool isInstalled() const { return m_installed; }

private:
    bool m_installed = false;
};

// Installs the handlers again when they were installed; safe from any thread.
void restoreShutdownSignalHandlers();
