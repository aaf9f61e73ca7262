/*
 * Draws one sequence from its node's work area and its slot: a head model laid along the velocity,
 * then two ribbons through the ring of trail points. The edge points of both ribbons are worked
 * out first, from the newest trail point to the oldest, and sent to the batch afterwards, so width
 * and alpha taper away from the head. Both functions leave the sequence's own data alone but
 * borrow global draw state, and they switch the flags they borrowed back before returning.
 */
#include "game/battle/effect_sequences/fx_sequence_draw.h"

#include <array>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// The common file's resources of a sequence: the head's and the trail's data blocks, the head model.
constexpr int32_t kHeadDataChunk = 1;
constexpr int32_t kTrailDataChunk = 8;
constexpr int32_t kHeadModel = 0;
constexpr int32_t kCommonRow = -1;
constexpr uint32_t kHeadDataParam = 0x10000;
constexpr uint32_t kTrailDataParam = 0x11000;
// The head's flicker: frames 3 to 5 of every 6 are drawn narrower.
constexpr int32_t kFlickerPeriod = 6;
constexpr int32_t kFlickerFirst = 3;
// The trail's batch.
constexpr uint32_t kTrailTexture = 1;
constexpr uint32_t kTrailDrawFlags = 0x836;
// The draw-flag bits the head overrides.
constexpr uint32_t kNoDepthWriteBit = 0x80000000u;
constexpr uint32_t kBlendBits = 0x700;
constexpr uint32_t kBlendAdd = 0x200;
constexpr uint32_t kHeadBit = 0x20000000u;
// The frame word of a model handle's first track.
constexpr uint32_t kModelFrameWord = 8;

struct TrailPair {
  Vec4 first;
  Vec4 second;
};
using TrailPairs = std::array<TrailPair, kFxTrailPoints>;

// One ribbon through `count` pairs: alpha tapering by `alpha_factor`, u stepping per point.
void TrailRibbon(const TrailPairs& pairs, int32_t count, const Vec4& colour_start, float alpha_factor, uint64_t blend) {
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> uv;
  *colour = colour_start;
  PrimBeginKind7(kTrailTexture, kTrailDrawFlags, 0, 0, blend, 0);
  // Each pair gives the two edges of the ribbon, v 0 on one side and 1 on the other. The alpha is
  // multiplied after a pair is sent, so a start of 1 with a factor of 0.5 gives 1, 0.5, 0.25.
  for (int32_t j = 0; j < count; ++j) {
    uv->y = 0.0f;
    PrimVertexColorUV(rex::GuestAddressOf(&pairs[j].first), colour.address(), uv.address());
    uv->y = 1.0f;
    PrimVertexColorUV(rex::GuestAddressOf(&pairs[j].second), colour.address(), uv.address());
    uv->x = uv->x + qvr1::fx::kSequenceTrailStepU;
    colour->w = colour->w * alpha_factor;
  }
  PrimFlush();
}

}  // namespace

void FxSequenceDrawHead(uint32_t node) {
  const FxSequenceWork& w = FxSequenceWorkOf(node);
  const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Vec4> direction;
  // A sequence that stands still turns its head along its fighter's facing.
  if (VecNormalizeTo(direction.address(), rex::GuestAddressOf(&s.velocity)) == 0.0f) {
    FxFacingDirection(direction.address(), FxFighterOf(s.owner));
  }
  rex::GuestLocal<Vec4> q;
  // The model's own forward axis is +z; this is the turn that brings it onto the flight direction.
  QuatFromTwoVectors(q.address(), forward.address(), direction.address());
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateQuat(q.address(), rex::GuestAddressOf(&s.position));
  // Scaled after the placement is on the stack, so the head grows around the slot's position and
  // does not shift it.
  MatrixScaleXYZ(w.head_size, w.head_size, w.head_size);
  const int32_t n = qvr1::gf::ToInt32Saturating(float{FxNodeAt(node).age});
  // An age of 10 gives 10 % 6 = 4 and a narrow head, an age of 12 gives 0 and a full one. The z
  // scale stays 1, so the length along the flight does not flicker.
  if (n % kFlickerPeriod >= kFlickerFirst) {
    MatrixScaleXYZ(qvr1::fx::kSequenceFlickerScale, qvr1::fx::kSequenceFlickerScale, 1.0f);
  }
  *gModelDrawMode = 0u;
  TaskSetCurrentData(FxGetResource(kHeadDataChunk, kCommonRow), kHeadDataParam);
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kNoDepthWriteBit, 0, 0, 0, 0);
  DrawModifyFlags(kBlendBits, 0, 0, kBlendAdd, 0);
  DrawModifyFlags(kHeadBit, 0, 0, kHeadBit, 0);
  DrawSwapModeQword(0, qvr1::fx::FxBlendEntry(w.blend));
  *gTextureScrollU = float{w.phase_a};
  *gTextureScrollV = float{w.phase_b};
  // Without the model only the two draw calls are left out; the state set above is still put back
  // below.
  if (const uint32_t model = FxGetModelHandle(kHeadModel, kCommonRow); model != 0u) {
    // Two passes: the first in the sequence's colour with the frame word at head_frame + 1, the
    // second in white with the word at 0. The white pass uses the same alpha, so both fade
    // together, and the shared model is left with its frame word at 0.
    DrawSetGlobalColorVec(rex::GuestAddressOf(&w.colour_a));
    rex::Store<uint32_t>(model + kModelFrameWord, static_cast<uint32_t>(int32_t{w.head_frame} + 1));
    HierDrawB(model);
    DrawSetGlobalColor(1.0f, 1.0f, 1.0f, w.colour_a.w);
    rex::Store<uint32_t>(model + kModelFrameWord, 0u);
    HierDrawB(model);
  }
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
  // Hands back the same masks that were overridden above; a new override needs its counterpart
  // here, or it would carry over into later drawing.
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kNoDepthWriteBit, 0, 0, 0);
  DrawModifyFlags(0, kBlendBits, 0, 0, 0);
  DrawModifyFlags(0, kHeadBit, 0, 0, 0);
  MatrixPop(1);
}

