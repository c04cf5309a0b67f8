#pragma once

#include "db/boarddatabase.h"
#include "db/databasethread.h"

#include <QObject>
#include <QTest>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A test's own requests to the board's database thread. Once a DatabaseThread exists, the test's
// thread must not call the database client itself (a debug build asserts it), so whatever a test
// wants to know of the connections, or of the server, it asks there, in turn with the requests
// of the code under test.

// Longer than any call limit of the client layer: an answer that takes longer is not coming.
inline constexpr int databaseAnswerLimitMs = 60000;

// Runs work(BoardDatabase &) on the database thread and waits for its answer while the event
// loop turns, as the GUI takes answers. work must not raise (it runs on the other thread). A
// missing answer raises, which ends the suite: the database thread is stuck.
template<typename Work> auto answerOf(DatabaseThread &database, Work work)
{
    using Result = std::invoke_result_t<Work &, BoardDatabase &>;
    std::optional<Result> answer;
    QObject receiver;
    database.runThenCallback(&receiver, std::move(work),
                             [&answer](Result result) { answer.emplace(std::move(result)); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, databaseAnswerLimitMs))
        throw std::runtime_error("The database thread gave no answer");
    return std::move(*answer);
}

// Whether the board's connections are open, and on which paths, once the requests sent before
// have run.
inline DatabaseState connectionsOf(DatabaseThread &database)
{
    return answerOf(database, [](BoardDatabase &db) { return db.state(); });
}
