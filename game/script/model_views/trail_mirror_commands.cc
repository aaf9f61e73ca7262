/*
 * Both commands go through SetView, which only edits the thread's script work: post hook, object
 * slot and attach flag. Drawing follows later, when the installed create function runs as the
 * hook.
 */
#include "game/script/model_views/trail_mirror_commands.h"

#include <optional>

#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/model_views/trail_mirror_views.h"
#include "game/script/model_views/trail_ring.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// On: installs `create` for the slot's low byte (refused, logged, outside
// 0..31) and stores the attach flag when there is one; off: clears the hook
// while it is `create`.
void SetView(const char* command, uint32_t create, uint32_t work_address, bool on, int32_t word,
             std::optional<uint8_t> attach = std::nullopt) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  if (!on) {
    if (work.post_hook == create) work.post_hook = 0;
    return;
  }
  // Only the low byte counts: word 0x105 selects slot 5, while 0xFF becomes -1 and is refused.
  const auto slot = static_cast<int8_t>(word);
  // Checked before the first write, so a refused slot leaves the earlier hook and slot in force.
  if (CommandModelSlot(work_address, slot, command) == nullptr) return;
  work.post_hook = create;
  work.object_slot = slot;
  // The trail command passes no flag, so the work keeps the attach value it had.
  if (attach) work.attach = *attach;
}

}  // namespace

uint32_t EventCmdTrailViewSet(uint32_t work, uint32_t thread) {
  // Comes before the slot check, so the ring starts over even when the slot is then refused.
  TrailRingReset(TrailRingOf(thread));
  SetView("EventCmdTrailViewSet", rex::GuestAddressOfFunction<&EventObjTrailViewCreate>(), work,
          CommandWord(thread, 0) != 0, CommandWord(thread, 1));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdTrailViewSet, 0x821569A0);

uint32_t EventCmdMirrorViewSet(uint32_t work, uint32_t thread) {
  SetView("EventCmdMirrorViewSet", rex::GuestAddressOfFunction<&EventObjMirrorViewCreate>(), work,
          CommandWord(thread, 1) != 0, CommandWord(thread, 2), static_cast<uint8_t>(CommandWord(thread, 0)));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdMirrorViewSet, 0x821569F8);
