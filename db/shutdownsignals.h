#pragma once

#include <functional>

// SIGTERM and SIGINT end the board through its own event loop: the signal handler only writes
// to a pipe, and a socket notifier on the loop calls onSignal (which would quit the loop).
//
// The Firebird client installs handlers of its own for both signals at its first attach, even
// a failed one, and with them SIGTERM only shuts down the attachments. Call this after the first
// attach attempt, so these handlers win; calling it again re-installs them and replaces
// onSignal. Needs a QCoreApplication; returns false (and installs nothing) without one or when
// the pipe cannot be made.
bool installShutdownSignalHandlers(std::function<void()> onSignal);
