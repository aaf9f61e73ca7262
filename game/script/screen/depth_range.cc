/*
 * Projects four script distances to depth values in the thread's own block, once for as long as
 * the hook stays installed.
 */
#include "game/script/screen/depth_range.h"

#include "game/core/math/guest_float.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/screen/screen_objects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {}  // namespace

uint32_t EventCmdDepthRangeSet(uint32_t work_address, uint32_t thread) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  const uint32_t hook = rex::GuestAddressOfFunction<&EventHookDepthRange>();
  // While the hook is set, a repeated command returns early and its new distances are ignored.
  if (work.pre_hook_a == hook) return kScriptContinue;
  work.pre_hook_a = hook;
  DepthRangeBlock& block = ThreadOwnBlock<DepthRangeBlock>(thread);
  for (uint32_t i = 0; i < 4; ++i) {
    const int64_t depth = qvr1::gf::ToInt64Saturating(ViewProjectDepth(kCurrentView, CommandFloat(thread, 3 - i)));
    // Only the low 32 bits are kept, so a depth of 4294967296 would be stored as 0.
    block.depths[i] = static_cast<int32_t>(static_cast<uint32_t>(depth));
  }
  EventHookDepthRange(work_address, thread);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdDepthRangeSet, 0x82153FA8);

uint32_t EventHookDepthRange(uint32_t /*work*/, uint32_t /*thread*/) { return 0; }
REX_FUNC_AT(EventHookDepthRange, 0x82150450);
