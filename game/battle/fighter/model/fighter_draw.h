// The fighters' drawing: the view pass hands each visible fighter to the 3D
// view pass; the draw task lights each fighter with its own light set from the
// scene lights at its position and draws its model and held item under the
// stage fog, pulled toward its flash colour and, for the focused player,
// toward the focus tint; the fighters' view positions.
#pragma once

#include <cstdint>

// The view pass of both fighters (task update function).
void FighterViewPassTask(uint32_t task);
// Draws both fighters (task update function).
void FighterDrawTask(uint32_t task);
// Rebuilds the fighter's light set from the scene lights at its point 0.
void FighterBuildLightSet(uint32_t fighter);
// Draws one fighter with its held item; a hidden fighter is skipped.
void FighterDraw(uint32_t fighter);
// Draws the fighter's held item on its own bone slot, on the opponent's, or both.
void FighterDrawHeldItem(uint32_t fighter);
// The fighter's view parameter block; 0 when it is hidden or has no block.
uint32_t FighterMakeViewBlock(uint32_t fighter);
// The fighter's position in the view, divided by the depth in front of the viewer.
void FighterUpdateViewPosition(uint32_t fighter);
