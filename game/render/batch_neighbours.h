// Services of the draw-state interface, the render state block, the colour
// selection, the light matrices, the view set-up and the platform layer that
// the primitive batch, its vertices, the screen overlay and the start-up
// resources call. Their owners define them under these names; until a program
// links an owner, a use is a fatal error naming it (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Builds the render state block at work + 4 from the draw flags and the two
// state words and applies it to the renderer.
[[gnu::weak]] void RenderStateApply(uint32_t work, uint32_t draw_flags, uint64_t state_b, uint64_t state_c);
// The colour sent to the shaders for a colour (four floats) under the colour
// mode of a render state block; writes four floats to out.
[[gnu::weak]] void DrawColorSelect(uint32_t out, uint32_t render_state, uint32_t colour);

// Packed colours of the draw state: red bits 0-7, green 8-15, blue 16-23.
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gDrawColorA;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gDrawAlphaA;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gDrawColorB;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gDrawAlphaB;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gFogColor;
// The light directions, one per column of the upper three rows.
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gLightDirMatrix;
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
