// The transition drawings: the black and white fades, and the table that
// gives each transition type (from 1) its drawing.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// Types 0 to 12; the entry of type 0 (the custom drawing) is not used.
inline constexpr uint32_t kTransitionTypeCount = 13;
using TransitionDrawTableType = rex::OperationTable<kTransitionTypeCount>;
REX_DECLARE_GLOBAL(TransitionDrawTableType, gTransitionDrawTable);

// The table's address, filled the first time: the white fade for types 9 and
// 12, the black fade for the others.
uint32_t TransitionDrawTable();
// The drawing of a type, 0 when the table has none.
uint32_t TransitionDrawingOf(int32_t type);

// A full-screen rectangle of black (white) with alpha = progress.
void TransitionDrawFadeBlack(float progress);
void TransitionDrawFadeWhite(float progress);
