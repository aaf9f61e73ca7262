/*
 * Walks the linked list of battle slots in three passes, against the floor, against each other and
 * against a fighter, and reports each contact to the slot's callback. A non-zero answer sets the
 * done flag, and later tests in all three passes skip that slot. For a contact with a fighter the
 * answer also picks the reaction: FighterResolveHit applies the damage and returns a state, which
 * SlotHitReaction enters or turns into a launch or a knock-back flight. FighterResolveHit does not
 * enter the state itself, so its caller has to.
 */
#include "game/battle/fighter/contacts/slot_contacts.h"

#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter/states/fighter_launch.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

enum SlotCode : int32_t {
  kSlotReached = 0,
  kSlotEqual = 1,
  kSlotOtherWeaker = 2,
  kSlotOtherStronger = 3,
  kSlotBelow = 4
};
// The answers that change the fighter's state; another non-zero answer just finishes the slot.
enum SlotAnswer : int32_t { kSlotHit = 2, kSlotSpecialA = 3, kSlotSpecialB = 5 };
constexpr int32_t kSlotNoContactRule = 4;
constexpr int32_t kSlotLaunchState = 18;
constexpr int32_t kSlotKnockState = 14;
constexpr int32_t kSlotSpecialStateA = 26;
constexpr int32_t kSlotSpecialStateB = 27;
constexpr int32_t kVoiceLaunch = 102;
constexpr int32_t kVoiceLight = 400;
constexpr int32_t kVoiceHit = 107;
constexpr float kSlotFloorMargin = 1.0f;

// The hit reaction's sounds and damage flags.
constexpr int32_t kReactSoundPush = 27;
constexpr int32_t kReactSoundKnock = 28;
constexpr int32_t kReactSoundLaunch = 29;
constexpr int32_t kReactSoundWeak = 6;
constexpr int32_t kReactHitFlags = 0x30;
constexpr int32_t kReactWeakFlags = 0x34;
constexpr uint16_t kReactRaiseFlag = 0x40;
constexpr int32_t kSkillKindLightNoDamage = 23;
constexpr int32_t kSkillKindLightImmune = 24;
constexpr uint8_t kFighterKnockedOut = 0xFF;

BattleSlot& SlotAt(uint32_t slot) { return *rex::GuestPtr<BattleSlot>(slot); }
FighterWork& SlotFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
bool SlotDone(const BattleSlot& s) { return (s.flags & kBattleSlotDone) != 0u; }

// Calls the slot's callback with `code`; a non-zero answer marks it done.
int32_t SlotTell(BattleSlot& s, int32_t code) {
  // The callback is not checked here, so callers test it for 0 first.
  const auto answer = rex::GuestCall<int32_t>(s.callback, uint32_t{s.owner}, code);
  if (answer != 0) s.flags = s.flags | kBattleSlotDone;
  return answer;
}

// The code a slot of `own` strength is told about a slot of `other` strength.
int32_t StrengthCode(int16_t own, int16_t other) {
  if (own == other) return kSlotEqual;
  // Own strength 5 against 3 gives code 2, and the reverse gives 3.
  return other < own ? kSlotOtherWeaker : kSlotOtherStronger;
}

// Answer 2: the reaction state of the hit, a launch close by or a knock-back flight farther away.
void SlotHitReaction(uint32_t fighter, const BattleSlot& s) {
  FighterWork& f = SlotFighter(fighter);
  int32_t state = FighterResolveHit(fighter, int32_t{s.hit_level}, int32_t{s.strength});
  if (state < 0) return;
  FighterCameraCheck(fighter);
  // FighterResolveHit does not write react_a, react_b or react_c when it returns 18, so the values
  // each outcome needs are filled in here. At exactly the launch distance the fighter is still
  // launched.
  if (state == kSlotLaunchState) {
    if (!(FighterDistance() > ImageFloat(fc::kSlotLaunchDistance))) {
      f.react_e = 0;
      f.react_d = ImageFloat(fc::kSlotLaunchSpeed);
      FighterEnterLaunch(fighter, kLaunchBySlot);
      FighterPlayVoice(fighter, kVoiceLaunch);
      return;
    }
    state = kSlotKnockState;
    f.react_c = 0;
    f.react_b = ImageFloat(fc::kSlotKnockHorizontal);
    f.react_a = ImageFloat(fc::kSlotKnockVertical);
    f.state_action_played = 0;
  }
  FighterStateEntryCall(fighter, state);
  FighterPlayVoice(fighter, state == 1 || state == 23 ? kVoiceLight : kVoiceHit);
}

