// The region record of the system work block [ViewSlotTable]: the 1024 x 1024
// region target and the matrices and factors that place models in the region.
// Its reset, its one view slot, the target made at start-up, and the release
// of a member reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/shared_ref.h"
#include "rex/base/byte_order.h"

// The region's size factors: a sphere's radius times kx and ky, the region's
// extents bx and by.
struct RegionFactors {
  rex::be<float> radius_x;  // kx
  rex::be<float> radius_y;  // ky
  rex::be<float> base_x;    // bx
  rex::be<float> base_y;    // by
};
REX_CHECK_SIZE(RegionFactors, 16);

struct RegionRecord {
  SharedRef target;  // +0 the 1024 x 1024 region target [target]
  uint8_t unused_8[8];
  Vec4 vector;                  // +16
  Matrix44 matrix_a;            // +32
  Matrix44 matrix_b;            // +96
  Matrix44 space_matrix;        // +160
  Matrix44 base_matrix;         // +224
  Vec4 bounds;                  // +288
  RegionFactors factors;        // +304
  Vec4 direction;               // +320
  rex::be<int32_t> slot_count;  // +336 [used]
};
REX_CHECK_SIZE(RegionRecord, 340);
REX_CHECK_OFFSET(RegionRecord, vector, 16);
REX_CHECK_OFFSET(RegionRecord, matrix_a, 32);
REX_CHECK_OFFSET(RegionRecord, matrix_b, 96);
REX_CHECK_OFFSET(RegionRecord, space_matrix, 160);
REX_CHECK_OFFSET(RegionRecord, base_matrix, 224);
REX_CHECK_OFFSET(RegionRecord, bounds, 288);
REX_CHECK_OFFSET(RegionRecord, factors, 304);
REX_CHECK_OFFSET(RegionRecord, direction, 320);
REX_CHECK_OFFSET(RegionRecord, slot_count, 336);

// The record holds one view slot, handed out once between resets.
inline constexpr int32_t kViewSlots = 1;

// Empties the record's target reference (without a release) and its slot count [ViewSlotsInit].
void SystemWorkResetBatch(uint32_t record);
// Frees the view slot: the slot count becomes 0.
void ViewSlotsReset(uint32_t record);
// The index of the view slot (0) while it is free, which it then no longer is; -1 when it is taken.
int32_t ViewSlotAlloc(uint32_t record);
// Makes the 1024 x 1024 render target and assigns it to the reference at `destination`.
void RenderTargetCreate1024(uint32_t destination, uint32_t renderer);
// Releases the reference at `ref` when it holds a control block; both words keep their values.
void SharedPtrReleaseMember(uint32_t ref);
