// Timelines A and B: while their node lives, a fixed burst of sub-effects at
// reference point 20 of the fighter on every call whose whole age is a
// multiple of the period (4 for A, 5 for B): A a model, straight streaks and
// three sprite bursts owned by the fighter's player, B four sprite bursts and
// two of streaks from the player's own resources, owned by the node's player.
#pragma once

#include <cstdint>

void FxTimelineA(uint32_t node);
void FxTimelineB(uint32_t node);