// The hit flying fighters answer: a knock-back flight at the default speeds.
int32_t ReactFlying(FighterWork& f, uint32_t fighter, int32_t half) {
  // The old value has to be saved in react_c before the next line clears it.
  f.react_c = static_cast<int16_t>(static_cast<int8_t>(f.state_action_played));
  f.state_action_played = 0;
  f.react_b = ImageFloat(fc::kSlotKnockHorizontal);
  f.react_a = 1.0f;
  FighterApplyHit(fighter, half, kReactHitFlags);
  return kSlotKnockState;
}

void ReactSound(int32_t sound) { FighterPlaySound(0u, sound); }

}  // namespace

uint32_t BattleSlotListFirst() { return gBattleSlotList->head; }

void BattleSlotGroundCheck() {
  for (uint32_t at = BattleSlotListFirst(); at != 0u; at = SlotAt(at).next) {
    BattleSlot& s = SlotAt(at);
    if (SlotDone(s) || s.callback == 0u) continue;
    const float floor = CallSceneModule<kModuleEffectStageFighterUpdateC>(float{s.position.x}, float{s.position.z});
    // With the floor at 10, a slot counts as below at any height under 11. It is told again on
    // each pass until it answers non-zero.
    if (float{s.position.y} < floor + kSlotFloorMargin) SlotTell(s, kSlotBelow);
  }
}

void BattleSlotPairContacts() {
  for (uint32_t a_at = BattleSlotListFirst(); a_at != 0u; a_at = SlotAt(a_at).next) {
    BattleSlot& a = SlotAt(a_at);
    // Starting after a visits each pair once.
    for (uint32_t b_at = a.next; b_at != 0u; b_at = SlotAt(b_at).next) {
      BattleSlot& b = SlotAt(b_at);
      // The done flag of a is tested again for each b, because the previous pair may have set it.
      if (SlotDone(a) || SlotDone(b) || a.target == b.target) continue;
      const float reach = float{a.radius} + float{b.radius};
      // Squares are compared, which saves a root. Radii 3 and 2 overlap below a squared distance
      // of 25, but not at 25 itself.
      if (!(reach * reach > VecDistanceSq(rex::GuestAddressOf(&a.position), rex::GuestAddressOf(&b.position)))) {
        continue;
      }
      if (a.callback != 0u) SlotTell(a, StrengthCode(a.strength, b.strength));
      // b is told even when a was just marked done, so both sides of one contact get their result.
      if (b.callback != 0u) SlotTell(b, StrengthCode(b.strength, a.strength));
    }
  }
}

void FighterSlotContacts(uint32_t fighter) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->fighters_engaged == 0 || work->round_phase == kSlotNoContactRule) return;
  FighterWork& f = SlotFighter(fighter);
  const uint32_t body = rex::GuestAddressOf(&f.ref_points[1]);
  for (uint32_t at = BattleSlotListFirst(); at != 0u; at = SlotAt(at).next) {
    BattleSlot& s = SlotAt(at);
    if (SlotDone(s) || s.target != f.player_index || s.callback == 0u) continue;
    const float reach = float{s.radius} + ImageFloat(fc::kSlotReach);
    // Here an exact touch counts as a reach, unlike between two slots.
    if (reach * reach < VecDistanceSq(body, rex::GuestAddressOf(&s.position))) continue;
    BattleEndFocus(0u);
    // The contact point and direction are stored before the callback runs, so they are set
    // whatever it answers.
    VecLerp(rex::GuestAddressOf(&f.camera_point), body, rex::GuestAddressOf(&s.position),
            ImageFloat(fc::kSlotContactShare));
    VecSubTo(rex::GuestAddressOf(&f.slot_contact_dir), rex::GuestAddressOf(&s.position),
             rex::GuestAddressOf(&s.previous));
    // An answer of 0 leaves the slot live and enters no state for the fighter.
    const int32_t answer = SlotTell(s, kSlotReached);
    if (answer == kSlotHit) {
      SlotHitReaction(fighter, s);
    } else if (answer == kSlotSpecialA) {
      FighterStateEntryCall(fighter, kSlotSpecialStateA);
    } else if (answer == kSlotSpecialB) {
      FighterStateEntryCall(fighter, kSlotSpecialStateB);
    }
  }
}

