// The event camera's modes, run each unpaused frame while the event camera is
// active, chosen by the request's mode index through the project table
// gBattleFxEventModes: orbit one fighter, place the camera once, place it and
// track the target, glide to a pose, swing about a fighter over a duration
// (the round's result view, mode 4, hands an eye, a target and a duration).
// Each reads the request's two selectors and the event parameter block and
// writes only the event camera. BattleFxCameraCollide keeps an eye in front of
// the stage's walls.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kBattleFxEventModeCount = 6;
using BattleFxEventModeTable = rex::OperationTable<kBattleFxEventModeCount>;
REX_DECLARE_GLOBAL(BattleFxEventModeTable, gBattleFxEventModes);
// The table, filled the first time it is asked for.
BattleFxEventModeTable& BattleFxEventModes();

void BattleFxEventOrbit();
void BattleFxEventPlace();
void BattleFxEventTrack();
void BattleFxEventSwing();
void BattleFxEventGlide();
// The sixth mode: the camera stays as it is.
void BattleFxEventHold();

// out = the first stage hit between `from` and `to` when it lies close to `to`, else `to`.
void BattleFxCameraCollide(uint32_t out, uint32_t from, uint32_t to);
