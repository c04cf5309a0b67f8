#pragma once

#include "db/databasethread.h"

#include <QObject>
#include <QTest>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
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

// Runs work on a thread of its own and waits for it: for a test's own database calls, which the
// GUI thread must not make once it has had a database thread. An exception work raises is raised
// here again.
template<typename Work> std::invoke_result_t<Work &> offGuiThread(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Result>) {
        std::thread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }).join();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<Result> result;
        std::thread([&] {
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
        }).join();
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}
