// The fighter's 34 control states: the three project tables indexed by the
// state number (entry, per-frame update, per-frame movement), entering a
// state, and the state that the player's input asks for.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFighterStates = 34;
// States the fighter core gives a role: neutral, and launched (entered through the launch).
inline constexpr int32_t kFighterStateNeutral = 0;
inline constexpr int32_t kFighterStateLaunched = 18;

using FighterStateTable = rex::OperationTable<kFighterStates>;
// Entry n enters state n [FighterStateEnterTable].
REX_DECLARE_GLOBAL(FighterStateTable, gStateEntryTable);
// The per-frame handlers the pose task calls, first and second [FighterStateUpdateTable, FighterStateMoveTable].
REX_DECLARE_GLOBAL(FighterStateTable, gStateUpdateTable);
REX_DECLARE_GLOBAL(FighterStateTable, gStateMoveTable);

// Fills the three tables the first time from the states' routines
// (fighter_state_table.cc); returns the entry table's address.
uint32_t FighterStateTablesFill();
// Calls entry `state` of the entry table with the fighter and the state.
void FighterStateEntryCall(uint32_t fighter, int32_t state);

// Enters state `state` (0..33; another number is refused, logged): 0 clears
// stateActionPlayed first, 18 goes through the launch.
void FighterEnterState(uint32_t fighter, int32_t state);
// The control state the player's input asks for: 0 to 9 or 11.
int32_t FighterInputThink(uint32_t fighter);
// The direction (signed) of the newest entry of the command state's direction
// history; 0, logged, when its index is out of range.
int16_t FighterNewestDirection(uint32_t command);
// The entry of a state whose routine has not come yet: the state number in
// both state bytes.
void FighterStateEnterPlain(uint32_t fighter, int32_t state);
