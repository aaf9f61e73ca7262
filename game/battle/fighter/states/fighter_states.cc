#include "game/battle/fighter/states/fighter_states.h"

#include "game/battle/battle_log.h"
#include "game/battle/command/command_patterns.h"
#include "game/battle/fighter/states/fighter_launch.h"
#include "game/battle/fighter/states/fighter_state_handlers.h"
#include "game/battle/fighter/states/flight_steps.h"
#include "game/battle/fighter/states/state_entries.h"
#include "game/battle/fighter/states/state_moves.h"
#include "game/battle/fighter/states/state_updates.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(FighterStateTable, gStateEntryTable);
REX_GLOBAL(FighterStateTable, gStateUpdateTable);
REX_GLOBAL(FighterStateTable, gStateMoveTable);

namespace {

using qvr1::fighter::ImageFloat;

// The player's answers.
enum InputAnswer : int32_t {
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

void FillWith(FighterStateTable& table, uint32_t function) {
  for (auto& slot : table.slots) {
    if (slot == 0u) slot = function;
  }
}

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

uint32_t FighterStateTablesFill() {
  // Filled once: afterwards every entry slot names a routine.
  if (gStateEntryTable->slots[0] != 0) return gStateEntryTable.address();
  // The control state handlers of the update table, by state.
  using rex::Operation;
  rex::FillOperationTable(gStateUpdateTable, {Operation<&FighterStepNeutral>(0),
                                              Operation<&FighterStepFreeKeepPhase>(1),
                                              Operation<&FighterStepFreeFollow>(2),
                                              Operation<&FighterStepFree>(3),
                                              Operation<&FighterStepCharge>(4),
                                              Operation<&FighterStepHoldRelease>(5),
                                              Operation<&FighterStepToEndEarlyReset>(6),
                                              Operation<&FighterStepToEndEarlyResetLand>(7),
                                              Operation<&FighterStepToEndEarlyResetLand>(8),
                                              Operation<&FighterStepHoldLoop>(9),
                                              Operation<&FighterStepToEndClearCount>(10),
                                              Operation<&FighterStepCancelable>(11),
                                              Operation<&FighterStepToEnd>(12),
                                              Operation<&FighterStepQueuedAction>(13),
                                              Operation<&FighterStepToEndClearFlags>(14),
                                              Operation<&FighterUpdateSequenceLaunch>(15),
                                              Operation<&FighterUpdateFormCharge>(16),
                                              Operation<&FighterStepDriftEvent>(17),
                                              Operation<&FighterStepJump>(18),
                                              Operation<&FighterStepLaunchContact>(19),
                                              Operation<&FighterStepSlide>(20),
                                              Operation<&FighterUpdateEndAirCheck>(21),
                                              Operation<&FighterUpdateClash>(24),
                                              Operation<&FighterUpdateFollowTarget>(26),
                                              Operation<&FighterUpdateFollowTarget>(27),
                                              Operation<&FighterUpdateEndToForm>(29),
                                              Operation<&FighterUpdateEndToggle>(30),
                                              Operation<&FighterUpdateEndToForm>(31),
                                              Operation<&FighterUpdateEndToForm>(32)});
  // Each entry routine in the slot of its state.
  rex::FillOperationTable(gStateEntryTable,
                          {Operation<&FighterStateEnter00>(0),      Operation<&FighterStateEnter01>(1),
                           Operation<&FighterStateEnter02>(2),      Operation<&FighterStateEnter03>(3),
                           Operation<&FighterStateEnter04>(4),      Operation<&FighterStateEnter05>(5),
                           Operation<&FighterStateEnter06>(6),      Operation<&FighterStateEnter07>(7),
                           Operation<&FighterStateEnter08>(8),      Operation<&FighterStateEnter09>(9),
                           Operation<&FighterStateEnter10>(10),     Operation<&FighterStateEnter12>(12),
                           Operation<&FighterStateEnter13>(13),     Operation<&FighterStateEnter15>(15),
                           Operation<&FighterStateEnter16>(16),     Operation<&FighterStateEnter17>(17),
                           Operation<&FighterStateEnter18>(18),     Operation<&FighterStateEnter19>(19),
                           Operation<&FighterStateEnter20>(20),     Operation<&FighterStateEnter21>(21),
                           Operation<&FighterStateEnter24>(24),     Operation<&FighterStateEnter26>(26),
                           Operation<&FighterStateEnter27>(27),     Operation<&FighterStateEnter29>(29),
                           Operation<&FighterStateEnter30>(30),     Operation<&FighterStateEnter31>(31),
                           Operation<&FighterStateEnter32>(32),     Operation<&FighterEnterState11>(11),
                           Operation<&FighterEnterKnockFlight>(14), Operation<&FighterEnterPushback>(22),
                           Operation<&FighterEnterPushbackB>(23),   Operation<&FighterEnterWallHit>(28)});
  // The movement routine of each state, chosen by what the state's entry and
  // update do (walks for the walking states, flight for the flight, the turn
  // ramps for the clash and its end).
  rex::FillOperationTable(gStateMoveTable,
                          {Operation<&FighterMoveGroundTurn>(0),        Operation<&FighterMoveTurnRamp>(1),
                           Operation<&FighterMoveApproach>(2),          Operation<&FighterMoveRetreat>(3),
                           Operation<&FighterMoveGroundStill>(4),       Operation<&FighterMoveApproachAlt>(5),
                           Operation<&FighterMoveTurnBrief>(6),         Operation<&FighterMoveTurnBriefOption>(7),
                           Operation<&FighterMoveTurnBriefOption>(8),   Operation<&FighterMoveApproach>(9),
                           Operation<&FighterMoveTurnUntilSettled>(10), Operation<&FighterMoveTurnByStick>(11),
                           Operation<&FighterMoveGroundStill>(12),      Operation<&FighterMoveReleaseContext>(13),
                           Operation<&FighterPoseFlight>(14),           Operation<&FighterMoveSnapToStage>(15),
                           Operation<&FighterUpdateMashTimer>(16),      Operation<&FighterMoveGroundStill>(17),
                           Operation<&FighterMoveFreeze>(18),           Operation<&FighterMoveFreeze>(19),
                           Operation<&FighterMoveGroundStillAlt>(20),   Operation<&FighterMoveAirTurnAlt>(21),
                           Operation<&FighterMoveBallistic>(22),        Operation<&FighterMoveGroundTurnAlt>(23),
                           Operation<&FighterMoveTurnRampCappedA>(24),  Operation<&FighterMoveGroundStill>(25),
                           Operation<&FighterMoveTurnBrief>(26),        Operation<&FighterMoveTurnBrief>(27),
                           Operation<&FighterMoveGroundTurnAlt>(28),    Operation<&FighterMoveSettle>(29),
                           Operation<&FighterMoveTurnUntilSettled>(30), Operation<&FighterMoveAirTurn>(31),
                           Operation<&FighterMoveTurnRampCappedB>(32),  Operation<&FighterMoveGroundStill>(33)});
  // The jump (18), the flight to a stage contact (19) and the slide (20) have
  // update routines, and the knock-back flight (14) its pose as its movement.
  // The landing (15) and the form state (16) run what their entries arm (the
  // sequence trigger, the recovery timer, which mashing runs down as the form
  // state's movement); the other states without an update here (22, 23, 25,
  // 28, 33) do nothing each frame. States 25 and 33 have no routine of
  // their own: they are entered plainly (the state number stored, nothing started).
  FillWith(*gStateEntryTable, rex::GuestAddressOfFunction<&FighterStateEnterPlain>());
  FillWith(*gStateUpdateTable, rex::GuestAddressOfFunction<&StubNoOp>());
  return gStateEntryTable.address();
}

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

int32_t FighterInputThink(uint32_t fighter) {
  const FighterWork& f = StateFighter(fighter);
  const CommandState& c = f.command;
  const uint32_t command = rex::GuestAddressOf(&c);
  const int8_t control = static_cast<int8_t>(f.round_state);
  if (control < kInputControlFirst) return kAnswerNone;
  if (f.energy < f.energy_max && control >= kInputEnergyControl && CommandTestHeldBackTapTap(command) != 0) {
    return kAnswerEnergy;
  }
  const uint32_t angle = f.facing_delta & 0xFFFFu;
  const bool side_window = InputWindow(angle, qvr1::fighter::kSideWindow) == 1;
  const bool minus = CommandTestSideBack(command) != 0;
  if (minus) return side_window ? kAnswerSideB : kAnswerSideA;
  if (CommandTestSideForward(command) != 0) return side_window ? kAnswerSideA : kAnswerSideB;
  const int32_t buttons = c.button_timers[kInputButton];
  if (InputWindow(angle, qvr1::fighter::kFacingWindow) == 1 && (buttons > 0 || FighterNewestDirection(command) != 0)) {
    return kAnswerFacing;
  }
  if (f.skill_kind_count[kSkillKindButtonRuleOff] <= 0 && buttons > 0) {
    return InputWindow(angle, qvr1::fighter::kButtonWindow) == 1 ? kAnswerBack : kAnswerButton;
  }
  const FighterWork& o = StateFighter(f.opponent);
  const float apart = VecDistanceSq(rex::GuestAddressOf(&f.ref_points[3]), rex::GuestAddressOf(&o.ref_points[0]));
  if (!(apart < ImageFloat(qvr1::fighter::kNearPatternDistanceSq)) && CommandTestTapTapHold(command) != 0) {
    return kAnswerNear;
  }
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

REX_FUNC(FighterStateTablesFill);
REX_FUNC(FighterStateEntryCall);
REX_FUNC(FighterEnterState);
REX_FUNC(FighterInputThink);
REX_FUNC(FighterStateEnterPlain);
