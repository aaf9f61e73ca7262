// Services that the render core calls and that their owners (the view set-up,
// the model files, the renderer and the graphics library)
// define under these names. Until a program links an owner, a use is a fatal
// error naming it (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The view matrix that ViewSetMatrix keeps.
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gViewMatrix;

// The model files: the scene lights' sum [gAmbientColour] and the world
// matrix of the mesh being drawn [gPartWorldMatrix].
[[gnu::weak]] extern rex::GuestGlobal<Vec4> gSceneLightVector;
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gModelWorldMatrix;
// The screen clear of the model code [ScreenClear]: mode and level.
[[gnu::weak]] void ScreenFadeSet(int32_t mode, int32_t level);

// The renderer's operations that its table does not hold yet: one integer
// render setting, the float4 loaded into vertex constant 12 of every draw, the
// viewport from four floats (null: the full frame).
[[gnu::weak]] void RenderSetDrawValue(uint32_t renderer, int32_t value);
[[gnu::weak]] uint32_t RenderGetShaderVector(uint32_t renderer);
[[gnu::weak]] void RenderSetViewport(uint32_t renderer, uint32_t rectangle);
// The 28-byte description of a texture object.
[[gnu::weak]] uint32_t TextureGetDesc(uint32_t texture);

// The graphics library: the full inverse of m into out (determinant not
// stored when 0), and the device binding.
[[gnu::weak]] uint32_t GpuMatrixInverse(uint32_t out, uint32_t determinant, uint32_t m);
[[gnu::weak]] void GpuSetBoundObject(uint32_t device, uint32_t object);

