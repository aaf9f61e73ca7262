// Mesh drawing: each batch of a node's mesh is culled by its bounding sphere,
// offered to the batch filter hook, given its shading programme and drawn at
// once through the render core's part drawing, or, when its draw flags ask for
// deferred drawing, queued with a depth key in the part queue.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// What the batch filter hook is given of a batch (160 bytes, zeroed first).
struct MeshBatchInfo {
  rex::be<uint32_t> flag_word;    // +0 the part's draw flags as stored
  rex::be<uint32_t> part_word_a;  // +4 the part's words at +60,
  rex::be<uint32_t> part_word_b;  // +8 +48
  rex::be<uint32_t> part_word_c;  // +12 and +52
  rex::be<float> centre[3];       // +16 the batch's sphere
  rex::be<float> radius;          // +28
  Vec4 part_vector_b;             // +32 the part's vector at +16
  Vec4 part_vector_a;             // +48 and at +0
  uint8_t unused_64[80];
  rex::be<uint32_t> batch;  // +144
  uint8_t unused_148[12];
};
REX_CHECK_OFFSET(MeshBatchInfo, part_vector_a, 48);
REX_CHECK_OFFSET(MeshBatchInfo, batch, 144);
REX_CHECK_SIZE(MeshBatchInfo, 160);

// The scratch buffer a batch hook is given.
inline constexpr uint32_t kBatchHookBufferBytes = 320;
// Draw flags of a batch: deferred drawing; the effect field; its value that hides a batch.
inline constexpr uint32_t kDrawFlagDeferred = 0x80000000u;
inline constexpr uint32_t kDrawFlagEffectField = 0x03C00000u;
inline constexpr uint32_t kDrawFlagEffectHidden = 0x00C00000u;

// 0: deferred batches go to the first part queue, else to the second.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gDeferQueueSelect);

// Draws the NodeMesh at the current matrix; returns 0. The matrix save slot
// holds the view matrix afterwards.
int32_t MeshDraw(uint32_t mesh);
// Selects the programme of a batch with the resolved flags: 1 when it changed,
// 0 when it is the one selected, -1 when the selection hook vetoed it.
int32_t MeshProgramSelect(uint32_t flags);
