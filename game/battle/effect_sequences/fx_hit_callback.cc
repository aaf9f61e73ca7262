#include "game/battle/effect_sequences/fx_hit_callback.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/fighter_points/fighter_points.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

enum HitEvent : int32_t {
  kHitFighter = 0,
  kHitClashEqual = 1,
  kHitClashWon = 2,
  kHitClashLost = 3,
  kHitFloor = 4,
};
// Slot states the callback tells apart.
constexpr int16_t kHitSilenced = 2;  // the second shot of a double launch
constexpr int16_t kHitLingers = 3;   // lives on fading after a contact
constexpr int16_t kHitPierces = 4;   // flies on through the fighter it struck
constexpr int16_t kHitForwardA = 5;  // bursts along its own flight at a clash
constexpr int16_t kHitForwardB = 6;  // also at the floor

// The hit bursts by the slot's burst kind; any other kind is the large burst in that colour set.
struct HitBurstKind {
  uint32_t kind;
  void (*play)(uint32_t point, uint32_t direction, const FxSequenceSlot& s);
};
constexpr HitBurstKind kHitBursts[] = {
    {4,
     [](uint32_t point, uint32_t direction, const FxSequenceSlot& s) {
       FxTimelineBigB(point, direction, FxFighterOf(s.owner), qvr1::fx::FxImageFloat(qvr1::fx::kImageOne));
     }},
    {3, [](uint32_t point, uint32_t direction,
           const FxSequenceSlot& s) { FxTimelineBigC(point, direction, FxFighterOf(s.owner), s.hit_scale); }},
};

// The hit burst at `point` along `direction`.
void HitBurst(const FxSequenceSlot& s, const Vec4& point, const Vec4& direction) {
  rex::GuestLocal<Vec4> at;
  rex::GuestLocal<Vec4> axis;
  *at = point;
  *axis = direction;
  for (const HitBurstKind& k : kHitBursts) {
    if (s.hit_kind == k.kind) {
      k.play(at.address(), axis.address(), s);
      return;
    }
  }
  FxTimelineBig(at.address(), axis.address(), static_cast<int32_t>(uint32_t{s.hit_kind}), s.hit_scale);
}

// The slot's velocity, reversed unless `keep`.
Vec4 HitDirection(const FxSequenceSlot& s, bool keep) {
  Vec4 d = s.velocity;
  if (!keep) {
    d.x = -d.x;
    d.y = -d.y;
    d.z = -d.z;
  }
  return d;
}

}  // namespace

int32_t FxSequenceHitCallback(uint32_t slot, int32_t event) {
  FxSequenceSlot& s = FxSequenceSlotAt(slot);
  const int16_t state = s.state;
  if (state == kHitSilenced) {
    s.state = kFxSequenceFading;
    s.hit_radius = 0.0f;
    return 1;
  }
  switch (event) {
    case kHitFighter: {
      // The struck fighter picks its answer as at any contact (a computer's is its weighted
      // draw), though the shot does not use it.
      const uint32_t struck = FxFighterAt(FxFighterOf(s.owner)).opponent;
      FighterSelectVariant(struck);
      HitBurst(s, FxFighterAt(struck).camera_point, s.velocity);
      s.hit_radius = 0.0f;
      s.mode = 0;
      if (state != kHitPierces) s.state = state == kHitLingers ? kFxSequenceFading : kFxSequenceEnded;
      return 2;
    }
    case kHitClashEqual:
    case kHitClashLost:
      HitBurst(s, s.position, HitDirection(s, state == kHitForwardA || state == kHitForwardB));
      s.hit_radius = 0.0f;
      s.mode = state == kHitLingers ? kFxSequenceHold : int16_t{0};
      s.state = state == kHitLingers ? kFxSequenceFading : kFxSequenceEnded;
      return 1;
    case kHitClashWon: {
      const float scale = qvr1::fx::FxImageFloat(qvr1::fx::kDeflectScale);
      s.velocity.x = s.velocity.x * scale;
      s.velocity.y = s.velocity.y * scale;
      s.velocity.z = s.velocity.z * scale;
      return 0;
    }
    case kHitFloor:
      HitBurst(s, s.position, HitDirection(s, state == kHitForwardB));
      s.mode = 0;
      s.hit_radius = 0.0f;
      s.state = state == kHitLingers ? kFxSequenceFading : kFxSequenceEnded;
      return 1;
    default:
      return 1;
  }
}

REX_FUNC_AT(FxSequenceHitCallback, 0x820F8558);
