/*
 * Keeps each host thread's current guest context and its id, and draws guest and host thread ids
 * alike from one counter.
 */
#include <atomic>

#include "rex/cpu/ppc_context.h"

namespace rex {
namespace detail {
constinit thread_local PPCContext* t_current_context = nullptr;
constinit thread_local uint32_t t_host_thread_id = 0;

uint32_t FirstHostThreadId() {
  t_host_thread_id = NewThreadId();
  return t_host_thread_id;
}
}  // namespace detail

namespace {
// Starts at 1 because 0 means that no id was assigned.
std::atomic<uint32_t> g_next_thread_id{1};
}  // namespace

void SetCurrentContext(PPCContext* context) { detail::t_current_context = context; }

uint32_t NewThreadId() { return g_next_thread_id.fetch_add(1, std::memory_order_relaxed); }

}  // namespace rex
