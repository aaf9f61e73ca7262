// The battle's motion scale table: entry (i, j) scales a motion of character
// j played by character i by scale[i] / scale[j]; a row pointer per
// character lets the motion evaluator pick the row by the instance's
// character and the entry by the motion's.
#pragma once

#include "game/battle/state/battle_work.h"

// Fills the row pointers and the 25 x 25 entries of the work's table.
void BattleMotionScaleFill(BattleWork& work);
