#pragma once

// The Firebird client names attachments, transactions and statements by plain integers. Handle
// owns one of them: it is move-only, and its destructor releases what it still holds (detach,
// roll back, drop) and ignores every error on the way, as a destructor must. Releasing waits on
// the server: whoever lets a handle go does so under a call watch (db/callwatchdog.h).
namespace FbDetail {

using RawHandle = unsigned int; // the client's FB_API_HANDLE on this platform; checked in the .cpp

enum class HandleKind { Database, Transaction, Statement };

class Handle
{
public:
    explicit Handle(HandleKind kind) noexcept
        : m_kind(kind)
    { }
    ~Handle() { release(); }
    Handle(Handle &&other) noexcept;
    Handle &operator=(Handle &&other) noexcept;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    RawHandle *ptr() noexcept { return &m_raw; }
    RawHandle raw() const noexcept { return m_raw; }
    bool isNull() const noexcept { return m_raw == 0; }
    // Detaches, rolls back or drops, ignoring errors; the handle is zero afterwards in any case
    // (after a lost connection the client may keep it, and it is of no use any more).
    void release() noexcept;

private:
    HandleKind m_kind;
    RawHandle m_raw = 0;
};

} // namespace FbDetail
