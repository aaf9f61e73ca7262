// Where drawing goes and how a frame leaves the GPU: the target switch (a
// target left is resolved into its texture; one bound again may have its
// picture restored) and the end of frame (resolve the frame target, draw it
// onto the back buffer, present, reset the frame's arena and flip the frame).
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"

inline constexpr uint32_t kSetTargetRestoreColour = 1;
inline constexpr uint32_t kSetTargetRestoreDepth = 2;

// `colour` and `depth` are shared references to render-target textures (either may be empty).
void RenderSetTarget(uint32_t renderer, uint32_t colour, uint32_t depth, uint32_t flags);
void RenderEndFrame(uint32_t renderer);
// Unbinds samplers 0 to 2, streams 0 and 1 and the index buffer.
void RenderUnbindInputs(uint32_t device);
// Empties a reference: object and control words 0, the old control block released.
void RenderEmptyRef(SharedRef& ref);
