// The draw context: the 480-byte block of model-drawing state that the
// deferred part queue of the model code copies whole with every queued part
// and puts back before drawing it. It holds the light mode and enables, the
// light matrices, the world matrix of the mesh being drawn and the matrix that
// the mesh drawing hands the queue with each part [DrawContextBlock].
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kLightSlotCount = 4;

struct LightEnableBytes {
  uint8_t slot[kLightSlotCount];  // 0 off, 1 on
};
REX_CHECK_SIZE(LightEnableBytes, 4);

struct DrawContextBlock {
  rex::be<int32_t> light_mode;    // +0 [gLightMode]
  LightEnableBytes light_enable;  // +4 [gLightEnable]
  uint8_t unused_8[8];            // +8
  Matrix44 model_world_matrix;    // +16 [gModelWorldMatrix, gPartWorldMatrix]
  Matrix44 light_single_matrix;   // +80 mode-0 source [gLightSingleMatrix]
  Matrix44 light_dir_table;       // +144 mode-1 source: column i = scaled direction of slot i
  Matrix44 light_color_table;     // +208 mode-1 source: row i = colour of slot i
  Matrix44 light_dir_matrix;      // +272 live [gLightDirMatrix]
  Matrix44 light_color_matrix;    // +336 live colours of mode 1 [gLightColorMatrix]
  Matrix44 mesh_aux_matrix;       // +400 [gMeshAuxMatrix]
  uint8_t unused_464[16];         // +464
};
REX_CHECK_OFFSET(DrawContextBlock, light_enable, 4);
REX_CHECK_OFFSET(DrawContextBlock, model_world_matrix, 16);
REX_CHECK_OFFSET(DrawContextBlock, light_single_matrix, 80);
REX_CHECK_OFFSET(DrawContextBlock, light_dir_matrix, 272);
REX_CHECK_OFFSET(DrawContextBlock, mesh_aux_matrix, 400);
REX_CHECK_SIZE(DrawContextBlock, 480);

REX_DECLARE_GLOBAL(DrawContextBlock, gDrawContext);
