/*
 * Decides by random rolls what a computer-controlled fighter does. The query and select functions
 * first pass a gate, which answers 0 for a fighter not under computer control and, for some
 * questions, a fixed value when the battle's options lock the behaviour; otherwise they call the
 * matching roll. A roll gathers the battle, both fighters and their tuning entries into one view,
 * adjusts a chance and compares it with a draw. The plan kept in the fighter's record outlives the
 * call, so an earlier yes can steer later answers.
 */
#include "game/battle/com/com_ai_decisions.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_view.h"
#include "game/battle/com/constants.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/core/math/guest_float.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The lowest round_state, read as a signed byte, that the gate accepts as computer-controlled.
constexpr int32_t kComAiLeast = 2;
constexpr int32_t kComAiColumn6 = 6;
constexpr int32_t kComAiColumn7 = 7;
constexpr int32_t kComAiColumn8 = 8;

uint32_t ComAiPercentRoll() { return ComAiRoll(100); }

// The shared shape of the column decisions: p the column's factor, adjusted;
// yes when a roll of 0..99 is below p times the column's percentage, shifted right by 8.
int32_t ComAiColumnAnswer(const ComAiView& v, int32_t column, uint32_t p) {
  const int32_t band = ComAiBandOf(v.c, v.d);
  // Factors are fixed point with 256 as one: a percentage of 40 with p = 256 gives threshold 40,
  // and with p = 128 gives 20. A threshold of 0 never succeeds and one of 100 or more always does.
  const uint32_t threshold = (p * v.l.percent[band][column]) >> 8;
  return ComAiPercentRoll() < threshold ? 1 : 0;
}

uint32_t ComAiColumnFactor(const ComAiView& v, int32_t column) {
  return ComAiFactor(v.l, ComAiRowOf(ComAiState(v.f)), column);
}

bool ComAiInStates(const FighterWork& x, std::initializer_list<int32_t> states) {
  const int32_t s = ComAiState(x);
  return std::find(states.begin(), states.end(), s) != states.end();
}

}  // namespace

// Yields no view unless a battle, a fighter, an opponent, a record and both tuning entries exist;
// the rolls turn that into 0. Plan changes made through the view reach the live record.
std::optional<ComAiView> ComAiViewOf(uint32_t fighter) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || fighter == 0u) return std::nullopt;
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  const int32_t slot = f.player_index;
  ComAiRecord* r = ComAiRecordOf(slot);
  if (r == nullptr || f.opponent == 0u) return std::nullopt;
  const ComAiLevelEntry* l = ComAiLevelOf(*r);
  const ComAiCharEntry* c = ComAiCharOf(*r);
  if (l == nullptr || c == nullptr) return std::nullopt;
  // The other player's record is found as 1 - slot, which relies on player indices being 0 and 1.
  return ComAiView{*work, f, ComAiOpponentOf(f), *r, gComAiRecords->slots[1 - slot], *l, *c, FighterDistance()};
}

// n must not be zero, as it is the divisor. The result lies in 0..n-1.
uint32_t ComAiRoll(uint32_t n) { return RandomBits(32) % n; }

int32_t ComAiRowOf(int32_t state) {
  // A state outside the table uses the row of state 0.
  if (state < 0 || state >= qvr1::com::kRowTableSize) return qvr1::com::kRowTable[0];
  return qvr1::com::kRowTable[state];
}

// A distance equal to a bound belongs to the farther band: with bounds 100 and 300, 99 is band 0,
// 100 is band 1 and 300 is band 2.
int32_t ComAiBandOf(const ComAiCharEntry& c, float e) {
  if (e < static_cast<float>(int16_t{c.near_bound})) return 0;
  if (e < static_cast<float>(int16_t{c.far_bound})) return 1;
  return 2;
}

// The near distance comes off once for each fighter in state 9, so twice when both are, and the
// result stops at zero.
float ComAiEffectiveDistance(const ComAiView& v) {
  float e = v.d;
  if (ComAiState(v.f) == 9) e = e - qvr1::com::kNearDistance;
  if (ComAiState(v.o) == 9) e = e - qvr1::com::kNearDistance;
  return e < 0.0f ? 0.0f : e;
}

