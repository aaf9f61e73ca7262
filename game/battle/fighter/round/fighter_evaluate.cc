/*
 * Decides whether a downed fighter stays down, gets up or counts as standing, and exchanges pad
 * slots and sides between the fighters. A getting-up answer leaves a code in `recovery`, and while
 * that is positive repeated calls return the same answer without touching the counters.
 */
#include "game/battle/fighter/round/fighter_evaluate.h"

#include <utility>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int8_t kEvalCodeTarget = 10;
constexpr int8_t kEvalCodeOpponent = 13;

FighterWork& EvalFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

}  // namespace

int32_t FighterEvaluateRecord(uint32_t fighter) {
  FighterWork& f = EvalFighter(fighter);
  BattleWork* work = BattleWorkGet();
  if (f.round_state != kFighterRoundDown || work == nullptr) return kFighterStanding;
  if (f.recovery > 0) return kFighterGettingUp;
  const int8_t exempt = work->forced_winner;
  // A forced winner of 1 or -1 gives 2 - 1 = 1, keeping player 1 down; 2 or -2 keeps player 0
  // down.
  if (exempt != 0 && f.player_index == 2 - (exempt < 0 ? -exempt : exempt)) {
    f.recovery = 0;
    return kFighterStaysDown;
  }
  for (int32_t k = 0; k < kFighterEvalTargets; ++k) {
    // Raising the stat by one uses up a single step of the count, so a count two ahead passes
    // twice.
    if (f.skill_kind_count[k + 1] > f.eval_stat[k]) {
      f.recovery = static_cast<int8_t>(kEvalCodeTarget + k);
      f.eval_stat[k] = static_cast<int8_t>(f.eval_stat[k] + 1);
      work->clock_stopped = 1;
      return kFighterGettingUp;
    }
  }
  f.eval_count = static_cast<int16_t>(f.eval_count + 1);
  const int8_t limit =
      f.params == 0u ? int8_t{0} : static_cast<int8_t>(rex::GuestPtr<FighterParams>(f.params)->count_byte);
  const int16_t count = f.eval_count;
  if (count > limit) return kFighterStaysDown;
  if (count > 0 && limit > 1) {
    work->player_records[f.player_index & 1].count_shown = static_cast<int16_t>(limit - count);
  }
  if (static_cast<uint8_t>(count & 0xFF) == static_cast<uint8_t>(limit)) return kFighterStaysDown;
  // The opponent's evaluation can call back into this one; each such pass raises eval_count, so
  // the limit ends the recursion.
  if (f.opponent == 0u || FighterEvaluateRecord(f.opponent) == kFighterStaysDown) return kFighterStanding;
  f.recovery = kEvalCodeOpponent;
  work->clock_stopped = 1;
  return kFighterGettingUp;
}

void BattleSwapFighterSides() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f0 = work->fighters[0];
  FighterWork& f1 = work->fighters[1];
  const int16_t pad = f0.command.pad_slot;
  f0.command.pad_slot = f1.command.pad_slot;
  f1.command.pad_slot = pad;
  std::swap(f0.side, f1.side);
  // Only 0 and 1 are flipped; a negative winner stays.
  if (work->winner == 0 || work->winner == 1) work->winner = static_cast<int8_t>(1 - work->winner);
  work->sides_swapped = work->sides_swapped == 0 ? 1 : 0;
}

REX_FUNC(FighterEvaluateRecord);
REX_FUNC(BattleSwapFighterSides);
