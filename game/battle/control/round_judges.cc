/*
 * Decides whether a round is over. RoundJudge picks the judge by battle kind, the judge tests its
 * conditions in a fixed order, and the first one met goes through Decide, which stores the result
 * kind, the winner and the winner's pad in the battle work. The fight step then scores the winner
 * and enters the decided phase, so these fields must be complete when a judge returns 1.
 */
#include "game/battle/control/round_judges.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter/round/fighter_evaluate.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(RoundJudgeTable, gRoundJudges);

namespace {

namespace gf = qvr1::gf;

constexpr int8_t kNoWinner = -1;

int32_t Decide(BattleWork& work, RoundResultKind kind, const FighterWork* winner) {
  work.result_kind = kind;
  work.winner = winner == nullptr ? kNoWinner : static_cast<int8_t>(winner->player_index);
  // The low byte is read back as signed, so a slot of -1 becomes 255 and then -1 again, and a
  // computer's win keeps a negative pad.
  work.winner_pad = winner == nullptr ? kNoWinner : static_cast<int8_t>(winner->command.pad_slot & 0xFF);
  return 1;
}

int32_t Evaluate(BattleWork& work, int32_t player) {
  return FighterEvaluateRecord(rex::GuestAddressOf(&work.fighters[player]));
}

bool TimeOver(const BattleWork& work) {
  const int32_t limit = work.params.time_limit;
  // A limit of 0 or below never runs out. A limit of 5400 is over once the converted clock reads
  // 5400.
  return limit > 0 && limit <= gf::ToInt32Saturating(work.round_clock);
}

// The request counts from 1: 1 makes fighter 0 win, 2 fighter 1. Once used it is negated, 2 to -2,
// so that later calls see no new request.
int32_t ForcedDecision(BattleWork& work) {
  const int32_t forced = work.forced_winner;
  if (forced <= 0) return 0;
  const int32_t w = forced - 1;
  if (w > 1) {
    BattleLog().error("battle: forced winner {} is not a fighter; the decision is dropped", w);
    // The bad value is cleared, so it is logged once and not on every frame.
    work.forced_winner = 0;
    return 0;
  }
  work.fighters[1 - w].recovery = 0;
  work.forced_winner = static_cast<int8_t>(-forced);
  return Decide(work, kResultForced, &work.fighters[w]);
}

// The order settles ties: a goal reached in the same frame as a knock-out or the time limit still
// loses to fighter 1.
int32_t GoalJudge(bool goal_reached) {
  BattleWork& work = *BattleWorkGet();
  if (Evaluate(work, 0) == kFighterStaysDown) return Decide(work, kResultKnockOut, &work.fighters[1]);
  if (TimeOver(work)) return Decide(work, kResultTimeOver, &work.fighters[1]);
  if (goal_reached) return Decide(work, kResultGoal, &work.fighters[0]);
  return 0;
}

}  // namespace

int32_t RoundJudgeForced(uint32_t /*task*/) { return ForcedDecision(*BattleWorkGet()); }

int32_t RoundJudgeStandard(uint32_t /*task*/) {
  BattleWork& work = *BattleWorkGet();
  if (ForcedDecision(work) != 0) return 1;
  // Both fighters are evaluated before anything is decided, so two falling in one frame give a
  // double knock-out, not a win by order.
  const bool out0 = Evaluate(work, 0) == kFighterStaysDown;
  const bool out1 = Evaluate(work, 1) == kFighterStaysDown;
  if (out0 != out1) {
    const FighterWork& winner = work.fighters[out0 ? 1 : 0];
    const bool perfect = static_cast<float>(winner.health) == static_cast<float>(winner.max_health);
    return Decide(work, perfect ? kResultPerfect : kResultKnockOut, &winner);
  }
  if (out0) return Decide(work, kResultDoubleKnockOut, nullptr);
  if (!TimeOver(work)) return 0;
  const float health0 = work.fighters[0].health;
  const float health1 = work.fighters[1].health;
  if (health0 == health1) return Decide(work, kResultTimeOver, nullptr);
  return Decide(work, kResultTimeOver, &work.fighters[health0 > health1 ? 0 : 1]);
}

int32_t RoundJudgeGoalA(uint32_t /*task*/) {
  return GoalJudge(BattleWorkGet()->fighters[0].goal_count_a >= kGoalCountA);
}

int32_t RoundJudgeGoalB(uint32_t /*task*/) {
  const FighterWork& f0 = BattleWorkGet()->fighters[0];
  // The count is left as it is, so the goal is met as soon as fighter 0 leaves the blocked state.
  return GoalJudge(f0.goal_count_b >= kGoalCountB && f0.action_state != kGoalBlockedState);
}

int32_t RoundJudge(uint32_t task) {
  const uint32_t table =
      rex::FillOperationTable<&RoundJudgeStandard, &RoundJudgeStandard, &RoundJudgeStandard, &RoundJudgeStandard,
                              &RoundJudgeForced, &RoundJudgeStandard, &RoundJudgeGoalA, &RoundJudgeGoalB>(gRoundJudges);
  const uint8_t kind = BattleWorkGet()->params.battle_kind;
  if (kind >= 8) {
    // Asked every fight frame: the kind is logged when it changes, not every frame.
    static uint8_t logged_kind = 0;
    if (kind != logged_kind) BattleLog().error("battle: battle kind {} has no judge; the round is not decided", kind);
    logged_kind = kind;
    return 0;
  }
  return rex::GuestCall<int32_t>(rex::Load<uint32_t>(table + 4 * kind), task);
}

REX_FUNC(RoundJudgeStandard);
REX_FUNC(RoundJudgeForced);
REX_FUNC(RoundJudgeGoalA);
REX_FUNC(RoundJudgeGoalB);
REX_FUNC(RoundJudge);
