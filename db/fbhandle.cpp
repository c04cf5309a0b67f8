/*
 * Moves and releases client handles; zero means nothing is held, so a moved-from or already
 * released handle is skipped and no handle is given up twice.
 */
#include "db/fbhandle.h"

#include "db/callwatchdog.h"

#include <ibase.h>
#include <type_traits>
#include <utility>

// ptr() hands the client the address of m_raw to write through, so the two types must be
// identical.
static_assert(std::is_same_v<FB_API_HANDLE, FbDetail::RawHandle>, "unexpected FB_API_HANDLE type");

namespace FbDetail {

Handle::Handle(Handle &&other) noexcept
    : m_kind(other.m_kind)
    , m_raw(std::exchange(other.m_raw, 0))
{ }

Handle &Handle::operator=(Handle &&other) noexcept
{
    // Without this check a self-move would release the very handle it should keep.
    if (this != &other) {
        release();
        m_kind = other.m_kind;
        m_raw = std::exchange(other.m_raw, 0);
    }
    return *this;
}

void Handle::release() noexcept
{
    if (m_raw == 0)
        return;
    checkCallThread();
    ISC_STATUS_ARRAY status = {};
    switch (m_kind) {
    case HandleKind::Database:
        isc_detach_database(status, &m_raw);
        break;
    case HandleKind::Transaction:
        isc_rollback_transaction(status, &m_raw);
        break;
    case HandleKind::Statement:
        isc_dsql_free_statement(status, &m_raw, DSQL_drop);
        break;
    }
    m_raw = 0;
}

} // namespace FbDetail
