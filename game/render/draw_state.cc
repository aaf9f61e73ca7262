#include "game/render/draw_state.h"

#include "rex/cpu/registration.h"

// For now keeps nothing: the draw state comes with the draw-state interface's issue.
void DrawSetFogEnable(uint32_t /*on*/) {}

// For now keeps nothing, like DrawSetFogEnable.
void DrawSetGlobalColor(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {}

REX_FUNC(DrawSetFogEnable);
REX_FUNC(DrawSetGlobalColor);
