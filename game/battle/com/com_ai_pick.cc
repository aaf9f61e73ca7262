/*
 * Chooses a command for a computer fighter by a weighted random draw. ComAiPickCommand lets only
 * computer-steered fighters through to ComAiPickCommandStep, which decides whether it is time to
 * choose, has PickWeigh rate each accepted node and draws one. A drawn command may be put off: the
 * record's plan, delay and pick carry it from call to call until the delay has run out. The
 * candidate list is valid for one call only, so what is kept between calls is a child position and
 * not an accepted index.
 */
#include "game/battle/com/com_ai_pick.h"

#include <algorithm>
#include <vector>

#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_view.h"
#include "game/battle/com/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Factors and weights are 8.8 fixed point, so 256 stands for 1.0.
constexpr int32_t kPickNeutral = 256;

bool PickRivalCharacter(int32_t character) {
  return character == 1 || character == 2 || character == 4 || character == 22 || character == 23;
}

// The weights are 32-bit words: a product wraps as the game's does.
int32_t PickMul(int32_t a, int32_t b) {
  // Multiplying as unsigned makes the wrap well defined; signed overflow would not be.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Scales f by an 8.8 factor: 256 with factor 384 gives 384, one and a half times. Each call rounds
// down, so reordering the factors can shift the result slightly.
int32_t PickFactor(int32_t f, uint32_t factor) { return PickMul(f, static_cast<int32_t>(factor)) >> 8; }

int16_t PickPosition(uint32_t positions, int32_t k) {
  return rex::Load<int16_t>(positions + 2u * static_cast<uint32_t>(k));
}

// The weight of candidate `node` (before the neutral blend's percentage).
uint32_t PickWeigh(const ComAiView& v, const ComAiCandidateList& list, const ComAiNode& n, float e, int32_t row,
                   bool o14, int32_t& strength) {
  const ComAiLevelEntry& l = v.l;
  const uint32_t flags = n.flags;
  const bool o_hit = float{v.o.hit_camera_cooldown} > 0.0f;
  const int32_t o_state = ComAiState(v.o);
  float reach = static_cast<float>(int16_t{n.reach});
  // State 14 adds the opponent's own reach bonus, and the general margin applies only outside that
  // state, so the two never add up.
  if (o_state == 14) {
    const ComAiCharEntry* oc = ComAiCharOf(v.q);
    if (oc != nullptr) reach = static_cast<float>(int32_t{int16_t{n.reach}} + oc->reach_bonus);
  } else if (o14) {
    reach = reach + qvr1::com::kReachMargin;
  }
  // Such a node skips both the distance test and the row 7 scaling with its level threshold.
  const bool free_range = (flags & kComAiNodeOutOfRange) != 0 && o_hit;
  const bool in_range = static_cast<float>(int16_t{n.near_limit}) <= e && e <= reach;
  if (!in_range && !free_range) return 0u;
  int32_t base = n.base_weight;
  int32_t f = kPickNeutral;
  if (!free_range) {
    // row7_scale sets how much of the node's factor counts: factor 512 at scale 128 gives 256 +
    // 128 = 384. A base of 100 then makes m 38400; under the level's threshold the base falls to
    // 25, otherwise it becomes 150, or 600 without the keep flag.
    const int32_t k = kPickNeutral + ((static_cast<int32_t>(uint32_t{n.row7_factor}) - kPickNeutral) *
                                          static_cast<int32_t>(uint32_t{l.row7_scale}) >>
                                      8);
    const int32_t m = base * k;
    const int32_t level = std::clamp<int32_t>(v.r.level, 0, kComAiMaxLevel);
    if (m < static_cast<int32_t>(qvr1::com::kLevelThreshold[level])) {
      base >>= 2;
    } else {
      base = m >> 8;
      if ((flags & kComAiNodeKeepRow7) == 0) base = PickMul(base, 4);
    }
  }
  // Replaces f instead of scaling it, so it has to come before the factors below.
  if (float{v.f.energy} < static_cast<float>(n.energy_need) * qvr1::com::kEnergyScale) f = n.energy_factor;
  if (row == 5) f = PickFactor(f, n.row5_factor);
  if (row == 2 || row == 4) f = PickFactor(f, n.row24_factor);
  if (o14) f = PickFactor(f, n.facing_factor);
  if (v.o.glow_points[0] == 0 && o_state != 14 && PickRivalCharacter(v.o.character)) f = PickFactor(f, n.rival_factor);
  if ((flags & kComAiNodeKind2) != 0 && v.work.params.battle_kind == 2) f = PickMul(f, 3) >> 1;
  // A zero f is not a veto, as the blend below can lift the weight again; a zero base is.
  if ((flags & kComAiNodeLeading) != 0 && float{v.f.health} > float{v.o.health}) f = 0;
  if ((flags & kComAiNodeBanded) != 0 && list.follow_up == 0) {
    if (static_cast<float>(int16_t{v.c.near_bound}) > e) {
      base = 0;
    } else if (static_cast<float>(int16_t{v.c.far_bound}) > e) {
      f = PickFactor(f, l.banded_mid);
    } else {
      const float lead = float{v.f.health} - float{v.o.health};
      f = PickFactor(f, lead > qvr1::com::kLeadFraction * float{v.f.max_health} ? l.banded_lead : l.banded_far);
    }
  }
  if ((flags & kComAiNodeClose) != 0) {
    if (v.o.kind1_marked == 0 || static_cast<float>(int16_t{n.near_limit}) > e ||
        e > static_cast<float>(int32_t{int16_t{n.reach}} - 5)) {
      base = 0;
    }
    if (o_hit) f = PickFactor(f, l.close_hit);
    if (o_state == 1) f = PickFactor(f, l.close_guard);
    if (v.r.plan == kComAiPlanGuard) f = PickFactor(f, l.close_plan9);
    if (!(float{v.q.guard_time} < qvr1::com::kGuardHold)) f = PickFactor(f, l.close_guard_time);
  }
  // A scale of 0 leaves f alone; 5 gives (5 + 10) / 10, one and a half times.
  if ((flags & kComAiNodeScaled) != 0 && l.flagged_scale != 0) f = PickMul(f, l.flagged_scale + 10) / 10;
  int32_t w = PickMul(f, base) >> 8;
  // Pulls the weight toward 256 by the level's blend: at blend 128 a weight of 0 becomes 128, at
  // blend 256 it is unchanged. A base of 0 skips this and stays 0, so a ruled-out node cannot come
  // back.
  if (base != 0)
    w = static_cast<int32_t>(
        static_cast<uint32_t>(kPickNeutral) +
        static_cast<uint32_t>(PickMul(static_cast<int32_t>(uint32_t{l.blend}), w - kPickNeutral) >> 8));
  // Counts the non-zero weights until one reaches 256, then stays at -1 for the rest of the list.
  // A positive count thus tells the caller that no candidate was strong.
  if (strength >= 0) strength = w >= kPickNeutral ? -1 : strength + (w != 0 ? 1 : 0);
  return static_cast<uint16_t>(PickMul(w, 100) >> 8);
}

}  // namespace

