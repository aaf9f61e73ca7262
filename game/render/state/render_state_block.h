// The build, the upload and the application of the render state block
// (render_state_record.h): a batch or model part builds the block from its
// draw flags, its blend mode (stateB), its sampler word (stateC) and the
// draw-state settings and sends it to the renderer.
#pragma once

#include <cstdint>

#include "game/render/work/render_state_record.h"

// Read-only values of the build and the upload.
inline constexpr uint32_t kAlphaFuncTable[8] = {0, 1, 2, 3, 4, 5, 6, 7};  // comparison codes
inline constexpr float kFogVisibleEpsilon = 1.0e-3f;   // fog counts only while both aux values exceed it
inline constexpr float kRenderLevelScale = 0.125f;     // level value 0..7 to the level float
inline constexpr float kByteToColour = 1.0f / 255.0f;  // the fog factors' byte-to-colour scale

// Builds a block from the flags and state words, copies it to the work block's
// render state and sends it to the renderer; returns the render state's address.
uint32_t RenderStateApply(uint32_t work, uint32_t draw_flags, uint64_t state_b, uint64_t state_c);
// Fills `out` from the draw flags and the two state words; returns out.
uint32_t RenderStateBuild(uint32_t out, uint32_t draw_flags, uint64_t state_b, uint64_t state_c,
                          uint32_t stencil_switch, uint32_t override_switch);
// Sends the block's states to the renderer.
void RenderStateUpload(uint32_t block, uint32_t renderer);
