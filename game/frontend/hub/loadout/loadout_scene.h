// Sub-screen B's frame around its drawing: the set-up task empties the draw
// list and sets B's view and light for the frame (0xA010), two passes draw and
// empty what the tasks below them posted (0xA100 and 0xA300; the model is
// drawn directly between them), and the fade task moves the fade level (the
// alpha of ScreenBTints[2]) by ScreenBFadeSpeed until it reaches 0 or 1.
#pragma once

#include <cstdint>

void ScreenBSceneSetup(uint32_t task);
void ScreenBSceneDraw(uint32_t task);
void ScreenBFadeStep(uint32_t task);
// The fade level, the alpha of the third tint.
float ScreenBFadeLevel();
