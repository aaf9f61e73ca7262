// Timelines F, I, J and Q: on each call whose whole age has moved on, a small
// burst at one reference point of the fighter: I four sprites at point 15 in
// colour row 1, J four at point 19 in row 2 and Q four at point 19 in row 1
// (the colour table's rows), F two sprites and two models at point 14. The
// sub-effects of I and J are the fighter's player's, those of F and Q the
// node's player's.
#pragma once

#include <cstdint>

void FxTimelineF(uint32_t node);
void FxTimelineI(uint32_t node);
void FxTimelineJ(uint32_t node);
void FxTimelineQ(uint32_t node);
