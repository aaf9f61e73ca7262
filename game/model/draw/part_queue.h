// The deferred part queue: model parts that must be drawn after the scene, in
// order of depth, are queued with a snapshot of the whole draw state in force
// when they were met and a sort key; the flush draws them largest key first,
// each with its own state, then puts the live state back and empties the
// queue. The queues are the render core's (game/render/view/part_queues.h);
// the queued records live in the frame's draw scratch area.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/state/draw_context.h"
#include "rex/base/byte_order.h"

// A queued part with the draw state captured at its add (640 bytes).
struct ModelQueueItem {
  rex::be<int32_t> marker;          // +0 always -1
  rex::be<uint32_t> task_data;      // +4 the current data block
  rex::be<uint32_t> task_param;     // +8
  rex::be<uint32_t> part;           // +12 ModelDrawPart's mesh data
  rex::be<uint32_t> part_arg;       // +16 and subset
  rex::be<float> param_a;           // +20 gDrawParamA
  rex::be<float> param_b;           // +24
  rex::be<uint32_t> flag_a;         // +28 the work block's partFlagA
  rex::be<uint32_t> flag_b;         // +32 partFlagB
  rex::be<uint32_t> flag_mask;      // +36 with the fog bit of the fog switch
  rex::be<uint32_t> flag_values;    // +40 outside the mask only
  rex::be<uint32_t> view_bits;      // +44 bit 1: gDrawAuxFlag [gDrawOverlay]
  rex::be<float> fog_enable;        // +48 gFogEnable as a float
  rex::be<float> fog_start;         // +52
  rex::be<float> fog_end;           // +56
  rex::be<float> fog_scale;         // +60
  rex::be<float> fog_aux_b;         // +64
  rex::be<float> fog_aux_a;         // +68
  rex::be<uint32_t> fog_colour;     // +72
  rex::be<uint32_t> state_word_c;   // +76 gDrawColorA [gDrawStateWordC]
  rex::be<uint32_t> state_word_d;   // +80 gDrawAlphaA [gDrawStateWordD]
  rex::be<uint32_t> mode_words[2];  // +84
  uint8_t unused_92[20];
  rex::be<uint64_t> mode_qwords[2];  // +112
  Vec4 global_colour;                // +128
  DrawContextBlock context;          // +144 with the part's world matrix and the queue's matrix
  rex::be<uint32_t> hook_words[2];   // +624 the capture hook's, for the apply hook
  uint8_t unused_632[8];
};
REX_CHECK_OFFSET(ModelQueueItem, fog_enable, 48);
REX_CHECK_OFFSET(ModelQueueItem, mode_words, 84);
REX_CHECK_OFFSET(ModelQueueItem, mode_qwords, 112);
REX_CHECK_OFFSET(ModelQueueItem, global_colour, 128);
REX_CHECK_OFFSET(ModelQueueItem, context, 144);
REX_CHECK_OFFSET(ModelQueueItem, hook_words, 624);
REX_CHECK_SIZE(ModelQueueItem, 640);

inline constexpr uint32_t kModelQueueFirst = 0;   // [gModelQueue]
inline constexpr uint32_t kModelQueueSecond = 1;  // [gModelQueueSecond], never flushed

// Queue a part on the first or the second queue, with the float key
// truncated to an integer (saturating; NaN sorts lowest). A full queue or
// scratch area refuses the part (logged).
void ModelQueueAdd(uint32_t part, uint32_t part_arg, uint32_t matrix, float key);
void ModelQueueAddSecond(uint32_t part, uint32_t part_arg, uint32_t matrix, float key);
// The same with an integer key.
void ModelQueueAddKeyed(uint32_t queue, uint32_t part, uint32_t part_arg, uint32_t matrix, int32_t key);
// Draws the first queue largest key first and restores the draw state.
void ModelQueueFlush();
