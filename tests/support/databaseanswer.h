#pragma once

#include "db/boarddatabase.h"
#include "db/databasethread.h"

#include <QObject>
#include <QTest>
#include <QtGlobal>
#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// A test's way to the board's databases once a DatabaseThread exists: from then on the test's
// own thread, like the board's GUI thread, must make no client call (a debug build asserts it),
// so whatever a test does to the connections (opening one on a path of its own, ending a
// transaction, asking what answers) is a request to the database thread, as the board's are.
// Suites that use it link tavix_db.

// Runs work(BoardDatabase &) on the database thread and waits for its result while the event
// loop turns, so that answers sent to widgets under test meanwhile arrive too. Requests run in
// the order they were sent: once this one is answered, every earlier answer has been delivered
// (or dropped, its receiver being gone). None when no answer came within timeout, or when work
// raised, which is logged: the exception stays on the database thread, where nothing would
// catch it.
template<typename Work>
auto answerOf(DatabaseThread &database, Work work,
              std::chrono::milliseconds timeout = std::chrono::seconds(60))
    -> std::optional<std::invoke_result_t<Work &, BoardDatabase &>>
{
    using Result = std::invoke_result_t<Work &, BoardDatabase &>;
    std::optional<Result> answer;
    bool answered = false;
    // Goes when the wait ends, and with it an answer that comes too late.
    QObject receiver;
    database.runThenCallback(
        &receiver,
        [work = std::move(work)](BoardDatabase &board) mutable -> std::optional<Result> {
            try {
                return work(board);
            } catch (const std::exception &error) {
                qWarning("A test's database request failed: %s", error.what());
                return std::nullopt;
            }
        },
        [&](std::optional<Result> result) {
            answer = std::move(result);
            answered = true;
        });
    if (!QTest::qWaitFor([&] { return answered; }, int(timeout.count())))
        qWarning("The database thread did not answer a test's request within %lld ms",
                 static_cast<long long>(timeout.count()));
    return answer;
}

// What the board's connections are, as the database thread sees them.
inline std::optional<DatabaseState> connectionsOf(DatabaseThread &database)
{
    return answerOf(database, [](BoardDatabase &board) { return board.state(); });
}
