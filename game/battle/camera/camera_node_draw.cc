/*
 * Ages, moves and draws the camera nodes, one pass per list: sprites, then streaks, then discs.
 * The task first works out the view direction and, when there are discs, one matrix that turns
 * them to the camera; CameraPass then walks a list and hands its nodes to the routine for their
 * kind. That routine either ages the node and blends its start and end values or, under
 * kCameraNodeByCallback, takes the start values as the callback left them. CameraNodeDrawStart has
 * to run first, as it fills the texture coordinates the quads use.
 */
#include "game/battle/camera/camera_node_draw.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(Vec4, gCameraViewDirUnit);

namespace {

struct CameraUvWords {
  Vec4 entries[4];
};
REX_GLOBAL(CameraUvWords, gCameraUvTable);

constexpr uint32_t kCameraModeFieldShift = 16;
constexpr uint32_t kCameraModeFieldMask = 7u << kCameraModeFieldShift;

// What a pass reads of the battle this frame.
struct CameraPassFrame {
  bool runs;
  float step;
  uint32_t camera;
};

CameraPassFrame CameraFrameOf() {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return {false, 0.0f, 0u};
  const float step = work->time_step;
  return {!BattlePaused(*work) && step != 0.0f, step, work->shown_camera};
}

float CameraNodeT(const CameraNode& n) {
  const float lifetime = n.lifetime;
  // A lifetime of 0 gives 0 instead of a division by zero; otherwise age 3 of lifetime 12 gives
  // 0.25.
  return lifetime == 0.0f ? 0.0f : n.age / lifetime;
}

// Ages a node that runs; true when its lifetime is over and it was removed.
bool CameraNodeAged(uint32_t node, const CameraPassFrame& frame) {
  if (!frame.runs) return false;
  CameraNode& n = CameraNodeAt(node);
  n.age = n.age + frame.step;
  // The callers take t before this step, so with lifetime 10 and step 1 a node is drawn nine
  // times, at t 0 to 0.8, and removed on the tenth running frame without being drawn.
  if (n.age < n.lifetime) return false;
  CameraNodeRemove(node);
  return true;
}

// Calls a node's per-frame callback when the node runs; true when the callback asked for removal and it was removed.
bool CameraNodeCalledOff(uint32_t node, const CameraPassFrame& frame, bool call) {
  const uint32_t per_frame = CameraNodeAt(node).per_frame;
  if (call && frame.runs && per_frame != 0u && per_frame != kCameraNodeRemoveMe) rex::GuestCall(per_frame, node);
  // The word is read again because the callback may just have written the removal mark. The mark
  // counts in a frozen frame too, and when `call` is false.
  if (CameraNodeAt(node).per_frame != kCameraNodeRemoveMe) return false;
  CameraNodeRemove(node);
  return true;
}

void CameraMove(Vec4& position, const Vec4& direction, float speed) {
  if (speed == 0.0f) return;
  position.x = position.x + direction.x * speed;
  position.y = position.y + direction.y * speed;
  position.z = position.z + direction.z * speed;
}

uint64_t CameraRenderState(uint16_t flags) {
  return (flags & kCameraNodeState44) != 0 ? kCameraRenderStateAlt : kCameraRenderState;
}

void CameraSetModeField(uint16_t flags) {
  const uint32_t field = (flags & kCameraNodeModeField5) != 0 ? kCameraModeFieldAlt : kCameraModeField;
  const uint32_t word = gDrawModeWords->word[0];
  // Only the three field bits are replaced and the rest of word 0 stays: a field of 5 puts 0x50000
  // there. CameraPass restores the whole word after the list.
  DrawSwapModeWord(0, (word & ~kCameraModeFieldMask) | (field << kCameraModeFieldShift));
}

// The count byte is signed and comes from whoever filled the node, so it is held to the array
// size: 9 sprites become 4, and -1 becomes 0.
int32_t CameraCount(const CameraNode& n, int32_t most) { return std::clamp<int32_t>(n.count, 0, most); }

// The begin and end every pass shares; the pass runs only over a list with nodes.
template <typename PerNode>
void CameraPass(int32_t kind, PerNode per_node) {
  if (CameraNodeListOf(kind).first == 0u) return;
  *gDrawAuxFlag = 0u;  // no screen-fixed sprites
  TaskSetCurrentData(gCameraFiles->file_data, kCameraDataParameter);
  const uint32_t mode_word = gDrawModeWords->word[0];
  DrawSwapStateFlag(0, 0);
  const CameraPassFrame frame = CameraFrameOf();
  // A camera file the loader or its set-up refused leaves nothing to draw with.
  const bool draws = gCameraFiles->file_data != 0u;
  for (uint32_t node = CameraNodeListOf(kind).first; node != 0u;) {
    // Read first because per_node may remove the node and free its block. A node that a callback
    // appends while the last one is handled is therefore first visited in the next pass over this
    // list.
    const uint32_t next = CameraNodeAt(node).next;
    // Called even when nothing can be drawn, so that nodes still age, move and expire.
    per_node(node, frame, draws);
    node = next;
  }
  DrawSwapStateFlag(0, 0);
  DrawSwapModeWord(0, mode_word);
}

uint32_t CameraUv(int32_t entry) { return rex::GuestAddressOf(&gCameraUvTable->entries[entry]); }

void CameraSpriteNode(uint32_t node, const CameraPassFrame& frame, bool draws) {
  CameraNode& n = CameraNodeAt(node);
  const uint16_t flags = n.flags;
  int32_t count = CameraCount(n, kCameraSprites);
  // Without kCameraNodeOwnSizes only the first sprite's size is worked out and the others share
  // it; a count of 0 leaves nothing to read.
  int32_t sized = (flags & kCameraNodeOwnSizes) != 0 ? count : std::min(count, 1);
  float sizes[kCameraSprites] = {};
  rex::GuestLocal<Vec4> colour;
  if ((flags & kCameraNodeByCallback) == 0) {
    const float t = CameraNodeT(n);
    // After a true result the node is back in the pool, so nothing of `n` may be touched any more.
    if (CameraNodeAged(node, frame)) return;
    if (frame.runs && (flags & (kCameraNodeMoveShared | kCameraNodeMoveOwn)) != 0) {
      const CameraSprite& first = n.sprites[0];
      const float shared = CameraLerp(first.speed_start, first.speed_end, t) * frame.step;
      for (int32_t k = 0; k < count; ++k) {
        CameraSprite& s = n.sprites[k];
        const bool own = (flags & kCameraNodeMoveOwn) != 0;
        CameraMove(s.position, s.direction, own ? CameraLerp(s.speed_start, s.speed_end, t) * frame.step : shared);
      }
    }
    for (int32_t k = 0; k < sized; ++k) sizes[k] = CameraLerp(n.sprites[k].size_start, n.sprites[k].size_end, t);
    Vec4Lerp(colour.address(), rex::GuestAddressOf(&n.colour0_start), rex::GuestAddressOf(&n.colour0_end), t);
  } else {
    if (CameraNodeCalledOff(node, frame, true)) return;
    // Taken again because the callback may have changed the count; the flags stay as they were
    // read before the call.
    count = CameraCount(n, kCameraSprites);
    sized = (flags & kCameraNodeOwnSizes) != 0 ? count : std::min(count, 1);
    for (int32_t k = 0; k < sized; ++k) sizes[k] = n.sprites[k].size_start;
    *colour = n.colour0_start;
  }
  if (count == 0 || !draws) return;
  CameraSetModeField(flags);
  rex::GuestLocal<Vec4> size;
  const auto draw = [&](float scale) {
    PrimBeginKind5(1, kCameraSpriteDrawFlags, colour.address(), CameraUv(0), n.texture, CameraRenderState(flags),
                   kCameraBatchStateC);
    for (int32_t k = 0; k < count; ++k) {
      const float s = ((flags & kCameraNodeOwnSizes) != 0 ? sizes[k] : sizes[0]) * scale;
      size->x = s;
      size->y = s;
      PrimBox(rex::GuestAddressOf(&n.sprites[k].position), size.address());
    }
  };
  draw(1.0f);
  // The copy goes over the same positions in white, with size and opacity both scaled by
  // kCameraCoreRatio. The lambda holds `colour` by reference, so the change reaches the second
  // batch.
  if ((flags & kCameraNodeWhiteCopy) != 0) {
    *colour = Vec4{1.0f, 1.0f, 1.0f, colour->w * kCameraCoreRatio};
    draw(kCameraCoreRatio);
  }
  PrimFlush();
}

// The vectors one streak quad is worked out in, taken once for all the quads of a node.
struct CameraQuadScratch {
  Vec4 middle;
  Vec4 side;
  Vec4 corners[4];
};

// One streak's quad: its ends pushed apart across the line of sight by their widths.
void CameraStreakQuad(const CameraStreak& s, float width_a, float width_b, uint32_t colour_a, uint32_t colour_b,
                      uint32_t eye, CameraQuadScratch& scratch) {
  const uint32_t middle = rex::GuestAddressOf(&scratch.middle);
  const uint32_t side = rex::GuestAddressOf(&scratch.side);
  const uint32_t end_a = rex::GuestAddressOf(&s.end_a);
  const uint32_t end_b = rex::GuestAddressOf(&s.end_b);
  uint32_t corner[4];
  for (int32_t c = 0; c < 4; ++c) corner[c] = rex::GuestAddressOf(&scratch.corners[c]);
  // The line of sight runs from the eye to a point between the two ends. Its cross product with
  // the streak axis is at right angles to both, so the quad keeps its broad side to the viewer as
  // the camera moves.
  VecLerp(middle, end_a, end_b, kCameraCoreRatio);
  VecSubTo(middle, middle, eye);
  VecCross(side, rex::GuestAddressOf(&s.axis), middle);
  // The side vector is used in both directions, so a width is half the quad's extent at that end:
  // 3 puts the two corners 6 apart.
  VecSetLengthTo(side, side, width_a);
  VecSubTo(corner[0], end_a, side);
  VecAddTo(corner[1], end_a, side);
  VecSetLengthTo(side, side, width_b);
  VecSubTo(corner[2], end_b, side);
  VecAddTo(corner[3], end_b, side);
  for (int32_t c = 0; c < 4; ++c) {
    scratch.corners[c].w = 1.0f;
    PrimVertexColorUV(corner[c], c < 2 ? colour_a : colour_b, CameraUv(c));
  }
}

void CameraStreakNode(uint32_t node, const CameraPassFrame& frame, bool draws) {
  CameraNode& n = CameraNodeAt(node);
  const uint32_t per_frame = n.per_frame;
  // Unlike the other kinds, a streak calls its callback with or without kCameraNodeByCallback, and
  // before flags and count are read, so changes to them show in this frame.
  if (frame.runs && per_frame != 0u && per_frame != kCameraNodeRemoveMe) rex::GuestCall(per_frame, node);
  const uint16_t flags = n.flags;
  const int32_t count = CameraCount(n, kCameraStreaks);
  const bool own_sizes = (flags & kCameraNodeOwnSizes) != 0;
  const int32_t sized = own_sizes ? count : std::min(count, 1);
  float width_a[kCameraStreaks] = {};
  float width_b[kCameraStreaks] = {};
  rex::GuestLocal<Vec4> colour_a;
  rex::GuestLocal<Vec4> colour_b;
  CameraStreakPair& pair = n.streak;
  if ((flags & kCameraNodeByCallback) != 0) {
    // The callback has already run above; false keeps it from running twice and leaves only the
    // removal check.
    if (CameraNodeCalledOff(node, frame, false)) return;
    for (int32_t k = 0; k < sized; ++k) {
      width_a[k] = pair.streaks[k].width_a_start;
      width_b[k] = pair.streaks[k].width_b_start;
    }
    *colour_a = n.colour0_start;
    *colour_b = pair.colour1_start;
  } else {
    const float t = CameraNodeT(n);
    if (CameraNodeAged(node, frame)) return;
    if (frame.runs && (flags & (kCameraNodeMoveShared | kCameraNodeMoveOwn)) != 0) {
      const CameraStreak& first = pair.streaks[0];
      const float shared_a = CameraLerp(first.speed_a_start, first.speed_a_end, t) * frame.step;
      const float shared_b = CameraLerp(first.speed_b_start, first.speed_b_end, t) * frame.step;
      for (int32_t k = 0; k < count; ++k) {
        CameraStreak& s = pair.streaks[k];
        const bool own = (flags & kCameraNodeMoveOwn) != 0;
        // Both ends run along the one axis at speeds of their own, so the streak stretches or
        // shrinks: if A moves by 1 and B by 3, their offset along the axis changes by 2.
        CameraMove(s.end_a, s.axis, own ? CameraLerp(s.speed_a_start, s.speed_a_end, t) * frame.step : shared_a);
        CameraMove(s.end_b, s.axis, own ? CameraLerp(s.speed_b_start, s.speed_b_end, t) * frame.step : shared_b);
      }
    }
    for (int32_t k = 0; k < sized; ++k) {
      const CameraStreak& s = pair.streaks[k];
      width_a[k] = CameraLerp(s.width_a_start, s.width_a_end, t);
      width_b[k] = CameraLerp(s.width_b_start, s.width_b_end, t);
    }
    Vec4Lerp(colour_a.address(), rex::GuestAddressOf(&n.colour0_start), rex::GuestAddressOf(&n.colour0_end), t);
    Vec4Lerp(colour_b.address(), rex::GuestAddressOf(&pair.colour1_start), rex::GuestAddressOf(&pair.colour1_end), t);
  }
  if (count == 0 || !draws) return;
  CameraSetModeField(flags);
  const uint32_t eye = rex::GuestAddressOf(&rex::GuestPtr<CameraRecord>(frame.camera)->eye);
  PrimBeginKind7(1, kCameraStreakDrawFlags, 0, n.texture, CameraRenderState(flags), kCameraBatchStateC);
  rex::GuestLocal<CameraQuadScratch> scratch;
  const auto streaks = [&](float scale, bool split_first) {
    for (int32_t k = 0; k < count; ++k) {
      // PrimSetTexture(1) comes between the quads of the batch, and so also before the first white
      // quad, which follows coloured ones; two streaks with white copies make three calls.
      if (k > 0 || split_first) PrimSetTexture(1);
      const int32_t w = own_sizes ? k : 0;
      CameraStreakQuad(pair.streaks[k], width_a[w] * scale, width_b[w] * scale, colour_a.address(), colour_b.address(),
                       eye, *scratch);
    }
  };
  streaks(1.0f, false);
  if ((flags & kCameraNodeWhiteCopy) != 0) {
    *colour_a = Vec4{1.0f, 1.0f, 1.0f, colour_a->w};
    *colour_b = Vec4{1.0f, 1.0f, 1.0f, colour_b->w};
    streaks(kCameraCoreRatio, true);
  }
  PrimFlush();
}

void CameraDiscNode(uint32_t node, const CameraPassFrame& frame, bool draws, uint32_t facing_camera) {
  CameraNode& n = CameraNodeAt(node);
  CameraDisc& d = n.disc;
  const uint16_t flags = n.flags;
  float width = 0.0f;
  float height = 0.0f;
  float spin = 0.0f;
  rex::GuestLocal<Vec4> colour;
  if ((flags & kCameraNodeByCallback) == 0) {
    const float t = CameraNodeT(n);
    if (CameraNodeAged(node, frame)) return;
    if (frame.runs && (flags & kCameraNodeMoveShared) != 0) {
      CameraMove(d.position, d.direction, CameraLerp(d.speed_start, d.speed_end, t) * frame.step);
    }
    width = CameraLerp(d.width_start, d.width_end, t);
    if ((flags & kCameraNodeOwnHeight) != 0) height = CameraLerp(d.height_start, d.height_end, t);
    if ((flags & kCameraNodeSpin) != 0) spin = CameraLerp(d.spin_start, d.spin_end, t);
    Vec4Lerp(colour.address(), rex::GuestAddressOf(&n.colour0_start), rex::GuestAddressOf(&n.colour0_end), t);
  } else {
    if (CameraNodeCalledOff(node, frame, true)) return;
    width = d.width_start;
    if ((flags & kCameraNodeOwnHeight) != 0) height = d.height_start;
    spin = d.spin_start;
    *colour = n.colour0_start;
  }
  if ((flags & kCameraNodeOwnHeight) == 0) height = width;
  if (!draws) return;
  CameraSetModeField(flags);
  // Every return comes before the push, so the pop at the end always matches it.
  MatrixPush(0);
  MatrixTranslate(rex::GuestAddressOf(&d.position));
  MatrixPreMultiply((flags & kCameraNodeFaceCamera) != 0 ? facing_camera : rex::GuestAddressOf(&d.orientation));
  // Applied last, the spin turns the quad about its own z axis, which the matrix before it has
  // laid along the facing direction.
  if ((flags & kCameraNodeSpin) != 0 && spin != 0.0f) MatrixRotateZ(spin * kCameraSpinScale);
  PrimBeginKind7(1, kCameraDiscDrawFlags, colour.address(), n.texture, CameraRenderState(flags), kCameraBatchStateC);
  rex::GuestLocal<Vec4> corner;
  // Width and height are half extents, so 2 and 1 give corners from (-2, -1) to (2, 1). The order,
  // x first and then y, has to match that of the CameraUv entries.
  const float xs[4] = {-width, width, -width, width};
  const float ys[4] = {-height, -height, height, height};
  for (int32_t c = 0; c < 4; ++c) {
    *corner = Vec4{xs[c], ys[c], 1.0f, 1.0f};
    PrimVertexUV(corner.address(), CameraUv(c));
  }
  PrimFlush();
  MatrixPop(1);
}

}  // namespace

