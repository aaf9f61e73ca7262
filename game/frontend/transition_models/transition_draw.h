// The transition models on screen: two drawers of the three models and the
// draw callbacks that screen transitions call once a frame with their
// progress p (0 uncovered, rising while covering). The models' motion time,
// depth and textures follow p alone; the battle's two callbacks also move
// the models in depth on wide screens and drive the screen-mode overlay, and
// the battle's exit fades the sound out. Before the set is ready they only
// reset the fade (and set depth and overlay).
#pragma once

#include <cstdint>

// The three models at motion time `time`; with `sided` slots 0 and 1 wear the per-side packages.
void TransitionModelDraw(int32_t sided, float time);
// The three models at time 0 wearing the per-side packages, shifted by `depth`.
void TransitionModelDrawSided(float depth);

void ModelTransitionBattleIn(float progress);
void ModelTransitionBattleOut(float progress);
void ModelTransitionMenu(float progress);
void ModelTransitionStill(float progress);
void ModelTransitionStillSided(float progress);
void ModelTransitionScaled(float progress);
void ModelTransitionSidedFade(float progress);
