/*
 * Picks the action number a computer-steered fighter takes next, repeating the last choice while
 * its hold runs. ComAiThink applies the gate, runs ComAiThinkStep and then bends the answer by
 * facing and distance. The step gathers a ThinkSituation, scores the candidates with ThinkWeigh
 * and hands the drawn one to ThinkSecondStage. Plan, action and hold sit in the fighter's
 * ComAiRecord and carry over between calls; the opponent's record is only read here, for its
 * habits. Weighing must finish before the second stage, because it reads the previous action that
 * the second stage overwrites.
 */
#include "game/battle/com/com_ai_think.h"

#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_view.h"
#include "game/battle/com/constants.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kThinkCandidates = 6;
// Also the last index of the six-entry repeat factor tables, so a larger limit would let the count
// index past their ends.
constexpr int32_t kThinkRepeatLimit = 5;
constexpr int32_t kThinkGameModeSides = 3;
constexpr int32_t kThinkButtonRuleOff = 14;

// The situation the candidates are weighed in.
struct ThinkSituation {
  // The fields down to attack are filled before the hold is tested; those from band on are set
  // only once the hold has run out.
  int32_t phase = 0;
  bool reach_flag = false;
  bool punish = false;
  const ComAiNode* attack = nullptr;
  int32_t band = 0;
  int32_t row = 0;
  // The opponent is in action state 9 or 5.
  bool o95 = false;
  bool o14 = false;
  int32_t repeat = 0;
  bool low = false;
};

uint32_t AttackFlags(const ThinkSituation& s) { return s.attack == nullptr ? 0u : uint32_t{s.attack->flags}; }
bool AttackLowUnguarded(const ThinkSituation& s) {
  return (AttackFlags(s) & kComAiNodeLow) != 0 && (AttackFlags(s) & kComAiNodeGuarded) == 0;
}
bool AttackReaches(const ThinkSituation& s, float d) {
  return s.attack != nullptr && static_cast<float>(int16_t{s.attack->reach}) > d;
}

// How many of the opponent's recorded attacks, from head to tail, equal its
// current action word; at most 5.
int32_t ThinkRepeatCount(const ComAiRecord& q, const FighterWork& o) {
  int32_t count = 0;
  const int32_t tail = q.ring_tail & (kComAiRingSize - 1);
  // Equal head and tail mean an empty ring, which counts 0. The mask keeps a stored index inside
  // the array.
  for (int32_t i = q.ring_head & (kComAiRingSize - 1); i != tail && count < kThinkRepeatLimit;
       i = (i + 1) % kComAiRingSize) {
    if (static_cast<uint32_t>(int32_t{q.ring[i]}) == uint32_t{o.action_word}) ++count;
  }
  return count;
}

// (p times (256 + shift)) >> 8 for the opponent's drift, unless it lies within 0..15.
uint32_t ThinkDriftFactor(uint32_t p, const ComAiRecord& q, bool up) {
  const int32_t x = qvr1::gf::ToInt32Saturating(float{q.drift});
  if (x >= 0 && x <= 15) return p;
  // A drift of 30 gives half 15, so a p of 256 becomes 271 upward (candidate 1) and 241 downward
  // (candidate 5).
  const int32_t half = x >> 1;
  return ComAiApply(p, static_cast<uint32_t>(up ? 256 + half : 256 - half));
}

