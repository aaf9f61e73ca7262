// Services that the model part drawing calls and that their owners (the draw
// colours of the render core, the model files, the renderer and the graphics
// library) define. A use before an owner is linked is a fatal error naming it
// (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/platform_objects.h"
#include "rex/memory/guest_globals.h"

// Draw colours.
[[gnu::weak]] void DrawColorVecA(uint32_t out, uint32_t render_state);
[[gnu::weak]] void DrawFogColorVec(uint32_t out, uint32_t render_state);
// Binds entry `index` of the current texture set to a texture stage.
[[gnu::weak]] void RenderCallWithContext(uint32_t stage, int32_t index);

// The model files: the scene lights' sum [gAmbientColour] and the world
// matrix of the mesh being drawn [gPartWorldMatrix].
[[gnu::weak]] extern rex::GuestGlobal<Vec4> gSceneLightVector;
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gModelWorldMatrix;

// The renderer's operations that its table does not hold yet.
[[gnu::weak]] void RenderSetDrawValue(uint32_t renderer, int32_t value);
[[gnu::weak]] uint32_t RenderGetShaderVector(uint32_t renderer);
// The graphics library: the full inverse of m into out (determinant not
// stored when 0), and the device binding.
[[gnu::weak]] uint32_t GpuMatrixInverse(uint32_t out, uint32_t determinant, uint32_t m);
[[gnu::weak]] void GpuSetBoundObject(uint32_t device, uint32_t object);
