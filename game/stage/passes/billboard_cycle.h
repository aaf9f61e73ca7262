// The billboard cycle: the extra task of the overlay family B. Its intensity
// cycles as the intensity cycle's does (rise, hold, fall to the floor, hold),
// its texture offsets scroll while the manager tasks run, and it draws the
// model of the stage data's first model slot once as a camera-facing
// billboard on the view axis, every node with mesh 18, without sounds.
#pragma once

#include <cstdint>

// The task, its work cleared and started at the floor; only while the manager tasks run.
void BillboardCycleSpawn();
void BillboardCycleRise(uint32_t task);
void BillboardCycleFall(uint32_t task);
void BillboardCycleDraw(uint32_t task);
