// The fighter's three state tables, filled once from the states' routines:
// the entry, the per-frame update and the per-frame movement of each state.
#include "game/battle/fighter/states/fighter_launch.h"
#include "game/battle/fighter/states/fighter_state_handlers.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/flight_steps.h"
#include "game/battle/fighter/states/state_entries.h"
#include "game/battle/fighter/states/state_moves.h"
#include "game/battle/fighter/states/state_updates.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

namespace {

void FillWith(FighterStateTable& table, uint32_t function) {
  for (auto& slot : table.slots) {
    if (slot == 0u) slot = function;
  }
}

}  // namespace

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

REX_FUNC(FighterStateTablesFill);
