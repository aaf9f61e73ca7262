// Services of the view set-up, the platform layer and the task manager that
// the primitive batch, its vertices, the screen overlay and the start-up
// resources call. Their owners define them under these names; until a program
// links an owner, a use is a fatal error naming it (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The view matrix that ViewSetMatrix keeps.
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gViewMatrix;

// The renderer's float4 loaded into vertex constant 12 of every draw.
[[gnu::weak]] uint32_t RenderGetShaderVector(uint32_t renderer);
// Sets the viewport from four floats (null: the full frame).
[[gnu::weak]] void RenderSetViewport(uint32_t renderer, uint32_t rectangle);
// The general inverse of a matrix into out.
[[gnu::weak]] void GpuMatrixInverse(uint32_t out, uint32_t matrix);
// The 28-byte description of a texture object.
[[gnu::weak]] uint32_t TextureGetDesc(uint32_t texture);
// The screen clear of the model code [ScreenClear]: mode and level.
[[gnu::weak]] void ScreenFadeSet(int32_t mode, int32_t level);

// The current data block of the task manager (a texture set or a resource
// package) and its offset table, and its selection.
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gTaskCurData;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gTaskCurSection;
[[gnu::weak]] void TaskSetCurrentData(uint32_t data, uint32_t parameter);
