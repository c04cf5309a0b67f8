#pragma once

#include "db/fberror.h"
#include "db/fbhandle.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace FbDetail {

// One attach running on a thread of its own. The client cannot abort an attach, and its connect
// timeout does not cover looking up the server's name, so the caller waits for the thread with a
// limit of its own (and stops waiting at once when the program is asked to stop), or does not
// wait at all and is told when it ended. An attachment that nobody takes is detached when the
// attempt goes.
class AttachAttempt
{
public:
    // Starts attaching to path as SYSDBA with password, in requestedDialect, without a connection
    // character set, with the connect timeout attachLimit. The password is wiped as soon as the
    // client has it, and masked should an error ever quote it. onEnd, when given, is called on
    // the attaching thread when the attempt has ended, unless forgetListener() was called before.
    static std::shared_ptr<AttachAttempt> start(const QString &path, QString password,
                                                int requestedDialect,
                                                std::function<void()> onEnd = {});

    // Waits until the attempt has ended, at most limit; stops waiting when the program is asked
    // to stop. True when it has ended.
    bool waitForEnd(std::chrono::milliseconds limit);
    bool hasEnded() const;

    // The attachment of an attempt that has ended, with the dialect to work in (the lower of the
    // requested one and the database's own). Raises the attach's error when it failed. Once only.
    Handle take(int &workingDialect);

    // onEnd is not called any more.
    void forgetListener();

    // Attempts whose thread is still running, in the whole program.
    static int inFlight();

private:
    AttachAttempt() = default;
    void run(const QByteArray &path, QString &password, int requestedDialect);

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_hasEnded = false;
    Handle m_database { HandleKind::Database };
    int m_workingDialect = 0;
    std::optional<FbError> m_error;
    std::function<void()> m_onEnd;
};

} // namespace FbDetail
