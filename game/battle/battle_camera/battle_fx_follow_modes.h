// The follow camera's two modes, run every frame by the follow step, chosen by
// the request's mode index through the project table gBattleFxFollowModes:
// frame both fighters from the side the camera is on, stepping round stage
// walls through five candidate places (the avoidance step), or keep beside the
// fighters at a distance and angle their press counts set. Both hold while the
// battle is paused.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kBattleFxFollowModeCount = 2;
using BattleFxFollowModeTable = rex::OperationTable<kBattleFxFollowModeCount>;
REX_DECLARE_GLOBAL(BattleFxFollowModeTable, gBattleFxFollowModes);
// The table, filled the first time it is asked for.
BattleFxFollowModeTable& BattleFxFollowModes();

void BattleFxFollowFrame();
void BattleFxFollowSide();