// Starts from the level's 8.8 factor for the situation's row and scales it rule by rule; 256 is
// neutral. It draws no random numbers and changes no record. Each product drops its fraction, so
// reordering the factors can change the result slightly.
uint32_t ThinkWeigh(const ComAiView& v, const ThinkSituation& s, int32_t i) {
  const ComAiLevelEntry& l = v.l;
  const int32_t state = ComAiState(v.f);
  const int32_t o_state = ComAiState(v.o);
  const bool o_hit = float{v.o.hit_camera_cooldown} > 0.0f;
  uint32_t p = ComAiFactor(l, s.row, i);
  switch (i) {
    case 1:
      if (v.f.skill_kind_count[kThinkButtonRuleOff] > 0) return 0u;
      // Repetition makes guarding likelier: a count of 3 picks 448, which turns 256 into 448.
      // Candidate 5 uses the falling table when punish is set, where the same count picks 160.
      if (o_state == 13 && !o_hit && !s.punish) p = ComAiApply(p, qvr1::com::kRepeatFactorA[s.repeat]);
      if (v.r.action == 9 && !s.o95) p = ComAiApply(p, l.guard_held9);
      if (state == 23 && !o_hit) p = ComAiApply(p, l.guard_own23);
      if (!s.punish && s.low && !s.o95 && !s.reach_flag && s.row == 7 && !o_hit) p = ComAiApply(p, l.guard_low);
      if (AttackLowUnguarded(s)) p >>= 4;
      if (!s.o14) p = ThinkDriftFactor(p, v.q, true);
      break;
    case 2:
      if (AttackReaches(s, v.d) && s.band == 0) p = p * s.attack->step_share / 100u;
      break;
    case 3:
      // Applies while the fighter's own reach does not cover the distance; the opponent's
      // jump_count, kept by its own update, picks the factor.
      if (v.r.action != 9 && s.o95 && !(static_cast<float>(int16_t{v.c.reach}) > v.d) && s.band <= 1) {
        p = ComAiApply(p, v.q.jump_count < 3 ? l.side_few : l.side_many);
      }
      if (AttackReaches(s, v.d)) p = p * s.attack->side_share / 100u;
      break;
    case 4: {
      const float energy = v.f.energy;
      const float most = v.f.energy_max;
      // Full energy rules this candidate out, on the same equality that ends a running action 4 in
      // ComAiThinkStep.
      if (energy == most) return 0u;
      const float scale = qvr1::com::kPercentScale;
      // With a maximum of 200 and charge_full_percent 80, energy 170 takes the charge_full factor;
      // below about 160 the low bound is tried, in band 2 only.
      if (!(energy < static_cast<float>(l.charge_full_percent) * most * scale)) {
        p = ComAiApply(p, l.charge_full);
      } else if (s.band == 2 && energy < static_cast<float>(l.charge_low_percent) * most * scale) {
        p = ComAiApply(p, l.charge_low);
      }
      if (o_state == 9) p = ComAiApply(p, l.charge_opponent9);
      break;
    }
    case 5:
      if (!s.o14) p = ThinkDriftFactor(p, v.q, false);
      if (v.r.action == 9 && !s.o95) p = ComAiApply(p, l.act_held9);
      if (s.o95 && s.band == 0 && state != 17) p = ComAiApply(p, l.act_opponent95);
      if (state != 17 && state != 30) {
        if (s.punish) {
          p = ComAiApply(p, l.act_punish);
          p = ComAiApply(p, qvr1::com::kRepeatFactorB[s.repeat]);
        } else if (AttackLowUnguarded(s) && s.band == 0) {
          p = ComAiApply(p, l.act_punish);
        }
      }
      if (s.reach_flag) p = ComAiApply(p, l.act_reach);
      if (o_hit) p = ComAiApply(p, v.q.episode_count > -2 ? l.act_hit_many : l.act_hit_few);
      // The boost comes before the zero-health test, so an opponent with no health left still gets
      // weight 0.
      if (v.q.plan == kComAiPlanGuard) p = p * 100u;
      if (ComAiFacingAway(v.o) && !ComAiFacingAway(v.f)) p = ComAiApply(p, l.act_facing);
      if (float{v.o.health} == 0.0f) p = 0u;
      if (s.band == 2) {
        const float lead = float{v.f.health} - float{v.o.health};
        const bool leading = !(lead < qvr1::com::kLeadFraction * float{v.f.max_health});
        // With a maximum health of 1000, 700 against 400 is a lead of 300, above the 200 needed,
        // so row 4 escapes the far percentage.
        if (!(leading && s.row == 4)) p = p * l.act_far_percent / 100u;
      }
      break;
    default:
      break;
  }
  return p;
}

// Sets the hold time of the pair {base, range} at `pair`; a range of 0 holds the base.
void ThinkHold(ComAiRecord& r, const uint8_t* pair) {
  const uint32_t range = pair[1];
  // The roll is a modulo, so a range of 0 must not reach it. The pair {10, 5} holds for 10 to 14.
  r.hold = static_cast<float>(pair[0] + (range == 0u ? 0u : ComAiRoll(range)));
}

