/*
 * Runs the end of the resource-set screen as two task states. The confirm state stores the
 * selection, zeroes a frame counter and installs the leave state, which counts frames, releases
 * the set, picks a stage and either loads its files or posts the next scene. Both states share the
 * counter in the task's work area.
 */
#include "game/frontend/resource_set/front_set_leave.h"

#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_states.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/stage/control/stage_loading.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FrontSetStageTable, gFrontSetStageTable, 0x8230B1C8);

namespace {

rex::be<int32_t>& LeaveCounter(uint32_t task) { return *rex::GuestPtr<rex::be<int32_t>>(task + kSpriteTaskWorkOffset); }

// The variant and stage column the leave takes: the selection's, or in the
// alternate mode a random one of the first `level` candidates and a random column.
struct FrontSetPick {
  int32_t variant;
  int32_t column;
};
FrontSetPick FrontSetLeavePick() {
  const FrontResourceSet& set = *gFrontResourceSet;
  if (set.alt_mode == 0) {
    // The range check keeps the variant inside the stage table's rows, and `& 1` keeps the column
    // at 0 or 1.
    if (set.variant >= 0 && set.variant < kFrontSetVariants) return {set.variant, set.sub_choice & 1};
    FrontSetLog().error("resource set: variant {} has no stage; variant {}'s is taken", set.variant,
                        kFrontSetDefaultVariant);
    return {kFrontSetDefaultVariant, set.sub_choice & 1};
  }
  // FrontResourceSetFoldLevel clamps `level` to 1..9, so the remainder has a nonzero divisor and
  // stays inside kAltOrder. Level 3 draws from variants 4, 3 and 5.
  const uint32_t level = static_cast<uint32_t>(set.level);
  const int32_t candidate = resource_set::kAltOrder[RandomBits(32) % level];
  return {candidate, static_cast<int32_t>(RandomBits(32) & 1)};
}

}  // namespace

void FrontSetStateConfirm(uint32_t task) {
  const FrontResourceSet& set = *gFrontResourceSet;
  if (set.alt_mode == 0) {
    SpriteCreate(resource_set::kCursorElement, resource_set::kCursorConfirmedImage, -1, 0);
    FrontSetPlaceCursor();
  }
  *gFrontSetLastVariant = set.variant;
  // Must be zero before the leave state first runs, since that state tests for one exact count.
  LeaveCounter(task) = 0;
  ScreenCalls().TransitionStartCover(-1, 0, 0);
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateLeave>());
}

void FrontSetStateLeave(uint32_t task) {
  rex::be<int32_t>& counter = LeaveCounter(task);
  counter = counter + 1;
  // Calls 1 to 99 return here; call 100 goes on.
  if (counter != resource_set::kLeaveFrames) return;
  FlowTransitionCover(-1, 0);
  FrontResourceSetRelease();  // kills this task too: what follows still runs in this frame
  // The pick can follow the release because the release leaves variant, sub_choice, alt_mode and
  // level untouched.
  const FrontSetPick pick = FrontSetLeavePick();
  const int32_t stage = (*gFrontSetStageTable)[pick.variant][pick.column];
  FlowSetStageId(stage);
  gBattleWorkBlock->params.stage = static_cast<uint8_t>(stage);
  // With the switch set, only the stage's files are loaded and no scene is requested.
  if (gGameState->settings.rules_switch != 0) {
    EffectStageFilesLoad(stage);
    return;
  }
  // Entry modes other than 2 and 4 request no scene here.
  const uint8_t mode = gFrontMenu->variant;
  if (mode == resource_set::kEntryModeSceneA) SceneRequest(resource_set::kLeaveSceneA, 0);
  if (mode == resource_set::kEntryModeSceneB) SceneRequest(resource_set::kLeaveSceneB, 0);
}

REX_FUNC(FrontSetStateConfirm);
REX_FUNC(FrontSetStateLeave);
