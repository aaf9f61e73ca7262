// Timelines C, D and E, bursts around a fighter owned by the node's player.
// C: every sixth frame seven sub-effects, each spawned twice from one block,
// at reference point 15 and then at 14. D: at reference point 20, every fifth
// frame three streak pairs of 1 to 3 drawn from the C runtime's generator each
// (a spawner of pairs makes count / 2, so a draw of 1 makes none), and every
// third frame four sprite bursts; its spawn window is open on every call that
// is not frozen or held, whether or not a burst fires. E: at reference point
// 20, every fifth frame two model bursts and four sprite bursts.
#pragma once

#include <cstdint>

void FxTimelineC(uint32_t node);
void FxTimelineD(uint32_t node);
void FxTimelineE(uint32_t node);
