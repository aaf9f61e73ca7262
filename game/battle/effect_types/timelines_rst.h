// Timelines R, S and T, owned by the node's player. R and S spawn one block
// of sparks at reference point 14 and again at 15: R four each on each new
// whole frame, drawn in mode 1 for a fighter in form 0 and mode 2 in any other
// form; S one each every second frame. T places one model at point 15 on
// each new whole frame, its axis turned towards point 9 (no turn when the two
// points meet) and its scale and scale speed times the image's factor.
#pragma once

#include <cstdint>

void FxTimelineR(uint32_t node);
void FxTimelineS(uint32_t node);
void FxTimelineT(uint32_t node);
