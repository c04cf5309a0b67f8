#pragma once

#include <functional>

// SIGTERM and SIGINT stop the board at any moment, also while its GUI thread waits on a database
// call or on a person. The signal handler only writes to a pipe; a thread of its own reads it,
// marks the stop request (platform/shutdownrequest.h), aborts the database calls in flight and
// has onSignal run on the thread of the application object's event loop, however deeply that
// loop is nested (a dialog, a message box).
//
// The Firebird client installs handlers of its own for both signals at its first attach, even a
// failed one, and with them SIGTERM only shuts down the attachments. The database layer therefore
// puts these handlers back after every attach (restoreShutdownSignalHandlers), so they can be
// installed first thing in main(). Calling this again replaces onSignal. Needs a
// QCoreApplication; returns false (and installs nothing) without one or when the pipe cannot be
// made.
bool installShutdownSignalHandlers(std::function<void()> onSignal);

// Installs the handlers again when they were installed; safe from any thread.
void restoreShutdownSignalHandlers();
