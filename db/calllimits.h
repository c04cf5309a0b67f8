#pragma once

#include <algorithm>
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

// An attach: the connect timeout the client is given, in whole seconds. It bounds only the first
// handshake; once the server has answered that, the client waits for the rest with no limit.
inline constexpr std::chrono::seconds attachLimit { 5 };

// The whole of an attach, which runs on a helper thread where it can be left behind
// (db/helperthread.h). A little longer than the connect timeout, so that a server that does not
// answer at all fails with the client's own error.
inline constexpr std::chrono::milliseconds attachCallLimit = attachLimit + std::chrono::seconds(1);

// Closing a connection: rolling back its transactions and detaching. There is nothing left to
// lose, so a server that does not answer at once is cut off quickly.
inline constexpr std::chrono::milliseconds closeCallLimit { 1000 };

// Any call once the program has been asked to stop.
inline constexpr std::chrono::milliseconds stoppingCallLimit { 300 };

// How long the GUI waits for the database thread's answer to a request before it counts the
// request as failed (db/databasethread.h). The limits above bound every request; this only keeps
// the board going should an answer never come, so it must not cut a request that keeps to them:
// the longest request, and what may run on the database thread before it (both keepers' attempts
// to open a connection again, and one request sent earlier).
inline constexpr std::chrono::milliseconds answerLimit { 150000 };

namespace AnswerLimitCheck {
// Attach, dialect, transaction: a keeper's attempt, or one connection of the start-up.
inline constexpr auto openConnection = attachCallLimit + 2 * shortCallLimit;
// The start-up (two connections and two live checks), or a load (live check, the day's query,
// the advisors' transaction and names).
inline constexpr auto longestRequest
    = std::max(2 * openConnection + 2 * shortCallLimit, 3 * shortCallLimit + queryCallLimit);
static_assert(answerLimit >= 2 * openConnection + 2 * longestRequest + 4 * closeCallLimit,
              "an answer the database thread gives within its limits must not count as failed");
} // namespace AnswerLimitCheck
