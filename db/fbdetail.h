#pragma once

// Internals shared by the connection and the query; not for use outside db/.

#include "db/callwatchdog.h"
#include "db/fberror.h"
#include "db/fbhandle.h"

#include <QString>
#include <chrono>
#include <optional>
#include <type_traits>
#include <vector>

class FbTransaction;
class FbQuery;

namespace FbDetail {

// What an FbConnection owns; it stays at one address when the connection is moved, so the
// transactions and queries bound to it can keep a plain pointer.
struct ConnectionState
{
    explicit ConnectionState(int requestedDialect)
        : dialect(requestedDialect)
        , workingDialect(requestedDialect)
    { }
    // Unhooks the transactions and queries still bound to it (they fail cleanly afterwards).
    ~ConnectionState();
    ConnectionState(const ConnectionState &) = delete;
    ConnectionState &operator=(const ConnectionState &) = delete;

    // Rolls back the transactions, closes the queries and detaches; a server that does not
    // answer is cut off after closeCallLimit.
    void closeAll() noexcept;
    void forgetTransaction(FbTransaction *transaction) noexcept;

    // Runs body, which makes client calls on the attachment and raises FbError when one fails,
    // under a call watch with the limit. When the watchdog aborted it, the connection counts as
    // lost: it is closed and FbCallAborted is raised. A call that failed because the line broke
    // closes the connection too.
    template<typename Body> auto bounded(std::chrono::milliseconds limit, Body &&body);
    // The connection is lost (the server did not answer or the line broke): logs why and closes.
    void lose(const FbError &reason) noexcept;

    QString path;
    std::optional<QString> password; // none: the installation's
    int dialect;
    int workingDialect; // the lower of the requested dialect and the database's own
    Handle database { HandleKind::Database };
    std::vector<FbTransaction *> transactions;
    std::vector<FbQuery *> queries;

private:
    [[noreturn]] void callAborted(CallWatch::End end, std::chrono::milliseconds limit);
};

template<typename Body> auto ConnectionState::bounded(std::chrono::milliseconds limit, Body &&body)
{
    CallWatch watch(database.raw(), limit);
    // Ends the watch before anything can detach, and turns an aborted call into a lost
    // connection.
    const auto endWatch = [&] {
        if (const CallWatch::End end = watch.finish(); end != CallWatch::End::InTime)
            callAborted(end, watch.limit());
    };
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            endWatch();
        } else {
            auto result = body();
            endWatch();
            return result;
        }
    } catch (const FbCallAborted &) {
        throw;
    } catch (const FbError &error) {
        endWatch();
        // A broken line: the attachment is of no use any more.
        if (error.serverUnreachable())
            lose(error);
        throw;
    } catch (...) {
        endWatch();
        throw;
    }
}

} // namespace FbDetail
