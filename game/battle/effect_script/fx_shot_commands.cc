/*
 * Launches effect shots for a script and passes on its orders to all homing shots. The two
 * launching commands follow the same path: find the fighter, build a start point and a direction
 * in guest stack memory, then hand both addresses to the starter. The aimed sequence reads no
 * script words and takes its tuning from the guest image, while the shot takes everything from its
 * eight words. The other two commands read no words and need no fighter.
 */
#include "game/battle/effect_script/fx_shot_commands.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect_script/fx_script_commands.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/core/constants.h"
#include "game/core/math/vec4.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// The aimed sequence: its point, aim limit, speed and life, and its node's drawing values.
constexpr int32_t kAimedPoint = 20;
// These are addresses of floats in the guest image, not the values themselves; FxImageFloat reads
// them when the command runs.
constexpr uint32_t kAimedLimitAddress = 0x8201B240;
constexpr uint32_t kAimedSpeedAddress = 0x82024180;
constexpr uint32_t kAimedLifeAddress = 0x8201D538;
constexpr uint32_t kAimedBlueAddress = 0x820009FC;
constexpr uint32_t kAimedHeadSizeAddress = 0x820007D0;
constexpr uint32_t kAimedRibbonWidthAddress = 0x82000984;
constexpr uint32_t kAimedWidthFactorAddress = 0x8201B774;
constexpr uint32_t kAimedAlphaFactorAddress = 0x8201B1EC;
constexpr int32_t kAimedMode = 0;
constexpr int32_t kAimedState = 3;

}  // namespace

uint32_t FxCmdAimedSequence(uint32_t /*work*/, uint32_t /*thread*/) {
  // The slot is fixed at 0, whatever the script pushed.
  const uint32_t fighter = FxScriptFighter(0, "aimed sequence");
  if (fighter == 0u) return kScriptContinue;
  const float one = qvr1::core::ImageOne();
  rex::GuestLocal<Vec4> start;
  FighterGetRefPoint(start.address(), fighter, kAimedPoint);
  start->w = one;
  rex::GuestLocal<Vec4> aim;
  FxComputeAimDirection(aim.address(), start.address(), fighter, qvr1::fx::FxImageFloat(kAimedLimitAddress));
  // Rescales in place: aim keeps its direction and its length becomes the speed.
  VecSetLengthTo(aim.address(), aim.address(), qvr1::fx::FxImageFloat(kAimedSpeedAddress));
  // Set after the vector calls, so w is 1.0 whatever they left in it.
  aim->w = one;
  const uint32_t work = FxSequenceStart(fighter, start.address(), aim.address(), kAimedMode, kAimedState,
                                        qvr1::fx::FxImageFloat(kAimedLifeAddress));
  // Without a sequence there is no work to hold the drawing values, so this must precede the
  // writes below.
  if (work == 0u) return kScriptContinue;
  FxSequenceWork& w = *rex::GuestPtr<FxSequenceWork>(work);
  // The drawing values live in the work that the start returns, so they can only be filled in
  // afterwards. The two colours differ in blue alone.
  w.colour_a = Vec4{one, one, qvr1::fx::FxImageFloat(kAimedBlueAddress), one};
  w.colour_b = Vec4{one, one, one, one};
  w.head_size = qvr1::fx::FxImageFloat(kAimedHeadSizeAddress);
  w.ribbon_width = qvr1::fx::FxImageFloat(kAimedRibbonWidthAddress);
  w.width_factor = qvr1::fx::FxImageFloat(kAimedWidthFactorAddress);
  w.alpha_factor = qvr1::fx::FxImageFloat(kAimedAlphaFactorAddress);
  return kScriptContinue;
}

uint32_t FxCmdShotStart(uint32_t /*work*/, uint32_t thread) {
  // Word 7 is the fighter slot, words 6-4 the start, words 3-1 the target point, and word 0 a
  // float passed on unchanged.
  const uint32_t fighter = FxScriptFighter(CommandWord(thread, 7), "shot");
  if (fighter == 0u) return kScriptContinue;
  const float one = qvr1::core::ImageOne();
  rex::GuestLocal<Vec4> start;
  *start = Vec4{CommandFloat(thread, 6), CommandFloat(thread, 5), CommandFloat(thread, 4), one};
  rex::GuestLocal<Vec4> direction;
  *direction = Vec4{CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), one};
  // Turns the target point into an offset from the start: start (1, 2, 3) and target (4, 6, 3)
  // give (3, 4, 0). The length, 5 here, is not normalized.
  VecSubTo(direction.address(), direction.address(), start.address());
  direction->w = one;
  FxHomingShotStart(fighter, start.address(), direction.address(), CommandFloat(thread, 0));
  return kScriptContinue;
}

uint32_t FxCmdShotHomeAll(uint32_t /*work*/, uint32_t /*thread*/) {
  FxHomingShotReleaseAll();
  return kScriptContinue;
}

uint32_t FxCmdShotKillAll(uint32_t /*work*/, uint32_t /*thread*/) {
  FxHomingShotKillAll();
  return kScriptContinue;
}

REX_FUNC_AT(FxCmdAimedSequence, 0x8210A6C0);
REX_FUNC_AT(FxCmdShotStart, 0x8210A7C0);
REX_FUNC_AT(FxCmdShotHomeAll, 0x8210A860);
REX_FUNC_AT(FxCmdShotKillAll, 0x8210A888);
