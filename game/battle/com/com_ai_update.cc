/*
 * Keeps one fighter's ComAiRecord current from its action state, step by step, so that both think
 * steps can read it. ComAiUpdate first decays the level and drops stale plans, then adjusts hold,
 * gauge and level, and last counts habits and records attacks. The two records signal each other:
 * new_attack and level_rise are raised by the attacker's update and read by the other fighter's,
 * which clears level_rise once used. Resets of last_attack must come before ComAiRecordAttack,
 * which compares against it.
 */
#include "game/battle/com/com_ai_update.h"

#include <algorithm>

#include "game/battle/com/com_ai_view.h"
#include "game/battle/com/constants.h"
#include "game/core/math/guest_float.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kComAiGameModeRise = 5;

// State 13 is left out, so starting an attack does not wipe the plan and hold.
bool ComAiStateChangeClears(int32_t state) { return state == 12 || (state >= 14 && state <= 32); }

// Sets the record's level entry to its current level's and keeps the gauge at least at its base.
void ComAiTakeLevel(ComAiRecord& r) {
  r.level_entry = ComAiLevelEntryAt(r, r.level);
  const ComAiLevelEntry* level = ComAiLevelOf(r);
  if (level != nullptr && r.gauge < level->gauge_base) r.gauge = level->gauge_base;
}

// Drops one level per expiry and rearms only while still above the base. Level 5 over base 3 falls
// to 4, waits another kLevelDecayTime, falls to 3 and stops with the timer at 0.
void ComAiDecayLevel(ComAiRecord& r, float step) {
  if (!(float{r.level_timer} > 0.0f)) return;
  r.level_timer = float{r.level_timer} - step;
  if (float{r.level_timer} > 0.0f) return;
  r.level_timer = 0.0f;
  if (r.level > static_cast<int8_t>(r.base_level)) --r.level;
  if (r.level > static_cast<int8_t>(r.base_level)) r.level_timer = qvr1::com::kLevelDecayTime;
  ComAiTakeLevel(r);
}

// Whether the opponent gives the fighter holding a jump-in an opening.
bool ComAiOpening(const ComAiView& v) {
  const int32_t o_state = ComAiState(v.o);
  const ComAiNode* attack = ComAiAttackOf(v.o);
  // With a reach of 80, the attack counts as an opening only beyond a distance of 100.
  if (attack != nullptr && (attack->flags & kComAiNodeLow) == 0 &&
      v.d > static_cast<float>(int32_t{int16_t{attack->reach}} + 20)) {
    return true;
  }
  if (o_state >= 7 && o_state <= 9) return true;
  return o_state == 5 && v.d < qvr1::com::kState5Distance;
}

void ComAiAdjustGauge(ComAiRecord& r, const FighterWork& f, const ComAiLevelEntry& level, int32_t state) {
  const int32_t g = r.gauge;
  const int32_t a = (g - 15) / 5;
  // a * (a + 1) is never negative for whole numbers, so c is at least 12 and the division below
  // cannot hit 0.
  const int32_t c = a * (a + 1) / 2 + 12;
  const int32_t q = std::min<int32_t>(int32_t{f.press_bias} / c, 20);
  // Gauge 40 gives a 5 and c 27; a press_bias of 135 gives q 5, and a gauge_step of 10 makes t
  // 190. State 32 then raises the gauge to 49, other states lower it to 36. Below 80 the fixed
  // steps of 4 and 2 apply, the same as at t 80.
  const int32_t t = (24 - q) * level.gauge_step;
  if (state == 32) {
    r.gauge = static_cast<int16_t>(t < 80 ? g + 4 : g + t / 20);
  } else {
    int32_t next = t < 80 ? g - 2 : g - t / 40;
    next = std::max(next, 30);
    next = std::max<int32_t>(next, level.gauge_base);
    r.gauge = static_cast<int16_t>(next);
  }
  r.gauge_asked = 0;
}

// An episode opens during the hit cool-down once the state has outlasted it by kMargin. A fresh
// state 13 then scores up, but only after the cool-down has gone below 0; anything else scores
// down. The tests stop the count at 5 and -5.
void ComAiCountEpisodes(ComAiRecord& r, const FighterWork& f, int32_t state) {
  const float lead = ComAiStateLead(f);
  if (r.episode_flag == 0) {
    if (float{f.hit_camera_cooldown} > 0.0f && !(lead < qvr1::com::kMargin)) r.episode_flag = 1;
    return;
  }
  if (lead < qvr1::com::kEpisodeLimit && state == 13) {
    if (!(float{f.hit_camera_cooldown} < 0.0f)) return;
    if (!(r.episode_count > 4)) r.episode_count = static_cast<int16_t>(r.episode_count + 1);
  } else if (!(r.episode_count < -4)) {
    r.episode_count = static_cast<int16_t>(r.episode_count - 1);
  }
  r.episode_flag = 0;
}