// Turns the drawn candidate into an action and stores it in the record. Actions 5, 6, 7 and 8 set
// no hold, so it stays at the 0 the caller wrote and the next step draws again. Candidates 0 and 5
// give action 0 and differ only in the stored plan.
int32_t ThinkSecondStage(const ComAiView& v, const ThinkSituation& s, int32_t choice) {
  const ComAiLevelEntry& l = v.l;
  ComAiRecord& r = v.r;
  const int32_t o_state = ComAiState(v.o);
  int32_t action = 0;
  switch (choice) {
    case 1:
      action = 1;
      if (s.phase == 0 &&
          (AttackFlags(s) & (kComAiNodeGuardA | kComAiNodeGuardB)) == (kComAiNodeGuardA | kComAiNodeGuardB)) {
        r.hold = qvr1::com::kGuardHold;
      } else {
        ThinkHold(r, l.hold_guard);
      }
      break;
    case 2:
      if (s.band == 2) {
        action = 9;
        ThinkHold(r, l.hold_far_jump);
      } else if (o_state == 14) {
        action = 2;
        r.hold = static_cast<float>(5u + ComAiRoll(5));
      } else if (s.band == 1) {
        const uint32_t p = ComAiRoll(100);
        if (float{v.o.hit_camera_cooldown} > 0.0f && s.attack != nullptr &&
            v.d < static_cast<float>(int16_t{s.attack->reach}) + qvr1::com::kReachMargin) {
          action = 6;
        } else if (p < l.mid_jump_percent) {
          action = 9;
          ThinkHold(r, l.hold_mid_jump);
        } else {
          action = 2;
          ThinkHold(r, l.hold_mid_step);
        }
      } else if (o_state == 13) {
        action = 6;
      } else {
        const uint32_t p = ComAiRoll(100);
        const uint32_t jump = l.near_jump_percent;
        // The shares are stacked into thresholds: 20, 30 and 25 become 20, 50 and 75, so a roll of
        // 60 picks action 2 and 75 or more picks 6.
        const uint32_t dash = jump + l.near_dash_percent;
        const uint32_t step = dash + l.near_step_percent;
        if (p < jump) {
          action = 9;
          ThinkHold(r, l.hold_near_jump);
        } else if (p < dash) {
          action = 5;
        } else if (p < step) {
          action = 2;
          ThinkHold(r, l.hold_near_step);
        } else {
          action = 6;
        }
      }
      break;
    case 3:
      if (gGameState->game_mode == kThinkGameModeSides) {
        const Vec4& fp = v.f.ref_points[0];
        const Vec4& op = v.o.ref_points[0];
        const float vx = float{op.x} - float{fp.x};
        const float vz = float{op.z} - float{fp.z};
        // Simplifies to fp.z * op.x - fp.x * op.z, so the sign tells on which side of the line
        // from the origin through the fighter the opponent stands. Fighter (0, 10) and opponent
        // (5, 10) in x and z give 50, hence 7; exactly 0 also gives 7.
        const float side = float{fp.z} * vx - float{fp.x} * vz;
        action = side >= 0.0f ? 7 : 8;
      } else {
        action = 7 + static_cast<int32_t>(RandomBits(32) & 1u);
      }
      break;
    case 4:
      action = 4;
      ThinkHold(r, l.hold_charge);
      break;
    default:
      break;
  }
  r.action = static_cast<int16_t>(action);
  return action;
}

}  // namespace

