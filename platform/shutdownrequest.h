#pragma once

// The program has been asked to stop (SIGTERM or SIGINT). Once set it stays set: from then on
// nothing may wait on a person or on a server any longer than it takes to close down.
// Safe to read and set from any thread.
bool shutdownRequested();
void requestShutdown();