bool ComAiLow(const FighterWork& f) { return float{f.health} < qvr1::com::kLowFraction * float{f.max_health}; }

const ComAiNode* ComAiAttackOf(const FighterWork& x) {
  if (ComAiState(x) != 13 || x.queued_action == 0u) return nullptr;
  return rex::GuestPtr<ComAiNode>(x.queued_action);
}

uint32_t ComAiEarlyWeight(const ComAiNode& attack) {
  // A weight set on the node wins; zero means unset and falls back on whether the node has
  // children.
  if (attack.early_weight != 0) return attack.early_weight;
  return attack.child_count == 0 ? 100u : 50u;
}

bool ComAiFacingAway(const FighterWork& x) { return ValueWithinWindow(x.facing_delta, qvr1::com::kFacingWindow) != 0; }

bool ComAiOpponentDown(const ComAiView& v) { return ComAiState(v.o) == 14 || ComAiFacingAway(v.o); }

int32_t ComAiAttackPhase(uint32_t x_address, uint32_t reach_flag) {
  // Cleared before any early return, so the caller's word is defined on each path.
  rex::Store<uint32_t>(reach_flag, 0u);
  const FighterWork& x = *rex::GuestPtr<FighterWork>(x_address);
  if (ComAiState(x) != 13) return 0;
  const ComAiNode* reach = x.queued_action == 0u ? nullptr : rex::GuestPtr<ComAiNode>(x.queued_action);
  int32_t result = 0;
  if (x.action_data != 0u) {
    // The action data holds a count at 40 and a pointer at 44 to 8-byte entries: kind, number of
    // records, address of 16-byte records.
    const int32_t count = rex::Load<int32_t>(x.action_data + 40);
    const uint32_t entries = rex::Load<uint32_t>(x.action_data + 44);
    int32_t last = 0;
    for (int32_t i = 0; i < count; ++i) {
      const uint32_t entry = entries + 8u * static_cast<uint32_t>(i);
      const uint16_t kind = rex::Load<uint16_t>(entry);
      if (kind != 1 && kind != 7) continue;
      const int32_t frames = rex::Load<int16_t>(entry + 2);
      const uint32_t records = rex::Load<uint32_t>(entry + 4);
      for (int32_t k = 0; k < frames; ++k) {
        const uint32_t record = records + 16u * static_cast<uint32_t>(k);
        // A zero byte at offset 3 moves the frame back by one, so 12 becomes 11. The largest such
        // frame over kinds 1 and 7 ends the phase.
        const int32_t frame = rex::Load<uint16_t>(record) - (rex::Load<uint8_t>(record + 3) == 0 ? 1 : 0);
        last = std::max(last, frame);
        if (kind == 1 && (rex::Load<uint8_t>(record + 8) & 0x2) != 0) rex::Store<uint32_t>(reach_flag, 1u);
      }
    }
    // With last = 11 the answer is 1 up to and including time 11 and 0 after it. A last of 0 means
    // no usable frame was found.
    if (last != 0 && !(static_cast<float>(last) > float{x.action_time})) result = 1;
  }
  // The flag reports a marked kind-1 record only while the opponent is within reach; without a
  // queued node the distance is not tested. It does not depend on the action time.
  if (reach != nullptr && FighterDistance() > static_cast<float>(int16_t{reach->reach})) {
    rex::Store<uint32_t>(reach_flag, 0u);
  }
  return result;
}

ComAiGate ComAiGateOf(uint32_t fighter, int32_t least, bool lockable) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || fighter == 0u) return ComAiGate::kHuman;
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  if (static_cast<int8_t>(f.round_state) < least) return ComAiGate::kHuman;
  // Only callers that pass lockable can receive kLocked; the others always go on to their roll.
  if (lockable && work->params.battle_kind == 4 && work->com_option_a != 3) return ComAiGate::kLocked;
  return ComAiGate::kComputer;
}