int32_t ComAiThinkStep(uint32_t fighter) {
  const auto view = ComAiViewOf(fighter);
  if (!view) return 0;
  const ComAiView& v = *view;
  ComAiRecord& r = v.r;
  const ComAiLevelEntry& l = v.l;
  if (r.plan == kComAiPlanGuard) {
    r.action = 1;
    return 1;
  }
  // Clearing the hold here lets the same call fall through to a new draw.
  if (r.action == 9 && static_cast<float>(int16_t{v.c.hold_cancel}) > v.d) r.hold = 0.0f;
  if (r.action == 4 && float{v.f.energy} == float{v.f.energy_max}) r.hold = 0.0f;
  ThinkSituation s;
  // The phase routine writes its flag through a guest address, so the variable has to live in
  // guest memory and in big-endian order.
  rex::GuestLocal<rex::be<uint32_t>> reach_flag;
  s.phase = ComAiAttackPhase(rex::GuestAddressOf(&v.o), reach_flag.address());
  s.reach_flag = uint32_t{*reach_flag} != 0u;
  s.punish = static_cast<float>(int16_t{v.c.near_bound}) > v.d && s.phase == 1;
  s.attack = ComAiAttackOf(v.o);
  if (float{r.hold} > 0.0f) {
    r.hold = float{r.hold} - float{v.work.time_step};
    if (r.action == 1 && s.punish && s.attack != nullptr) {
      const uint32_t t = ComAiEarlyWeight(*s.attack) * l.early_end / 100u;
      // The roll is 0 to 799, so a t of 200 ends the guard on one call in four. It is tried on
      // every call while the opening lasts.
      if (t > ComAiRoll(800)) r.hold = 0.0f;
    }
    if (float{r.hold} > 0.0f) return r.action;
  }
  r.hold = 0.0f;
  r.delay = 0.0f;
  s.band = ComAiBandOf(v.c, ComAiEffectiveDistance(v));
  s.row = ComAiRowOf(ComAiState(v.o));
  if ((AttackFlags(s) & kComAiNodeRow5) != 0) s.row = 5;
  const int32_t o_state = ComAiState(v.o);
  s.o95 = o_state == 9 || o_state == 5;
  s.o14 = ComAiOpponentDown(v);
  s.repeat = ThinkRepeatCount(v.q, v.o);
  s.low = ComAiLow(v.f);
  uint32_t weights[kThinkCandidates];
  uint32_t total = 0;
  for (int32_t i = 0; i < kThinkCandidates; ++i) {
    // A percentage of 30 with a weight of 512 gives 60.
    weights[i] = (uint32_t{l.percent[s.band][i]} * ThinkWeigh(v, s, i)) >> 8;
    total += weights[i];
  }
  int32_t choice = 0;
  if (total != 0u) {
    const uint32_t x = ComAiRoll(total);
    uint32_t sum = 0;
    for (int32_t i = 0; i < kThinkCandidates; ++i) {
      sum += weights[i];
      // Weights 10 and 30 split rolls 0 to 39 into 0 to 9 and 10 to 39. The strict comparison
      // means a candidate of weight 0 is never drawn; if all are 0, candidate 0 stands.
      if (x < sum) {
        choice = i;
        break;
      }
    }
  }
  r.plan = static_cast<int16_t>(choice);
  return ThinkSecondStage(v, s, choice);
}

int32_t ComAiThink(uint32_t fighter) {
  switch (ComAiGateOf(fighter, 1, true)) {
    case ComAiGate::kHuman:
      return 0;
    case ComAiGate::kLocked: {
      const BattleWork& work = *BattleWorkGet();
      const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
      // Option 1 guards all the time, option 2 only while after_timer runs.
      if (work.com_option_a == 1) return 1;
      if (work.com_option_a == 2) return float{f.after_timer} > 0.0f ? 1 : 0;
      return 0;
    }
    case ComAiGate::kComputer:
      break;
  }
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  int32_t r = ComAiThinkStep(fighter);
  // ThinkWeigh already refuses candidate 1 under this rule, but a guard plan or a running hold
  // returns 1 without weighing. From here on only the returned value changes; the record keeps the
  // action as chosen.
  if (r == 1 && f.skill_kind_count[kThinkButtonRuleOff] > 0) {
    r = 0;
  } else if (r == 4 && f.round_state == 1) {
    r = 0;
  }
  if (ValueWithinWindow(f.facing_delta, qvr1::com::kSwapWindow) != 0) {
    if (r == 7) {
      r = 8;
    } else if (r == 8) {
      r = 7;
    }
  }
  // Runs before the distance test, so a 9 turned into 11 here can no longer become 5.
  if (ValueWithinWindow(f.facing_delta, qvr1::com::kTurnWindow) != 0 && r != 0 && r != 4 && r != 7 && r != 8) r = 11;
  // The limit is squared: 400 stands for 20 units, so a distance of 15 (225) turns the jump into
  // 5.
  if (r == 9 && f.opponent != 0u &&
      VecDistanceSq(rex::GuestAddressOf(&f.ref_points[3]), rex::GuestAddressOf(&ComAiOpponentOf(f).ref_points[0])) <
          qvr1::com::kCloseDistanceSq) {
    r = 5;
  }
  return r;
}

REX_FUNC(ComAiThinkStep);
REX_FUNC(ComAiThink);
