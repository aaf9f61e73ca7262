// Timelines F, H, I, J and Q: on each call whose whole age has moved on, a
// small burst at points of the fighter: I four sprites at reference point 15
// in colour row 1, J four at point 19 in row 2 and Q four at point 19 in row 1
// (the colour table's rows), F two sprites and two models at point 14, and H a
// sprite and a model at each of two tips, points 10 and 11 moved a fixed
// length further along the segments from points 8 and 9 (a segment of no
// length leaves its tip on the point). The sub-effects of H, I and J are the
// fighter's player's, those of F and Q the node's player's.
#pragma once

#include <cstdint>

void FxTimelineF(uint32_t node);
void FxTimelineH(uint32_t node);
void FxTimelineI(uint32_t node);
void FxTimelineJ(uint32_t node);
void FxTimelineQ(uint32_t node);