int32_t ComAiPickCommandStep(uint32_t list_address) {
  const ComAiCandidateList& list = *rex::GuestPtr<ComAiCandidateList>(list_address);
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || list.player >= kComAiSlots) {
    BattleLog().error("computer opponent: a command list names player slot {}; nothing is picked", list.player);
    return kComAiPickNothing;
  }
  const auto view = ComAiViewOf(rex::GuestAddressOf(&work->fighters[list.player]));
  if (!view) return kComAiPickNothing;
  const ComAiView& v = *view;
  ComAiRecord& r = v.r;
  const ComAiLevelEntry& l = v.l;
  const int32_t n = list.accepted_count;
  // A deferred pick is counted down before anything else, and nothing is weighed meanwhile.
  if (r.plan == kComAiPlanCommands && float{r.delay} > 0.0f) {
    r.delay = float{r.delay} - float{work->time_step};
    if (float{r.delay} > 0.0f) return kComAiPickNotNow;
    const int32_t k = r.pick;
    if (k < 0 || k >= list.candidate_count) return kComAiPickNothing;
    // The accepted array may differ from the one at the draw, so the kept child position is looked
    // up again. A child no longer accepted has -1 here and yields nothing.
    const int32_t j = PickPosition(list.positions, k);
    return j >= 0 && j < n ? j : kComAiPickNothing;
  }
  const int32_t o_state = ComAiState(v.o);
  if (list.follow_up != 0) {
    int32_t latest = 0;
    // Looks at all children, accepted or not, and waits for the latest window start. With starts 4
    // and 9, an action time of 8.9 is cut to 8 and still waits.
    for (int32_t i = 0; i < list.candidate_count; ++i) {
      const uint32_t child = rex::Load<uint32_t>(list.children + 4u * static_cast<uint32_t>(i));
      if (child != 0u) latest = std::max<int32_t>(latest, rex::GuestPtr<ComAiNode>(child)->window_start);
    }
    if (latest > static_cast<int32_t>(float{v.f.action_time})) return kComAiPickNotNow;
    const int32_t o_row = ComAiRowOf(o_state);
    const uint32_t chance = l.window_chance[o_row == 5 ? 1 : o_row == 6 ? 2 : 0];
    if (!(ComAiRoll(100) < chance)) return kComAiPickNothing;
  } else {
    const int32_t state = ComAiState(v.f);
    const ComAiNode* attack = v.o.queued_action == 0u ? nullptr : rex::GuestPtr<ComAiNode>(v.o.queued_action);
    if ((state == 22 || state == 23) && static_cast<float>(int16_t{v.c.near_bound}) > v.d &&
        r.plan != kComAiPlanDeclined && attack != nullptr) {
      const int32_t t = static_cast<int32_t>(ComAiEarlyWeight(*attack) * l.early_end) / 100;
      rex::GuestLocal<rex::be<uint32_t>> reach_flag;
      // Phase 0 leaves the plan as it is, so the question comes up again on the next call.
      if (ComAiAttackPhase(rex::GuestAddressOf(&v.o), reach_flag.address()) == 0) return kComAiPickNotNow;
      // The roll settles the matter: the declined plan fails the condition above, so it is not
      // rolled again while that plan stands.
      r.plan = static_cast<uint32_t>(t) > ComAiRoll(100) ? kComAiPlanCommands : kComAiPlanDeclined;
    }
    if (r.plan != kComAiPlanCommands && r.plan != kComAiPlanGuard) return kComAiPickNothing;
  }
  const float e = ComAiEffectiveDistance(v);
  const bool o14 = ComAiOpponentDown(v);
  const int32_t row = ComAiRowOf(o_state);
  std::vector<uint32_t> weights;
  weights.reserve(static_cast<size_t>(std::max(n, 0)) + 1);
  uint32_t total = 0;
  int32_t strength = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t node = rex::Load<uint32_t>(list.accepted + 4u * static_cast<uint32_t>(i));
    const uint32_t w = node == 0u ? 0u : PickWeigh(v, list, *rex::GuestPtr<ComAiNode>(node), e, row, o14, strength);
    // A null node still gets an entry of 0, which keeps the weights in step with the accepted
    // array.
    weights.push_back(w);
    total += w;
  }
  // Leaves before the draw, which needs at least one possible outcome.
  if (total == 0u) {
    r.delay = 0.0f;
    return kComAiPickNothing;
  }
  // With only weak candidates an extra entry stands for picking nothing. Weights 30, 50 and 0 give
  // strength 2 and total 80, so 20 is added and nothing is picked 20 times in 100.
  if (strength > 0 && total / static_cast<uint32_t>(strength) < 100u) {
    weights.push_back(10u * static_cast<uint32_t>(strength));
    total += weights.back();
  }
  const uint32_t x = ComAiRoll(total);
  int32_t j = 0;
  uint32_t sum = 0;
  // The strict test means a weight of 0 can never be drawn. With weights 30 and 50, a roll of 29
  // takes the first and 30 the second.
  for (; j < static_cast<int32_t>(weights.size()); ++j) {
    sum += weights[static_cast<size_t>(j)];
    if (sum > x) break;
  }
  r.delay = 0.0f;
  if (j >= n) return kComAiPickNothing;
  const ComAiNode& chosen =
      *rex::GuestPtr<ComAiNode>(rex::Load<uint32_t>(list.accepted + 4u * static_cast<uint32_t>(j)));
  if (o_state == 14) {
    r.action = 2;
    r.delay = r.hold = static_cast<float>(chosen.down_hold);
  } else if (list.follow_up != 0 && (o_state <= 13 || o_state == 17 || o_state == 23 || chosen.base_weight <= 127)) {
    // Draws a delay within the rest of the window: end 20 and offset 8 give a span of 12. A span
    // of 0 is kept from the roll.
    const int32_t span = int32_t{chosen.window_end} - static_cast<int32_t>(float{v.f.command.com_delay_offset});
    const float delay = span == 0 ? 0.0f : static_cast<float>(ComAiRoll(static_cast<uint32_t>(span)));
    // kReachMargin serves here as the shortest delay worth waiting, so changing it affects both
    // this and the reach.
    r.delay = delay < qvr1::com::kReachMargin ? 0.0f : delay;
  }
  r.pick = static_cast<int16_t>(j);
  r.plan = kComAiPlanCommands;
  if (float{r.delay} > 0.0f) {
    // Swaps the accepted index for the child position that the countdown above expects.
    for (int32_t k = 0; k < list.candidate_count; ++k) {
      if (PickPosition(list.positions, k) == j) {
        r.pick = static_cast<int16_t>(k);
        break;
      }
    }
    return kComAiPickNotNow;
  }
  return j;
}

int32_t ComAiPickCommand(uint32_t list) {
  const BattleWork* work = BattleWorkGet();
  const uint32_t player = rex::GuestPtr<ComAiCandidateList>(list)->player;
  // The player index is tested before it selects a fighter. A bad one answers "not now" without a
  // log entry, unlike a direct call of the step.
  if (work == nullptr || player >= kComAiSlots) return kComAiPickNotNow;
  switch (ComAiGateOf(rex::GuestAddressOf(&work->fighters[player]), 2, true)) {
    case ComAiGate::kHuman:
      return kComAiPickNotNow;
    case ComAiGate::kLocked:
      return kComAiPickNothing;
    case ComAiGate::kComputer:
      break;
  }
  return ComAiPickCommandStep(list);
}

REX_FUNC(ComAiPickCommandStep);
REX_FUNC(ComAiPickCommand);
