// Holders of one device object each: a pixel shader bound through its owner's
// device, and an index buffer that is locked for writing and unlocked to hand
// the indices to the GPU. Destroying a holder releases its object. Binding or
// locking an empty holder is refused with a logged error.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct Renderer;

struct RenderPixelShader {
  rex::be<uint32_t> table;
  rex::gptr<Renderer> owner;  // the renderer whose device binds the shader; 0 until created
  rex::be<uint32_t> shader;   // 0 = none
};
REX_CHECK_SIZE(RenderPixelShader, 12);

struct RenderIndexBuffer {
  rex::be<uint32_t> table;
  rex::be<uint32_t> buffer;  // 0 = none
};
REX_CHECK_SIZE(RenderIndexBuffer, 8);

// Index-buffer operations by slot.
inline constexpr uint32_t kIndexBufferLock = 1;
inline constexpr uint32_t kIndexBufferUnlock = 2;

uint32_t RenderPixelShaderInit(uint32_t holder);
uint32_t RenderPixelShaderCreate(uint32_t holder, uint32_t owner, uint32_t microcode);
void RenderPixelShaderBind(uint32_t holder);
void RenderPixelShaderDestroy(uint32_t holder);
uint32_t RenderPixelShaderDelete(uint32_t holder, uint32_t flags);

uint32_t RenderIndexBufferInit(uint32_t holder);
uint32_t RenderIndexBufferCreate(uint32_t holder, uint32_t renderer, uint32_t length, uint32_t index_size);
uint32_t RenderIndexBufferLock(uint32_t holder);
void RenderIndexBufferUnlock(uint32_t holder);
void RenderIndexBufferDestroy(uint32_t holder);
uint32_t RenderIndexBufferDelete(uint32_t holder, uint32_t flags);
