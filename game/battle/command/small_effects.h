// The small battle effects' tasks as the fighter actions end them.
#pragma once

// Ends every small battle effect task.
void BattleFxKillAll();

// Starts the matrix effect of the 64-byte block at `block` (a position and
// eleven floats); nothing until the fighter actions' effects come.
void FighterStartMatrixDraw(uint32_t block);