// jump_flag tracks one jump: 1 in state 9, 2 after reaching state 10, 3 once state 10 has lasted
// past kTimeLimit. Landing in 10 adds one and overstaying takes two, so 2 goes to 3 and then 1.
// Going from 9 straight to 13 takes one.
void ComAiCountJumps(ComAiRecord& r, const FighterWork& f, int32_t state) {
  if (r.jump_flag == 0) {
    if (state == 9) r.jump_flag = 1;
    return;
  }
  switch (state) {
    case 9:
      return;
    case 10:
      if (r.jump_flag < 2) {
        if (!(r.jump_count > 6)) r.jump_count = static_cast<int16_t>(r.jump_count + 1);
        r.jump_flag = 2;
      } else if (r.jump_flag == 2 && float{f.action_time} > qvr1::com::kTimeLimit) {
        r.jump_count = static_cast<int16_t>(std::max(r.jump_count - 2, 0));
        r.jump_flag = 3;
      }
      return;
    case 13:
      if (r.jump_flag < 2 && r.jump_count > 0) r.jump_count = static_cast<int16_t>(r.jump_count - 1);
      r.jump_flag = 0;
      return;
    default:
      r.jump_flag = 0;
      return;
  }
}

void ComAiDrift(ComAiRecord& r, int32_t state, float step) {
  if (state == 7 || state == 8) {
    // The last addition may pass the limit by part of a step; the next call sets the cap exactly.
    r.drift = float{r.drift} < qvr1::com::kDriftLimit ? qvr1::gf::Fma(step, qvr1::com::kDriftRate, r.drift)
                                                      : qvr1::com::kDriftCap;
  } else if (state <= 9) {
    // Stops at 1 before going to 0; states above 9 leave the drift as it is.
    r.drift = !(float{r.drift} > 1.0f) ? 0.0f : std::max(float{r.drift} - step, 1.0f);
  }
}

void ComAiRecordAttack(const ComAiView& v, ComAiRecord& r, ComAiRecord& q, int32_t state) {
  const uint32_t action = v.f.action_word;
  if (state != 13 || action == static_cast<uint32_t>(int32_t{r.last_attack})) {
    r.new_attack = 0;
    return;
  }
  r.new_attack = 1;
  const int16_t low = static_cast<int16_t>(action & 0xFFFFu);
  const int32_t tail = r.ring_tail & (kComAiRingSize - 1);
  r.ring[tail] = low;
  r.last_attack = low;
  // The slot at tail is always the next to write. When tail catches head, head moves on and the
  // oldest entry is dropped, so a full ring never looks empty.
  r.ring_tail = static_cast<int16_t>((tail + 1) % kComAiRingSize);
  if (r.ring_tail == r.ring_head)
    r.ring_head = static_cast<int16_t>(((r.ring_head & (kComAiRingSize - 1)) + 1) % kComAiRingSize);
  r.level_rise = 0;
  const ComAiNode* attack = v.f.queued_action == 0u ? nullptr : rex::GuestPtr<ComAiNode>(v.f.queued_action);
  if (attack != nullptr && (attack->flags & kComAiNodeRow5) != 0) r.level_rise = 1;
  if (q.plan == kComAiPlanDeclined) q.plan = kComAiPlanNone;
}

}  // namespace

void ComAiUpdate(uint32_t fighter) {
  const auto view = ComAiViewOf(fighter);
  if (!view) return;
  const ComAiView& v = *view;
  ComAiRecord& r = v.r;
  ComAiRecord& q = v.q;
  // Bound when the view was built, so a level change below does not alter the entry the gauge step
  // uses in this call.
  const ComAiLevelEntry& level = v.l;
  const float step = v.work.time_step;
  const int32_t state = ComAiState(v.f);
  ComAiDecayLevel(r, step);
  if (r.seen_state != state && ComAiStateChangeClears(state)) {
    r.hold = 0.0f;
    r.plan = kComAiPlanNone;
    r.delay = 0.0f;
    r.episode_flag = r.jump_flag = r.level_rise = 0;
    r.last_attack = -1;
  }
  // The opponent has just begun an attack, so a plan other than 1 and not above 2 is dropped, and
  // the cleared hold makes the next think step draw again.
  if (!(r.plan > 2) && r.plan != 1 && q.new_attack != 0) {
    r.hold = 0.0f;
    r.plan = kComAiPlanNone;
    r.last_attack = -1;
  }
  r.seen_state = static_cast<int8_t>(state);
  if (state != 13) {
    // Forgetting the attack outside state 13 lets the same action word count as new when it is
    // used again.
    r.last_attack = -1;
    r.level_rise = 0;
  }
  if (state == 9 && !(float{r.hold} < qvr1::com::kHoldFloor) && ComAiOpening(v)) {
    r.hold = static_cast<float>(ComAiRoll(5));
  }
  // In state 24 the request stays pending until the state changes.
  if (r.gauge_asked != 0 && state != 24) ComAiAdjustGauge(r, v.f, level, state);
  if (gGameState->game_mode == kComAiGameModeRise && q.level_rise != 0 &&
      float{v.o.motion_frames_left} < qvr1::com::kHoldFloor) {
    if (r.level < kComAiMaxLevel) ++r.level;
    r.level_timer = float{r.level_timer} + qvr1::com::kLevelDecayTime;
    ComAiTakeLevel(r);
    q.level_rise = 0;
  }
  if (state == 1) {
    r.guard_time = float{r.guard_time} + step;
  } else if (state != 0 && state != 23) {
    r.guard_time = 0.0f;
  }
  ComAiCountEpisodes(r, v.f, state);
  ComAiCountJumps(r, v.f, state);
  ComAiDrift(r, state, step);
  ComAiRecordAttack(v, r, q, state);
}

void ComAiFrameUpdate(uint32_t fighter) { ComAiUpdate(fighter); }

REX_FUNC(ComAiUpdate);
REX_FUNC(ComAiFrameUpdate);
