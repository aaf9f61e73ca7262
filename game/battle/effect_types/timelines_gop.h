// Timelines G, O and P, layered bursts owned by the node's player on every
// call whose whole age their period divides: G every fourth frame at reference
// point 20 (models, two streak bursts, an oriented quad burst and four sprite
// bursts), O every second frame at point 15 (three sprite bursts and streaks)
// and P every fourth frame at point 20 (sprites and streaks).
#pragma once

#include <cstdint>

void FxTimelineG(uint32_t node);
void FxTimelineO(uint32_t node);
void FxTimelineP(uint32_t node);
