// The transition drawings: the black and white fades, and the table that
// gives each transition type (from 1) its drawing.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// Types 0 to 19; the entry of type 0 (the custom drawing) is not used.
inline constexpr uint32_t kTransitionTypeCount = 20;
using TransitionDrawTableType = rex::OperationTable<kTransitionTypeCount>;
REX_DECLARE_GLOBAL(TransitionDrawTableType, gTransitionDrawTable);

// The table's address, filled the first time: the star wipe for types 1 to 4
// and 8 and the white star wipe for 12 to 19, the screen split for type 5, the
// white fade for type 9 and the black fade for 6, 7 and 10.
uint32_t TransitionDrawTable();
// The drawing of a type, 0 when the table has none.
uint32_t TransitionDrawingOf(int32_t type);

// A full-screen rectangle of black (white) with alpha = progress.
void TransitionDrawFadeBlack(float progress);
void TransitionDrawFadeWhite(float progress);
