#include "rex/cpu/ppc_context.h"

namespace rex {
namespace {
thread_local PPCContext* t_current_context = nullptr;
}  // namespace

PPCContext* CurrentContext() { return t_current_context; }
void SetCurrentContext(PPCContext* context) { t_current_context = context; }

}  // namespace rex
