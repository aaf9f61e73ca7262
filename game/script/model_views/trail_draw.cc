/*
 * Turns a thread's ring of recorded positions into a strip facing the eye and submits it as one
 * batch. TrailDraw finds the ring by the work's thread and the eye by the context's slot,
 * BuildRibbon computes the pairs in guest stack memory, and the vertices go out left then right,
 * pair by pair. A position must have been recorded since the ring's last reset: with the index
 * still at -1 the walk would begin at entry 47 and show old places.
 */
#include "game/script/model_views/trail_draw.h"

#include <array>
#include <cstddef>

#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/state/draw_state.h"
#include "game/script/engine/script_records.h"
#include "game/script/model_views/constants.h"
#include "game/script/model_views/trail_ring.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr float kFirstHalfWidth = 1.0f;
constexpr uint32_t kDrawStateWhich = 0;
constexpr uint32_t kRibbonTexture = 1;
constexpr uint32_t kRibbonDrawFlags = 0x812;
constexpr int32_t kRibbonTextureIndex = 0;
constexpr uint64_t kRibbonStateB = 0x44;

struct RibbonPair {
  Vec4 left;
  Vec4 right;
};
using Ribbon = std::array<RibbonPair, kTrailRingLength>;

// The pairs across the ring's positions: each lies on the line through the
// position that is square to the trail's direction there and to the line of
// sight from the eye.
void BuildRibbon(uint32_t ring, int32_t newest, uint32_t eye, uint32_t ribbon) {
  rex::GuestLocal<Vec4> position, direction, sight, across;
  const float shrink = rex::Load<float>(kTrailWidthFactorAddress);
  float half_width = kFirstHalfWidth;
  for (int32_t i = 0; i < kTrailRingLength; ++i) {
    // k may pass the end of the ring, as TrailRingEntry wraps it: with newest 46, i = 3 gives k =
    // 49, which is entry 1.
    const int32_t k = newest + i;
    *position = *rex::GuestPtr<Vec4>(TrailRingEntry(ring, k));
    // The direction runs from a position to the next older one. The oldest has none, so it takes
    // the segment before it; k + 1 would wrap round to the newest position there.
    if (i < kTrailRingLength - 1) {
      VecSubTo(direction.address(), TrailRingEntry(ring, k + 1), TrailRingEntry(ring, k));
    } else {
      VecSubTo(direction.address(), TrailRingEntry(ring, k), TrailRingEntry(ring, k - 1));
    }
    VecSubTo(sight.address(), position.address(), eye);
    VecCross(across.address(), direction.address(), sight.address());
    // Setting the length removes the influence of the step length and the eye distance on the
    // cross product, so the width depends on the pair's number alone.
    VecSetLengthTo(across.address(), across.address(), half_width);
    const uint32_t pair = ribbon + static_cast<uint32_t>(i) * sizeof(RibbonPair);
    VecSubTo(pair + offsetof(RibbonPair, left), position.address(), across.address());
    VecAddTo(pair + offsetof(RibbonPair, right), position.address(), across.address());
    half_width = half_width * shrink;
  }
}

}  // namespace

void TrailDraw(uint32_t work_address) {
  const ScriptTaskWork& work = ScriptWorkAt(work_address);
  TrailRing& ring = TrailRingOf(work.thread);
  const int32_t context = ScriptContextAt(work.context).slot;
  // Lives until the function returns, so it still holds when the batch is flushed.
  const ScreenOffsetScope no_offset(0.0f, 0.0f);
  rex::GuestLocal<Ribbon> ribbon;
  BuildRibbon(rex::GuestAddressOf(&ring), ring.newest,
              rex::GuestAddressOf(&(*gEventCameraSlots)[context][0].camera.eye), ribbon.address());
  DrawSwapStateFlag(kDrawStateWhich, 1);
  rex::GuestLocal<Vec4> colour;
  *colour = *rex::GuestPtr<Vec4>(kTrailColourAddress);
  const float fade = rex::Load<float>(kTrailAlphaFactorAddress);
  PrimBeginKind7(kRibbonTexture, kRibbonDrawFlags, 0, kRibbonTextureIndex, kRibbonStateB, 0);
  for (const RibbonPair& pair : *ribbon) {
    PrimVertexColor(rex::GuestAddressOf(&pair.left), colour.address());
    PrimVertexColor(rex::GuestAddressOf(&pair.right), colour.address());
    // Fades the local copy after both vertices are out, so the two sides of a pair share one alpha
    // and the newest pair has the unfaded colour.
    colour->w = colour->w * fade;
  }
  // Flushed before the state flag goes back to 0, so that the batch is submitted while the flag is
  // 1.
  PrimFlush();
  DrawSwapStateFlag(kDrawStateWhich, 0);
}
REX_FUNC_AT(TrailDraw, 0x82151438);
