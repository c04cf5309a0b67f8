#pragma once

#include "db/fbhandle.h"

#include <chrono>
#include <memory>

namespace FbDetail {

// Watches the database calls made on one attachment while it lives: when they are still blocked
// at the limit, the program's watchdog thread aborts them (fb_cancel_operation with
// fb_cancel_abort, which closes the client's end of the line and so also breaks a connection
// whose server has gone silent). The blocked call then returns with an error, and aborted() tells
// the caller, who must treat the connection as lost.
//
// Once the program has been asked to stop, a watch is cut to stoppingCallLimit.
class CallWatch
{
public:
    CallWatch(RawHandle database, std::chrono::milliseconds limit);
    ~CallWatch();
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    std::chrono::milliseconds limit() const;
    bool aborted() const;

    struct Entry;

private:
    std::unique_ptr<Entry> m_entry;
};

// Aborts every call in flight at once (the program is stopping).
void abortCallsInFlight();

} // namespace FbDetail
