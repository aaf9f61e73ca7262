#include <atomic>

#include "rex/cpu/ppc_context.h"

namespace rex {
namespace {
thread_local PPCContext* t_current_context = nullptr;
thread_local uint32_t t_host_thread_id = 0;
std::atomic<uint32_t> g_next_thread_id{1};
}  // namespace

PPCContext* CurrentContext() { return t_current_context; }
void SetCurrentContext(PPCContext* context) { t_current_context = context; }

uint32_t NewThreadId() { return g_next_thread_id.fetch_add(1, std::memory_order_relaxed); }

uint32_t CurrentThreadId() {
  if (t_current_context != nullptr) return t_current_context->thread_id;
  if (t_host_thread_id == 0) t_host_thread_id = NewThreadId();
  return t_host_thread_id;
}

}  // namespace rex
