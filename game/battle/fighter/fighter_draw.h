// The fighters' drawing: the view pass, the draw task and the fighters' view positions.
#pragma once

#include <cstdint>

// The view pass of both fighters (task update function).
void FighterViewPassTask(uint32_t task);
// Draws both fighters (task update function).
void FighterDrawTask(uint32_t task);
// The fighter's position in the view.
void FighterUpdateViewPosition(uint32_t fighter);
