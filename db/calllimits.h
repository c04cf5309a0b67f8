#pragma once

#include <chrono>

// How long the board waits for the database server. A call still blocked at its limit is aborted
// (db/callwatchdog.h) and its connection counts as lost: an unattended board must never freeze
// because a server hung or vanished from the network.

// A request a healthy server answers in milliseconds: the live check, the site name, a
// single-value query, starting, committing or rolling back a transaction.
inline constexpr std::chrono::milliseconds shortCallLimit { 5000 };

// Preparing, executing and fetching a query such as the day's schedule. A slow query on a big
// business database is not a dead server; the live check before it catches a dead one.
inline constexpr std::chrono::milliseconds queryCallLimit { 30000 };

// An attach: the connect timeout the client is given, in whole seconds.
inline constexpr std::chrono::seconds attachLimit { 5 };

// Closing a connection: rolling back its transactions and detaching. There is nothing left to
// lose, so a server that does not answer at once is cut off quickly.
inline constexpr std::chrono::milliseconds closeCallLimit { 1000 };

// Any call once the program has been asked to stop.
inline constexpr std::chrono::milliseconds stoppingCallLimit { 300 };
