/*
 * Serves per-frame resources from pairs indexed by the low bit of `frame_index`: a colour target
 * slot, and an arena that hands out GPU memory by moving `top` upwards. A caller needing alignment
 * calls RenderFrameAlign just before RenderFrameAlloc, which adds no padding itself.
 */
#include "game/platform/renderer/renderer.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(rex::be<uint32_t>, gVblankEvent);
REX_GLOBAL(rex::be<uint32_t>, gTextureLoadWaitMs);

uint32_t RenderFrameSlot(uint32_t renderer) {
  return renderer + offsetof(Renderer, frame_color_target) +
         (RendererAt(renderer)->frame_index & 1) * sizeof(SharedRef);
}
REX_FUNC(RenderFrameSlot);

uint32_t RenderFrameAlign(uint32_t renderer, uint32_t alignment) {
  RenderFrameArena& arena = RendererAt(renderer)->frame_arena[RendererAt(renderer)->frame_index & 1];
  // `alignment` must be a power of two: with 128, a top of 0x1005 becomes 0x1080.
  arena.top = (arena.top + alignment - 1) & ~(alignment - 1);
  return arena.top;
}
REX_FUNC(RenderFrameAlign);

uint32_t RenderFrameAlloc(uint32_t renderer, uint32_t, uint32_t size) {
  RenderFrameArena& arena = RendererAt(renderer)->frame_arena[RendererAt(renderer)->frame_index & 1];
  const uint64_t end = static_cast<uint64_t>(arena.base) + arena.capacity;
  // Summed in 64 bits so a huge size cannot wrap past the check.
  if (static_cast<uint64_t>(arena.top) + size > end) return 0;
  const uint32_t block = arena.top;
  arena.top = block + size;
  return block;
}
REX_FUNC(RenderFrameAlloc);

void RenderVblankCallback() { sdk::sys::SysSetEvent(*gVblankEvent); }
REX_FUNC(RenderVblankCallback);
