/*
 * A one-way process flag; release and acquire make the setter's earlier writes visible.
 */
#include "platform/shutdownrequest.h"

#include <atomic>

namespace {
std::atomic<bool> requested { false };
}

bool shutdownRequested()
{
    return requested.load(std::memory_order_acquire);
}

void requestShutdown()
{
    requested.store(true, std::memory_order_release);
}
