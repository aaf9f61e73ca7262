/*
 * Keeps the per-fighter bookkeeping around hits: a gate for the hit camera, a ring of recent
 * reaction sets and a running hit count. The camera calls share one gate value, so whichever
 * passes first shuts the other out. FighterRaiseBaseCountEvent builds the count up hit by hit, and
 * FighterSettleHitCount later clears it, announces the end and may empty the ring. BattleEndFocus
 * works on the battle's focus state instead and restores motion speeds.
 */
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/fighter_core/angle_window.h"

#include <algorithm>

#include "game/battle/battle_by_value.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The labels of the hit count's score moves.
constexpr uint32_t kHitTakenLabelAddress = 0x82024030;
constexpr uint32_t kHitGivenLabelAddress = 0x8202402C;
// Events of the hit count, and its caps: the energy gain stops growing at 10
// hits, the opponent scores up to 20.
constexpr int32_t kEventHitCount = 18;
constexpr int32_t kEventHitCountSettled = 19;
constexpr int32_t kHitCountEnergyCap = 10;
// The opponent's energy gain: the image's step per hit and its base.
constexpr uint32_t kHitCountGainStep = 0x8201CA40;
constexpr uint32_t kHitCountGainBase = 0x8201B19C;
// The fighter's camera task and its commands when the hit camera closes, plainly and marked; the marked close's sound.
constexpr int32_t kHitCameraMode = 13;
constexpr uint32_t kHitCameraClose = 2;
constexpr uint32_t kHitCameraCloseMarked = 3;
constexpr int32_t kHitCameraMarkSound = 53;
constexpr int32_t kHitCountScoreCap = 20;
constexpr int32_t kHitTakenPoints = -20;
constexpr int32_t kHitGivenPoints = 30;
// The battle kinds that refill the meter: both fighters in 4 and 5, player 1 in 6 and 7.
constexpr uint8_t kRefillBothFirst = 4;
constexpr uint8_t kRefillBothLast = 5;
constexpr uint8_t kRefillSecondFirst = 6;
constexpr uint8_t kRefillSecondLast = 7;
// Must stay a power of two, because ring indexes wrap by masking with the size minus 1.
constexpr int32_t kReactionRingSize = 32;

FighterWork& HelperFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
// The fighter's opponent address has to be set before this is used; it is followed without a test.
FighterWork& HelperOpponent(const FighterWork& f) { return *rex::GuestPtr<FighterWork>(f.opponent); }

// Closes the camera gate; false when it was closed already.
bool HitCameraGateTake(FighterWork& f) {
  // Exactly 0.0 still counts as open; only a negative value is closed.
  if (f.hit_camera_cooldown < 0.0f) return false;
  f.hit_camera_cooldown = rex::Load<float>(kMotionStartFrameAddress);
  return true;
}

// The fighter's camera task takes `command` with the fighter's camera argument.
void HitCameraRequest(const FighterWork& f, uint32_t command) {
  FighterCameraRequest(kHitCameraMode, static_cast<uint32_t>(int32_t{f.player_index}),
                       static_cast<uint32_t>(int32_t{f.camera_arg}), command, 0u);
}

// The focus flag and the stopped clock are cleared together, so the end of focus also lets the
// clock run again.
void FocusEnd(BattleWork& work) {
  work.focus_flag = 0;
  work.clock_stopped = 0;
}

}  // namespace

void FighterCameraCheck(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  // The mark is cleared before the gate is tried, so it ends even when no camera request follows.
  f.hit_camera_mark = 0;
  if (!HitCameraGateTake(f)) return;
  HitCameraRequest(f, kHitCameraClose);
  SoundCommandStopCue(rex::GuestAddressOf(&f.camera_cue));
}

void FighterCameraCheckMark(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  // Here the gate comes first: a closed gate leaves the mark and the one-frame rate untouched.
  if (!HitCameraGateTake(f)) return;
  f.hit_camera_mark = 1;
  f.motion_speed_once = 1.0f;
  HitCameraRequest(f, kHitCameraCloseMarked);
  FighterPlaySound(0, kHitCameraMarkSound);
}

void BattleEndFocus(uint32_t fighter) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->focus_flag == 0) return;
  if (fighter == 0) {
    FocusEnd(*work);
    for (FighterWork& f : work->fighters) f.motion_speed = 1.0f;
    return;
  }
  FighterWork& opponent = HelperOpponent(HelperFighter(fighter));
  // Focus belongs to one player, so a call for a fighter whose opponent is not that player changes
  // nothing.
  if (opponent.player_index != static_cast<int8_t>(work->focus_player)) return;
  FocusEnd(*work);
  opponent.motion_speed = 1.0f;
}

