// What the run methods of the screen and stage object kinds read of the
// thread that queued their object: its interpreter work and context, and the
// words +112 to +124 of its own 128-byte block (v14), which keep the texture
// scroll or the depth range.
#pragma once

#include <cstdint>

#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct TextureScrollBlock {
  uint8_t unused_0[112];
  rex::be<float> u;       // +112 position
  rex::be<float> v;       // +116
  rex::be<float> step_u;  // +120 added each frame
  rex::be<float> step_v;  // +124
};
REX_CHECK_OFFSET(TextureScrollBlock, u, 112);
REX_CHECK_SIZE(TextureScrollBlock, kScriptThreadBlockBytes);

struct DepthRangeBlock {
  uint8_t unused_0[112];
  rex::be<int32_t> depths[4];  // +112 projected depths
};
REX_CHECK_OFFSET(DepthRangeBlock, depths, 112);
REX_CHECK_SIZE(DepthRangeBlock, kScriptThreadBlockBytes);

// The own block of a live thread (or of a thread snapshot, whose v14 is the live thread's block).
template <typename Block>
Block& ThreadOwnBlock(uint32_t thread) {
  return *rex::GuestPtr<Block>(ScriptThreadAt(thread).v[kRegThreadBlock]);
}

// The interpreter work of the task whose thread queued the object.
ScriptTaskWork& ScreenObjectWork(uint32_t object);
// True when the context of that task is paused.
bool ScreenObjectContextPaused(uint32_t object);
// The snapshot of the thread inside the object.
uint32_t ScreenObjectThread(uint32_t object);
