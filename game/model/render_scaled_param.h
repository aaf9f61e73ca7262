// The user setting that the renderer's scaled-parameter operation takes (the
// picture's gamma).
#pragma once

// The setting's scale: a value of 1.0 keeps the gamma the renderer starts with.
inline constexpr float kRenderScaledParamFactor = 1.0f;

// Passes value x kRenderScaledParamFactor to the renderer's scaled-parameter operation.
void RenderSetScaledParam(float value);
