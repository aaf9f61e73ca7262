#include "game/battle/fighter/states/fighter_launch.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

// The image's constants: the facing window of the mirrored variant, the
// vertical share of a slot's direction and the smallest vertical part kept,
// the segment's margin, the height kept above the floor, the height
// tolerance, the distance band (factor and offset) and the launch velocity's length.
constexpr uint32_t kLaunchMirrorWindow = 0x8201C9BC;
constexpr uint32_t kLaunchSlotVertical = 0x820009D4;
constexpr uint32_t kLaunchSlotVerticalMin = 0x82023F7C;
constexpr uint32_t kLaunchSegmentMargin = 0x8201B790;
constexpr uint32_t kLaunchFloorGap = 0x82023F78;
constexpr uint32_t kLaunchHeightTolerance = 0x82000D74;
constexpr uint32_t kLaunchBandFactor = 0x8201B1EC;
constexpr uint32_t kLaunchBandOffset = 0x8201B6D4;
constexpr uint32_t kLaunchVelocityLength = 0x820009E4;
// The flight toward a stage contact, and the corrections of the aim before it is taken.
constexpr int32_t kStateContactFlight = 19;
constexpr int32_t kLaunchCorrections = 4;
// The launch variants and their mirrors.
constexpr uint8_t kLaunchMirror[] = {1, 0, 1, 4, 3};

FighterWork& LaunchFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
uint32_t LaunchAddressOf(const Vec4& v) { return rex::GuestAddressOf(&v); }
int16_t LaunchAngle(uint32_t word) { return static_cast<int16_t>(word & 0xFFFFu); }

// The variant of a fighter launched with its opponent in the facing window is mirrored.
void LaunchMirror(FighterWork& f) {
  const bool mirrored = ValueWithinWindow(f.facing_delta & 0xFFFFu, ImageFloat(kLaunchMirrorWindow)) == 1;
  f.state_action_played = mirrored ? 1 : 0;
  if (!mirrored) return;
  if (f.react_e >= std::size(kLaunchMirror)) {
    BattleLog().error("fighter: launch variant {} has no mirror; it stays", int32_t{f.react_e});
    return;
  }
  f.react_e = kLaunchMirror[f.react_e];
}

// The launch vector of `mode` at the launch speed: turned from the depth axis by the
// opponent's yaw and the fighter's pitch, or along the slot's direction.
void LaunchVector(const FighterWork& f, int32_t mode, Vec4& v) {
  const float speed = f.react_d;
  if (mode == kLaunchBySlot) {
    v = f.slot_contact_dir;
    v.y = float{v.y} * ImageFloat(kLaunchSlotVertical);
    VecSetLengthTo(LaunchAddressOf(v), LaunchAddressOf(v), speed);
    if (std::fabs(float{v.y}) < ImageFloat(kLaunchSlotVerticalMin)) v.y = 0.0f;
    return;
  }
  if (mode != kLaunchByState && mode != kLaunchByHit) {
    BattleLog().error("fighter: launch mode {} is unknown; launched as by its state", mode);
  }
  const FighterWork& o = LaunchFighter(f.opponent);
  const uint32_t yaw_word = mode == kLaunchByHit ? uint32_t{o.facing} : o.facing + o.facing_delta;
  const float to_radians = ImageFloat(qvr1::fighter::kAngleToRadians);
  v = {0.0f, 0.0f, speed, 1.0f};
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateY(static_cast<float>(LaunchAngle(yaw_word)) * to_radians);
  MatrixRotateX(static_cast<float>(LaunchAngle(static_cast<uint32_t>(int32_t{f.launch_pitch}))) * to_radians);
  MatrixTransformVector(LaunchAddressOf(v), LaunchAddressOf(v));
  MatrixRestoreSaved();
}

// Aims the contact point of `contact` where the fighter can reach it; false
// when the fighter can fly there as it is.
bool LaunchCorrectAim(const FighterWork& f, LaunchContact& contact) {
  Vec4& point = contact.point;
  const float floor = CallSceneModule<kModuleEffectStageFighterUpdate>(float{point.x}, float{point.z}, 0u);
  const float lowest = floor + ImageFloat(kLaunchFloorGap);
  if (float{point.y} < lowest) {
    point.y = lowest;
    return true;
  }
  const float dy = float{f.ref_points[0].y} - float{point.y};
  const Vec4& opponent = LaunchFighter(f.opponent).ref_points[0];
  rex::GuestLocal<Vec4> apart;
  VecSubTo(apart.address(), LaunchAddressOf(point), LaunchAddressOf(opponent));
  apart->y = 0.0f;
  float band = qvr1::gf::Fms(VecLength(apart.address()), ImageFloat(kLaunchBandFactor), ImageFloat(kLaunchBandOffset));
  if (band < 0.0f) band = 0.0f;
  if (!(std::fabs(dy) > band + ImageFloat(kLaunchHeightTolerance))) return false;
  point.y = float{point.y} + (dy > 0.0f ? dy - band : dy + band);
  return true;
}

}  // namespace

void FighterEnterLaunch(uint32_t fighter, int32_t mode) {
  FighterWork& f = LaunchFighter(fighter);
  const BattleWork* work = BattleWorkGet();
  LaunchMirror(f);
  rex::GuestLocal<Vec4> start;
  rex::GuestLocal<Vec4> end;
  rex::GuestLocal<Vec4> v;
  rex::GuestLocal<Vec4> d;
  rex::GuestLocal<Vec4> margin;
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  rex::GuestLocal<LaunchContact> contact;
  *contact = LaunchContact{};
  *start = f.ref_points[0];
  LaunchVector(f, mode, *v);
  VecAddTo(end.address(), start.address(), v.address());
  bool free_flight = false;
  for (int32_t k = 1; k <= kLaunchCorrections; ++k) {
    VecSubTo(d.address(), end.address(), start.address());
    VecNormalizeTo(d.address(), d.address());
    VecSetLengthTo(margin.address(), d.address(), ImageFloat(kLaunchSegmentMargin));
    VecSubTo(from.address(), start.address(), margin.address());
    VecAddTo(to.address(), end.address(), margin.address());
    const int32_t parts = CallSceneModule<kModuleEffectPartsUpdateB>(contact.address(), from.address(), to.address());
    const bool script = work != nullptr && work->script_active != 0;
    if (script || parts <= 0 || !(VecDot(LaunchAddressOf(contact->normal), d.address()) < 0.0f)) {
      free_flight = true;
      break;
    }
    if (!LaunchCorrectAim(f, *contact)) break;
    // Aimed again at the corrected point; the fourth correction is taken untested.
    VecSubTo(v.address(), LaunchAddressOf(contact->point), start.address());
    VecSetLengthTo(v.address(), v.address(), f.react_d);
    VecAddTo(end.address(), start.address(), v.address());
  }
  VecSetLengthTo(rex::GuestAddressOf(&f.launch_velocity), d.address(), ImageFloat(kLaunchVelocityLength));
  if (free_flight) {
    FighterStateEntryCall(fighter, kFighterStateLaunched);
    return;
  }
  f.launch_contact_point = contact->point;
  f.launch_contact_normal = contact->normal;
  FighterStateEntryCall(fighter, kStateContactFlight);
  if (contact->kind == kLaunchContactPart && LaunchFighter(f.opponent).launch_contact_part < 0) {
    f.launch_contact_part = static_cast<int16_t>(contact->part & 0xFFFF);
    f.launch_contact_data = contact->part_data;
  } else {
    f.launch_contact_part = -1;
    f.launch_contact_data = 0;
  }
}

REX_FUNC(FighterEnterLaunch);
