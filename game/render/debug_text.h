// The debug text grid that code of every layer may print into.
#pragma once

// Empties the grid; the frame loop calls it once per frame.
void DebugTextClear();