int32_t ComAiRollColumn8(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  uint32_t p = ComAiColumnFactor(*v, kComAiColumn8);
  if (v->f.form != 0) p = ComAiApply(p, v->l.column8_form);
  const ComAiNode* attack = ComAiAttackOf(v->o);
  // An unguarded low attack that reaches this far quarters the factor. This never combines with
  // the halving below, because an attack needs state 13 and the halving needs 9 or 5.
  if (attack != nullptr && (attack->flags & kComAiNodeLow) != 0 && (attack->flags & kComAiNodeGuarded) == 0 &&
      !(v->d > static_cast<float>(int16_t{attack->reach}))) {
    p >>= 2;
  }
  if (ComAiInStates(v->o, {9, 5})) p >>= 1;
  return ComAiColumnAnswer(*v, kComAiColumn8, p);
}

int32_t ComAiRollColumn6(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  uint32_t p = ComAiColumnFactor(*v, kComAiColumn6);
  if (float{v->o.hit_camera_cooldown} > 0.0f) p = ComAiApply(p, v->l.column6_hit);
  if (ComAiInStates(v->o, {9, 5})) p = ComAiApply(p, v->l.column6_opponent95);
  return ComAiColumnAnswer(*v, kComAiColumn6, p);
}

int32_t ComAiRollColumn7(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  // Once chosen, this plan keeps answering yes without a new column roll. It can be dropped only
  // when the state lead has reached the margin, the opponent is in state 13 or 6 to 8, and the
  // leave roll succeeds.
  if (v->r.plan == kComAiPlanColumn7) {
    if (ComAiStateLead(v->f) < qvr1::com::kMargin) return 1;
    const uint32_t o_state = static_cast<uint32_t>(ComAiState(v->o));
    if (o_state == 13 || (o_state >= 6 && o_state <= 8)) {
      if (ComAiPercentRoll() < v->l.plan7_leave) {
        v->r.plan = kComAiPlanCommands;
        return 0;
      }
    }
    return 1;
  }
  uint32_t p = ComAiColumnFactor(*v, kComAiColumn7);
  // The states differ, so at most one of the four factors applies.
  const int32_t states[4] = {13, 1, 23, 14};
  for (int32_t i = 0; i < 4; ++i) {
    if (ComAiState(v->o) == states[i]) p = ComAiApply(p, v->l.column7_by_state[i]);
  }
  if (ComAiFacingAway(v->o)) p = 0;
  const int32_t yes = ComAiColumnAnswer(*v, kComAiColumn7, p);
  if (yes != 0) v->r.plan = kComAiPlanColumn7;
  return yes;
}

int32_t ComAiRollGauge(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  // Marked before the roll, so the record shows the question was asked even when the answer is no.
  v->r.gauge_asked = 1;
  return ComAiPercentRoll() < static_cast<uint32_t>(int32_t{v->r.gauge}) ? 1 : 0;
}

int32_t ComAiRollPlan9(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  // The conditions come before the roll, so a failed one costs no random draw and leaves the plan
  // alone.
  if (v->o.kind1_marked == 0) return 0;
  if (!(v->d < qvr1::com::kNearDistance)) return 0;
  if (ComAiStateLead(v->f) < qvr1::com::kMargin) return 0;
  const uint32_t p = float{v->q.guard_time} < qvr1::com::kPlan9Limit ? v->l.plan9_near : v->l.plan9_far;
  if (ComAiPercentRoll() < p) {
    v->r.plan = kComAiPlanGuard;
    return 1;
  }
  return 0;
}

int32_t ComAiRollLow(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  int32_t p = v->l.low_chance[ComAiLow(v->f) ? 1 : 0];
  if (v->r.plan >= 2) {
    p = qvr1::gf::ToInt32Saturating(static_cast<float>(p) * qvr1::com::kLowChanceScale);
  }
  return ComAiPercentRoll() < static_cast<uint32_t>(p) ? 1 : 0;
}