int32_t FighterKind1Open(uint32_t fighter) {
  const FighterWork& f = HelperFighter(fighter);
  // The open count is read as a signed byte, so values from 0x80 up count as none open.
  return f.kind1_marked > 0 && static_cast<int8_t>(f.motion.kind1_count) <= 0 ? 1 : 0;
}

int32_t FighterNoteReactionSet(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  // Masking wraps both ways: 32 becomes 0 and -1 becomes 31.
  const auto ring_index = [](int32_t i) { return static_cast<int8_t>(i & (kReactionRingSize - 1)); };
  const int8_t write = ring_index(f.reaction_ring_write);
  int32_t found = 0;
  // Runs from the oldest entry up to, but not including, the write slot; equal indexes mean an
  // empty ring. The search comes before the store, so the current set cannot match itself.
  for (int8_t i = ring_index(f.reaction_ring_read); i != write; i = ring_index(i + 1)) {
    if (f.reaction_ring[i] == f.hit_reactions) {
      found = 1;
      break;
    }
  }
  const int8_t next = ring_index(write + 1);
  // One slot stays free so that a full ring differs from an empty one. With read 0 and write 31
  // the next index is 0, so read moves to 1 and the oldest set is dropped.
  if (next == ring_index(f.reaction_ring_read)) f.reaction_ring_read = ring_index(f.reaction_ring_read + 1);
  // The set is stored even when it was found, so the ring may hold duplicates.
  f.reaction_ring[write] = uint32_t{f.hit_reactions};
  f.reaction_ring_write = next;
  return found;
}

void FighterClearFlagPair(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  // Equal indexes are enough to empty the ring; the old entries stay in memory but are no longer
  // searched.
  f.reaction_ring_read = 0;
  f.reaction_ring_write = 0;
}

void FighterRaiseBaseCountEvent(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  FighterWork& opponent = HelperOpponent(f);
  const int32_t n = f.event_count_a + 1;
  f.event_count_a = n;
  BattleRaiseEvent(
      kEventHitCount,
      ByValueWords(static_cast<uint32_t>(int32_t{opponent.player_index}), static_cast<uint32_t>(n + f.event_count_b)),
      0);
  // At 12 hits n is 12 and m is 10: the fighter loses 240 points and the opponent gains 300. At 21
  // hits the fighter loses 420 and the opponent gets no score, but still the energy gain.
  const int32_t m = std::min(n, kHitCountEnergyCap);
  const float gain =
      qvr1::gf::Fma(static_cast<float>(m), rex::Load<float>(kHitCountGainStep), rex::Load<float>(kHitCountGainBase));
  // A negative amount spent is energy gained.
  FighterSpendEnergy(rex::GuestAddressOf(&opponent), -gain, 0);
  FighterAddScore(fighter, kHitTakenPoints * n, kHitTakenLabelAddress);
  if (n <= kHitCountScoreCap) {
    FighterAddScore(rex::GuestAddressOf(&opponent), kHitGivenPoints * m, kHitGivenLabelAddress);
  }
}

void FighterSettleHitCount(uint32_t fighter) {
  FighterWork& f = HelperFighter(fighter);
  // Without a count there is no event and no new timer, but the facing test and the refill below
  // still run.
  if (f.event_count_a + f.event_count_b > 0) {
    f.event_count_a = 0;
    f.event_count_b = 0;
    // This is the damage total that FighterApplyHit adds up and reports with each hit, so the next
    // series starts from 0.
    f.react_aux = 0;
    f.after_timer = rex::Load<float>(kHitSettleTimeAddress);
    BattleRaiseEvent(kEventHitCountSettled,
                     ByValueWords(static_cast<uint32_t>(int32_t{HelperOpponent(f).player_index})), 0);
  }
  if (ValueWithinWindow(f.facing_delta, rex::Load<float>(kWindowCentreAddress)) == 0) {
    f.reaction_ring_read = 0;
    f.reaction_ring_write = 0;
  }
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const uint8_t kind = work->params.battle_kind;
  // Kinds 4 and 5 refill whichever fighter is settled; 6 and 7 only the one with player index 1.
  const bool refill = (kind >= kRefillBothFirst && kind <= kRefillBothLast) ||
                      (kind >= kRefillSecondFirst && kind <= kRefillSecondLast && f.player_index == 1);
  if (refill) f.health = float{f.max_health};
}

REX_FUNC(FighterCameraCheck);
REX_FUNC(FighterCameraCheckMark);
REX_FUNC(BattleEndFocus);
REX_FUNC(FighterKind1Open);
REX_FUNC(FighterNoteReactionSet);
REX_FUNC(FighterClearFlagPair);
REX_FUNC(FighterRaiseBaseCountEvent);
REX_FUNC(FighterSettleHitCount);
