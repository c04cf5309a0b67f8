#pragma once

#include "db/databasethread.h"

#include <QObject>
#include <QTest>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The answer of a request to a board's database thread, waited for while the event loop goes on,
// as the board would receive it. A test may wait; the board never does. Raises (failing the test)
// when no answer comes within timeoutMs.
template<typename Work>
std::invoke_result_t<Work &, BoardDatabase &> answerOf(DatabaseThread &database, Work work,
                                                       int timeoutMs = 30000)
{
    using Result = std::invoke_result_t<Work &, BoardDatabase &>;
    QObject receiver;
    std::optional<Result> answer;
    database.runThenCallback(&receiver, std::move(work),
                             [&answer](Result result) { answer = std::move(result); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, timeoutMs))
        throw std::runtime_error("the database thread did not answer");
    return std::move(*answer);
}

// What the board's connections are now.
inline DatabaseState connectionsOf(DatabaseThread &database)
{
    return answerOf(database, [](BoardDatabase &db) { return db.state(); });
}
