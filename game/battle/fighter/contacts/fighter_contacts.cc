/*
 * Turns a touch between the two fighters' attach points into a camera cut or a full clash, and
 * scores a button-press contest between them. FighterClashStep is called for one fighter but puts
 * both into the clash state, and it then skips a fighter that is in that state.
 * FighterComparePressCounts adds to both press counts, weighs them together with the press biases,
 * and gives its result both as a return value and in press_deficit.
 */
#include "game/battle/fighter/contacts/fighter_contacts.h"

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_questions.h"
#include "game/battle/command/pad_sampling.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/fighter/motion/fighter_action_services.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr uint8_t kClashState = 24;
constexpr int32_t kClashCameraCut = 10;
constexpr int32_t kClashCutSound = 6;
constexpr int32_t kClashSound = 51;
constexpr int32_t kTouchOther = 1;
constexpr int32_t kTouchKind4 = 2;
constexpr uint32_t kClashDrawFlag = 0x1;
constexpr int32_t kPressBiasZone = 50;
constexpr int32_t kPressCountZone = 10;
// The clash's spark burst.
constexpr int32_t kClashSparks = 32;

FighterWork& ClashFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
uint32_t VecAt(const Vec4& v) { return rex::GuestAddressOf(&v); }

// Moves `v` by -m and lifts it by `lift`.
void Recentre(Vec4& v, const Vec4& m, float lift) {
  v.x = float{v.x} - float{m.x};
  v.y = (float{v.y} - float{m.y}) + lift;
  v.z = float{v.z} - float{m.z};
}

// The camera cut toward the touch, with its sound.
void ClashCameraCut(FighterWork& f, const FighterWork& o) {
  rex::GuestLocal<Vec4> d;
  VecSubTo(d.address(), VecAt(f.ref_points[0]), VecAt(o.ref_points[0]));
  VecNormalize(d.address());
  FighterCameraRequest(kClashCameraCut, VecAt(f.camera_point), d.address(), 0u, 0u);
  FighterPlaySound(0u, kClashCutSound);
}

// Both fighters and the camera re-centred on the clash, both in state 24, with the clash's effects.
void ClashSetUp(BattleWork& work, uint32_t fighter, FighterWork& f, FighterWork& o) {
  work.clock_stopped = 1;
  gEffectWork->flags = gEffectWork->flags & ~kClashDrawFlag;
  work.flash_level = ImageFloat(fc::kClashEffectLevel);
  work.flash_decay = ImageFloat(fc::kClashEffectFade);
  rex::GuestLocal<Vec4> m;
  // The centre is taken before anything moves, because every shift below uses it. Subtracting it
  // brings the clash to x and z of 0: with the centre at x 30, fighters at 20 and 40 end at -10
  // and 10.
  VecLerp(m.address(), VecAt(f.position), VecAt(o.position), ImageFloat(fc::kClashCentreShare));
  const float h = CallSceneModule<float>(kModuleEffectStageFighterUpdateB, float{m->x}, float{m->z});
  const float lift = h + ImageFloat(fc::kClashLift);
  if (work.active_camera != 0u) {
    Vec4* camera = rex::GuestPtr<Vec4>(work.active_camera);
    // Both camera vectors get the same shift as the fighters, which keeps their offsets to the
    // fighters.
    Recentre(camera[0], *m, lift);
    Recentre(camera[1], *m, lift);
  }
  Recentre(f.position, *m, lift);
  Recentre(o.position, *m, lift);
  FighterStateEntryCall(fighter, int32_t{kClashState});
  FighterStateEntryCall(uint32_t{f.opponent}, int32_t{kClashState});
  BattleFxStart(1, 0, 0, 0);
  rex::GuestLocal<Vec4[4]> block;
  Vec4& at = *rex::GuestPtr<Vec4>(block.address());
  at = f.camera_point;
  Recentre(at, *m, lift);
  for (uint32_t k = 0; k < 11; ++k) {
    const uint32_t constant = fc::kClashDrawFloats[k];
    // Eleven floats follow the point, at offsets 16 to 56. A zero table entry means the value 0
    // itself, not an image constant to look up.
    rex::Store<float>(block.address() + 16u + 4u * k, constant == 0u ? 0.0f : ImageFloat(constant));
  }
  FighterStartMatrixDraw(block.address());
  FighterClashSparks(at, kClashSparks);
  BattleFxStart(0, ByValueHalves(0, 1, 2, 2), ByValueHalves(0, 0, 0, 0), 0);
  FighterPlaySound(0u, kClashSound);
}

// -1, 0 or 1 for a difference below -zone, within it, or above it.
int32_t PressSide(int32_t difference, int32_t zone) {
  // The edges of the zone count as level: with a zone of 50, a difference of 50 gives 0 and 51
  // gives 1.
  if (difference > zone) return 1;
  return difference < -zone ? -1 : 0;
}

void PressAdd(uint32_t fighter) {
  FighterWork& f = ClashFighter(fighter);
  const int16_t port = f.command.pad_slot;
  const int32_t n = port < 0 ? ComPressChance(fighter) : PadCountPressedButtons(port);
  f.press_count = static_cast<int16_t>(int32_t{f.press_count} + n);
}

}  // namespace

void FighterClashStep(uint32_t fighter) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const auto rule = static_cast<int8_t>(work->round_phase);
  FighterWork& f = ClashFighter(fighter);
  // This comes before the contact check because that check closes the points that touch, and a
  // fighter already in the clash must not use them up.
  if ((rule != 2 && rule != 3) || f.action_state == kClashState) return;
  int32_t touch = FighterCheckKind4Contacts(fighter);
  // Phase 3 allows no clash, so a kind-4 touch there gives just the camera cut.
  if (touch == kTouchKind4 && rule == 3) touch = kTouchOther;
  FighterWork& o = ClashFighter(f.opponent);
  if (touch == kTouchOther) {
    ClashCameraCut(f, o);
  } else if (touch == kTouchKind4) {
    ClashSetUp(*work, fighter, f, o);
  }
}

int32_t FighterComparePressCounts() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  FighterWork& f0 = work->fighters[0];
  FighterWork& f1 = work->fighters[1];
  // Every call adds to both running totals before it compares them, so an extra call changes the
  // contest.
  PressAdd(rex::GuestAddressOf(&f0));
  PressAdd(rex::GuestAddressOf(&f1));
  // Bias and count have one vote each, so n runs from -2 to 2. Biases 0 and 60 give -1 and counts
  // 5 and 20 give -1: fighter 0 gets a deficit of -2 and the result is 1. Opposing votes cancel
  // and lead to the random choice below.
  const int32_t n = PressSide(int32_t{f0.press_bias} - int32_t{f1.press_bias}, kPressBiasZone) +
                    PressSide(int32_t{f0.press_count} - int32_t{f1.press_count}, kPressCountZone);
  if (n < 0) {
    f0.press_deficit = static_cast<int16_t>(n);
    f1.press_deficit = 0;
    return 1;
  }
  if (n > 0) {
    // The sign is flipped so that a deficit is zero or negative for either fighter.
    f1.press_deficit = static_cast<int16_t>(-n);
    f0.press_deficit = 0;
    return 0;
  }
  const bool even = (sdk::crt::rand() & 1) == 0;
  f0.press_deficit = static_cast<int16_t>(even ? -1 : 0);
  f1.press_deficit = static_cast<int16_t>(even ? 0 : -1);
  return even ? 1 : 0;
}

REX_FUNC(FighterClashStep);
REX_FUNC(FighterComparePressCounts);
