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

// A test's way to the board's databases once a DatabaseThread exists: from then on the test's
// own thread, like the board's GUI thread, must make no client call (a debug build asserts it),
// so whatever a test does to the connections (opening one on a path of its own, ending a
// transaction, asking what answers) is a request to the database thread, as the board's are.

// Longer than any call limit of the client layer: an answer that takes longer is not coming.
inline constexpr int databaseAnswerLimitMs = 60000;

// The answer of a request to a board's database thread, waited for while the event loop goes on,
// as the board would receive it, so that answers sent to widgets under test meanwhile arrive too.
// Requests run in the order they were sent: once this one is answered, every earlier answer has
// been delivered (or dropped, its receiver being gone). An exception work raises on the database
// thread is raised here again; no answer within timeoutMs raises too (failing the test).
template<typename Work>
std::invoke_result_t<Work &, BoardDatabase &> answerOf(DatabaseThread &database, Work work,
                                                       int timeoutMs = databaseAnswerLimitMs)
{
    using Result = std::invoke_result_t<Work &, BoardDatabase &>;
    struct Outcome
    {
        std::optional<Result> result;
        std::exception_ptr failure;
    };
    std::optional<Outcome> answer;
    // Goes when the wait ends, and with it an answer that comes too late.
    QObject receiver;
    database.runThenCallback(
        &receiver,
        [work = std::move(work)](BoardDatabase &db) mutable {
            Outcome outcome;
            try {
                outcome.result.emplace(work(db));
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        },
        [&answer](Outcome outcome) { answer = std::move(outcome); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, timeoutMs))
        throw std::runtime_error("the database thread did not answer");
    if (answer->failure)
        std::rethrow_exception(answer->failure);
    return std::move(*answer->result);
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
