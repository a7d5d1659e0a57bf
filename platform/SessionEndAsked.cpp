/*
 * Keeps one process-wide atomic flag, set by the request to end and read by whoever polls; relaxed
 * order suffices, as it publishes no other data.
 */
#include "SessionEnd.h"

#include <atomic>

namespace Platform {

namespace {

std::atomic<bool> asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace

bool SessionEndAsked() noexcept { return asked.load(std::memory_order_relaxed); }

void AskSessionEnd() noexcept { asked.store(true, std::memory_order_relaxed); }

void ClearSessionEndAsked() noexcept { asked.store(false, std::memory_order_relaxed); }

}  // namespace Platform