float CameraLerp(float start, float end, float t) {
  // Equal pairs come back exactly, without rounding. Otherwise 2 and 6 at t 0.25 give 2 x 0.75 + 6
  // x 0.25 = 3.
  if (end == start) return start;
  return qvr1::gf::Fma(start, 1.0f - t, end * t);
}

void CameraNodeDrawStart() {
  CameraNodeListsClear();
  for (int32_t e = 0; e < 4; ++e) {
    gCameraUvTable->entries[e] = Vec4{kCameraUv[e][0], kCameraUv[e][1], kCameraUv[e][2], kCameraUv[e][3]};
  }
  if (BattleTaskCreate(rex::GuestAddressOfFunction<&CameraNodeDrawTask>(), kCameraNodeDrawTask, "CameraNodeDraw") ==
      0) {
    BattleLog().error("camera: the node draw task could not be created");
  }
}

void CameraNodeDrawTask(uint32_t /*task*/) {
  const CameraPassFrame frame = CameraFrameOf();
  if (frame.camera == 0u) return;
  const CameraRecord& camera = *rex::GuestPtr<CameraRecord>(frame.camera);
  VecSubTo(gCameraViewDirUnit.address(), rex::GuestAddressOf(&camera.target), rex::GuestAddressOf(&camera.eye));
  VecNormalize(gCameraViewDirUnit.address());
  CameraPass(kCameraSpriteKind, CameraSpriteNode);
  CameraPass(kCameraStreakKind, CameraStreakNode);
  if (CameraNodeListOf(kCameraDiscKind).first == 0u) return;
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Vec4> toward;
  // The disc's +z is to point back at the camera, hence the reversed view: looking along (1, 0, 0)
  // gives (-1, 0, 0). One matrix serves all such discs, so they lie parallel to each other rather
  // than each turned to the eye.
  VecScaleTo(toward.address(), gCameraViewDirUnit.address(), -1.0f);
  toward->w = 1.0f;
  rex::GuestLocal<Quat> turn;
  QuatFromTwoVectors(turn.address(), forward.address(), toward.address());
  rex::GuestLocal<Matrix44> facing;
  MatrixFromQuat(facing.address(), turn.address(), 0u);
  CameraPass(kCameraDiscKind, [&facing](uint32_t node, const CameraPassFrame& frame, bool draws) {
    CameraDiscNode(node, frame, draws, facing.address());
  });
}

void CameraEffectsStop() {
  // The tasks end first, so that none goes on using a node whose block has been freed.
  BattleTaskKillRun(kCameraStopKill);
  CameraNodeFreeAll();
}

REX_FUNC(CameraNodeDrawStart);
REX_FUNC(CameraNodeDrawTask);
REX_FUNC(CameraEffectsStop);