int32_t ComAiPickVariant(uint32_t fighter) {
  const auto v = ComAiViewOf(fighter);
  if (!v) return 0;
  uint32_t w[3] = {10, 10, 10};
  if (ComAiLow(v->f)) w[0] = (uint32_t{v->l.variant_low} * 10u) >> 8;
  if (!(v->d < static_cast<float>(int16_t{v->c.far_bound}))) w[2] = (uint32_t{v->l.variant_far} * 10u) >> 8;
  // Weighted pick: with weights 5, 10, 10 the draw is 0..24, where 0-4 gives variant 0, 5-14 gives
  // 1 and 15-24 gives 2. x is signed so that the subtraction can go below zero; the draw is less
  // than the sum, so the loop always finds a variant.
  int64_t x = ComAiRoll(w[0] + w[1] + w[2]);
  for (int32_t i = 0; i < 3; ++i) {
    x -= w[i];
    if (x < 0) return i;
  }
  return 2;
}

// The gates.
int32_t ComAiQueryColumn8(uint32_t fighter) {
  switch (ComAiGateOf(fighter, kComAiLeast, true)) {
    case ComAiGate::kHuman:
      return 0;
    case ComAiGate::kLocked:
      // A locked battle answers with the option itself, sign-extended, and rolls nothing.
      return static_cast<int8_t>(BattleWorkGet()->com_option_c);
    case ComAiGate::kComputer:
      break;
  }
  return ComAiRollColumn8(fighter);
}

int32_t ComAiQueryColumn6(uint32_t fighter) {
  return ComAiGateOf(fighter, kComAiLeast, false) == ComAiGate::kHuman ? 0 : ComAiRollColumn6(fighter);
}

int32_t ComAiQueryColumn7(uint32_t fighter) {
  return ComAiGateOf(fighter, kComAiLeast, false) == ComAiGate::kHuman ? 0 : ComAiRollColumn7(fighter);
}

int32_t ComAiQueryPlan9(uint32_t fighter) {
  return ComAiGateOf(fighter, kComAiLeast, false) == ComAiGate::kHuman ? 0 : ComAiRollPlan9(fighter);
}

int32_t ComAiQueryGauge(uint32_t fighter) {
  return ComAiGateOf(fighter, kComAiLeast, false) == ComAiGate::kHuman ? 0 : ComAiRollGauge(fighter);
}

int32_t ComAiSelectVariant(uint32_t fighter) {
  switch (ComAiGateOf(fighter, kComAiLeast, true)) {
    case ComAiGate::kHuman:
      return 0;
    case ComAiGate::kLocked: {
      const int32_t option = BattleWorkGet()->com_option_b;
      // Only options 1 and 2 name a variant here; any other value selects 0.
      return option == 1 || option == 2 ? option : 0;
    }
    case ComAiGate::kComputer:
      break;
  }
  return ComAiPickVariant(fighter);
}

int32_t ComAiQueryLow(uint32_t fighter) {
  // Unlike the column 8 query, a locked battle has no option for this question and gets 0.
  return ComAiGateOf(fighter, kComAiLeast, true) == ComAiGate::kComputer ? ComAiRollLow(fighter) : 0;
}

REX_FUNC(ComAiQueryColumn8);
REX_FUNC(ComAiQueryColumn6);
REX_FUNC(ComAiQueryColumn7);
REX_FUNC(ComAiQueryPlan9);
REX_FUNC(ComAiQueryGauge);
REX_FUNC(ComAiSelectVariant);
REX_FUNC(ComAiQueryLow);
REX_FUNC(ComAiRollColumn8);
REX_FUNC(ComAiRollColumn6);
REX_FUNC(ComAiRollColumn7);
REX_FUNC(ComAiRollPlan9);
REX_FUNC(ComAiRollGauge);
REX_FUNC(ComAiRollLow);
REX_FUNC(ComAiPickVariant);
REX_FUNC(ComAiAttackPhase);