int32_t FighterResolveHit(uint32_t fighter, int32_t level, int32_t amount) {
  FighterWork& f = SlotFighter(fighter);
  // Both skills work only against levels up to 1. The immune one is tested first and ends the hit;
  // the other lets the reaction happen with an amount of 0.
  if (level <= 1) {
    if (f.skill_kind_count[kSkillKindLightImmune] > 0) return -1;
    if (f.skill_kind_count[kSkillKindLightNoDamage] > 0) amount = 0;
  }
  // An amount of 7 halves to 3. This follows the skill check so that an amount set to 0 stays 0
  // here too.
  const int32_t half = amount >> 1;
  bool weakened = false;
  switch (f.action_state) {
    case 17:
    case 19:
    case 24:
    case 29:
    case 30:
    case 31:
      return -1;
    case 15:
    case 18:
      return ReactFlying(f, fighter, half);
    case 16:
      if (f.glow_points[0] != 0) return ReactFlying(f, fighter, half);
      f.launch_velocity = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      FighterApplyHit(fighter, half, kReactHitFlags);
      return 15;
    case 14:
      f.state_action_played = 0;
      ReactSound(kReactSoundLaunch);
      // A hit during a knock-back flight deals half, and level 3 or more turns the flight into
      // state 18.
      if (level >= 3) {
        FighterApplyHit(fighter, half, kReactHitFlags);
        return 18;
      }
      f.react_b = ImageFloat(fc::kSlotKnockHorizontal);
      f.react_a = 1.0f;
      FighterApplyHit(fighter, half, kReactHitFlags);
      return kSlotKnockState;
    case 1:
    case 23:
      // States 1 and 23 soften the hit by one level. Level 2 with amount 40 becomes level 1 and
      // applies 20; level 1 becomes 0 and applies nothing; level 3 becomes 2 and still applies the
      // full amount.
      if (level > 0) {
        level -= 1;
        weakened = true;
      }
      break;
    case 13:
      // A level 2 hit in state 13 becomes level 3 and so returns 18.
      if (level < 3) level += 1;
      break;
    default:
      // The flag raises only levels below 2, so it cannot lead to state 18 by itself.
      if ((f.motion.flags & kReactRaiseFlag) != 0u && level < 2) level += 1;
      break;
  }
  switch (level) {
    case 1:
      if (weakened) {
        FighterApplyHit(fighter, half, kReactWeakFlags);
      } else {
        FighterApplyHit(fighter, amount, kReactHitFlags);
      }
      // This is read after the hit is applied, so that a knock-out by this hit gives a flight
      // instead of a push.
      if (f.round_state == kFighterKnockedOut) {
        f.react_c = 0;
        f.react_b = ImageFloat(fc::kSlotKnockHorizontal);
        f.react_a = ImageFloat(fc::kSlotReactKnockOutRise);
        f.state_action_played = 0;
        ReactSound(kReactSoundKnock);
        return kSlotKnockState;
      }
      if (ValueWithinWindow(uint32_t{f.facing_delta}, ImageFloat(fc::kSlotReactFacingWindow)) == 1) {
        f.state_action_played = 1;
        f.react_param = 14;
      } else {
        f.state_action_played = 0;
        f.react_param = 8;
      }
      f.react_duration = ImageFloat(fc::kSlotReactPushDuration);
      ReactSound(kReactSoundPush);
      return 22;
    case 2:
      f.react_c = 0;
      f.react_b = ImageFloat(fc::kSlotKnockHorizontal);
      f.react_a = ImageFloat(fc::kSlotKnockVertical);
      f.state_action_played = 0;
      FighterApplyHit(fighter, amount, kReactHitFlags);
      ReactSound(kReactSoundKnock);
      return kSlotKnockState;
    case 3:
      f.state_action_played = 0;
      FighterApplyHit(fighter, amount, kReactHitFlags);
      ReactSound(kReactSoundLaunch);
      return 18;
    default:
      // Level 0 ends here without FighterApplyHit, so the amount is dropped.
      f.react_param = 0;
      f.react_duration = ImageFloat(fc::kSlotReactWeakDuration);
      ReactSound(kReactSoundWeak);
      return 23;
  }
}

REX_FUNC(BattleSlotListFirst);
REX_FUNC(BattleSlotGroundCheck);
REX_FUNC(BattleSlotPairContacts);
REX_FUNC(FighterSlotContacts);
REX_FUNC(FighterResolveHit);