void FxSequenceDrawTrail(uint32_t node) {
  const FxSequenceWork& w = FxSequenceWorkOf(node);
  const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  const int32_t count = w.count;
  rex::GuestLocal<TrailPairs> outer;  // guest memory: the vector calls write the pairs there
  rex::GuestLocal<TrailPairs> inner;
  int32_t pairs = 0;
  float half = w.ribbon_width * qvr1::fx::FxImageFloat(qvr1::fx::kRefPointBlend);
  rex::GuestLocal<Vec4> e;
  rex::GuestLocal<Vec4> side;
  rex::GuestLocal<Vec4> offset;
  const uint32_t view = rex::GuestAddressOf(&gFxSpawnContext->view_position);
  for (int32_t j = 0, i = w.head; j < count; ++j) {
    // Narrowed before the first pair, so even the head's pair is one factor below the full width.
    // It also shrinks for an entry that is skipped, which keeps the taper tied to the place in the
    // ring.
    half = half * w.width_factor;
    // A ring entry without a vector is left out of the ribbons.
    if (const uint32_t p = i >= 0 && i < kFxTrailPoints ? uint32_t{w.ring[i]} : 0u; p != 0u) {
      VecSubTo(e.address(), p, view);
      // The cross product is perpendicular to both the flight and the line of sight, which turns
      // the ribbon toward the camera. The slot's present velocity serves all points, old ones
      // included.
      VecCross(side.address(), rex::GuestAddressOf(&s.velocity), e.address());
      // Both ribbons share the side direction; the inner one is only a fixed share as wide.
      for (auto [pairs_of, length] :
           {std::pair{&*outer, half}, std::pair{&*inner, half * qvr1::fx::kSequenceInnerShare}}) {
        VecSetLengthTo(offset.address(), side.address(), length);
        TrailPair& pair = (*pairs_of)[pairs];
        VecSubTo(rex::GuestAddressOf(&pair.first), p, offset.address());
        VecAddTo(rex::GuestAddressOf(&pair.second), p, offset.address());
      }
      ++pairs;
    }
    // Walks from the newest point to older ones and wraps at the filled part of the ring. With the
    // head at 2 and a count of 8 the order is 2, 1, 0, 7, 6, 5, 4, 3.
    i = i - 1;
    if (i == -1) i = count - 1;
  }
  DrawSwapStateFlag(0, 1);
  *gModelDrawMode = 0u;
  TaskSetCurrentData(FxGetResource(kTrailDataChunk, kCommonRow), kTrailDataParam);
  const uint64_t blend = qvr1::fx::FxBlendEntry(w.blend);
  // Takes the number of pairs built and not the ring's count, since skipped entries leave no gap
  // in the arrays. The inner ribbon is sent second, after the outer one.
  TrailRibbon(*outer, pairs, w.colour_a, w.alpha_factor, blend);
  TrailRibbon(*inner, pairs, w.colour_b, w.alpha_factor, blend);
  DrawSwapStateFlag(0, 0);
}

REX_FUNC(FxSequenceDrawHead);
REX_FUNC(FxSequenceDrawTrail);
