/*
 * Turns a player's command record into a control state number and carries out the entry into a
 * state. FighterInputThink reads the fighter, its command history and its opponent, and answers
 * with a number that can be passed to FighterEnterState. That call checks the number, then goes
 * through the launch or through the entry table, which is filled on first use. The tables are
 * shared by all fighters.
 */
#include "game/battle/fighter/states/fighter_states.h"

#include "game/battle/battle_log.h"
#include "game/battle/command/command_patterns.h"
#include "game/battle/fighter/states/fighter_launch.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// A nonzero slot 0 here marks all three tables as filled, so nothing else may write it before
// FighterStateTablesFill has run.
REX_GLOBAL(FighterStateTable, gStateEntryTable);
REX_GLOBAL(FighterStateTable, gStateUpdateTable);
REX_GLOBAL(FighterStateTable, gStateMoveTable);

namespace {

using qvr1::fighter::ImageFloat;

// The player's answers.
enum InputAnswer : int32_t {
  // The values are state numbers themselves, so they must stay in step with the table slots:
  // answer 4 is entered by the routine in slot 4.
  kAnswerNone = 0,
  kAnswerButton = 1,
  kAnswerForward = 2,
  kAnswerBack = 3,
  kAnswerEnergy = 4,
  kAnswerDoubleForward = 5,
  kAnswerDoubleBack = 6,
  kAnswerSideA = 7,
  kAnswerSideB = 8,
  kAnswerNear = 9,
  kAnswerFacing = 11,
};
constexpr int8_t kInputControlFirst = 1;
constexpr int8_t kInputEnergyControl = 2;
constexpr int32_t kInputButton = 2;

FighterWork& StateFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// The angle window test of the control helpers, with a window width from the image.
int32_t InputWindow(uint32_t angle, uint32_t width) { return ValueWithinWindow(angle, ImageFloat(width)); }

}  // namespace

int16_t FighterNewestDirection(uint32_t command) {
  const CommandState& c = *rex::GuestPtr<CommandState>(command);
  const int32_t newest = c.forward_history_index;
  if (newest < 0 || newest >= kCommandHistoryEntries) {
    BattleLog().error("battle: a command history's newest entry {} is out of range", newest);
    return 0;
  }
  return c.forward_history[newest].direction;
}

// Does no range check: state must be 0 to 33, which FighterEnterState ensures for its callers.
void FighterStateEntryCall(uint32_t fighter, int32_t state) {
  FighterStateTablesFill();
  rex::GuestCall<void>(gStateEntryTable->slots[state], fighter, state);
}

void FighterEnterState(uint32_t fighter, int32_t state) {
  if (state < 0 || state >= kFighterStates) {
    BattleLog().error("battle: fighter state {} does not exist; the state stays", state);
    return;
  }
  if (state == kFighterStateNeutral) StateFighter(fighter).state_action_played = 0;
  if (state == kFighterStateLaunched) {
    FighterEnterLaunch(fighter, kLaunchByState);
    return;
  }
  FighterStateEntryCall(fighter, state);
}

// The order of the tests is the priority: the first match returns.
int32_t FighterInputThink(uint32_t fighter) {
  const FighterWork& f = StateFighter(fighter);
  const CommandState& c = f.command;
  const uint32_t command = rex::GuestAddressOf(&c);
  const int8_t control = static_cast<int8_t>(f.round_state);
  if (control < kInputControlFirst) return kAnswerNone;
  // At control 1 every answer but this one is possible. With full energy the same input falls
  // through to the later tests.
  if (f.energy < f.energy_max && control >= kInputEnergyControl && CommandTestHeldBackTapTap(command) != 0) {
    return kAnswerEnergy;
  }
  // The mask keeps the low 16 bits, so a delta of -1 is tested as 65535.
  const uint32_t angle = f.facing_delta & 0xFFFFu;
  const bool side_window = InputWindow(angle, qvr1::fighter::kSideWindow) == 1;
  const bool minus = CommandTestSideBack(command) != 0;
  // The window swaps the sides: side-back gives 8 inside it and 7 outside, side-forward the
  // reverse.
  if (minus) return side_window ? kAnswerSideB : kAnswerSideA;
  if (CommandTestSideForward(command) != 0) return side_window ? kAnswerSideA : kAnswerSideB;
  const int32_t buttons = c.button_timers[kInputButton];
  // Catches a button or direction first, so answers 1, 2 and 3 come only from outside this window.
  if (InputWindow(angle, qvr1::fighter::kFacingWindow) == 1 && (buttons > 0 || FighterNewestDirection(command) != 0)) {
    return kAnswerFacing;
  }
  if (f.skill_kind_count[kSkillKindButtonRuleOff] <= 0 && buttons > 0) {
    return InputWindow(angle, qvr1::fighter::kButtonWindow) == 1 ? kAnswerBack : kAnswerButton;
  }
  const FighterWork& o = StateFighter(f.opponent);
  const float apart = VecDistanceSq(rex::GuestAddressOf(&f.ref_points[3]), rex::GuestAddressOf(&o.ref_points[0]));
  // Squared values are compared, which spares a root; a distance equal to the limit passes.
  if (!(apart < ImageFloat(qvr1::fighter::kNearPatternDistanceSq)) && CommandTestTapTapHold(command) != 0) {
    return kAnswerNear;
  }
  // Double taps go before the single direction, which would otherwise answer 2 or 3 first.
  if (CommandTestForwardTapTap(command) != 0) return kAnswerDoubleForward;
  if (CommandTestBackTapTap(command) != 0) return kAnswerDoubleBack;
  const int16_t direction = FighterNewestDirection(command);
  if (direction > 0) return kAnswerForward;
  if (direction < 0) return kAnswerBack;
  return kAnswerNone;
}

void FighterStateEnterPlain(uint32_t fighter, int32_t state) {
  FighterWork& f = StateFighter(fighter);
  f.action_state = static_cast<uint8_t>(state);
  f.action_state_b = static_cast<uint8_t>(state);
}

REX_FUNC(FighterStateEntryCall);
REX_FUNC(FighterEnterState);
REX_FUNC(FighterInputThink);
REX_FUNC(FighterStateEnterPlain);
