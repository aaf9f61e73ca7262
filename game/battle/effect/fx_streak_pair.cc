/*
 * Spawns, moves and draws nodes that each hold two view-facing streak quads, in a straight and a
 * spinning kind. Both spawners take their nodes through StreakPairNode and copy the caller's
 * parameters into the node's work area, which holds the pair's motion and look from then on. The
 * node tasks step the life, move the pair unless it is held, build both quads with StreakQuad and
 * pass them to StreakPairDraw. The life step has to come first, because it can kill the node.
 * gFxSpawnContext supplies the time step and the view position to both kinds.
 */
#include "game/battle/effect/fx_streak_pair.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr uint32_t kStreakPlainFlags = 0x812;
constexpr uint32_t kStreakTexturedFlags = 0x836;
// Goes to plain and textured batches alike, so it does not tell them apart; the node's data block
// does.
constexpr uint32_t kStreakTexture = 1;
constexpr uint32_t kStreakNoDepthWrite = 0x80000000u;

// The four corners of one streak's quad: c0, c1 at the near end, c2, c3 at the far end.
struct StreakCorners {
  Vec4 c[4];
};
// The tasks keep this in a GuestLocal, because the vector and vertex calls take each corner by its
// guest address.
struct StreakQuads {
  StreakCorners quad[kFxStreaksPerNode];
};

// The quad from N to F, its sides turned so that it faces the view position.
void StreakQuad(uint32_t near_end, uint32_t far_end, float near_half, float far_half, StreakCorners& out) {
  rex::GuestLocal<Vec4> axis;
  rex::GuestLocal<Vec4> view;
  rex::GuestLocal<Vec4> across;
  rex::GuestLocal<Vec4> w_near;
  rex::GuestLocal<Vec4> w_far;
  VecSubTo(axis.address(), far_end, near_end);
  VecSubTo(view.address(), near_end, rex::GuestAddressOf(&gFxSpawnContext->view_position));
  // The cross product stands at right angles to the streak and to the line of sight at its near
  // end, which turns the flat side to the viewer. Its own length does not matter, since the half
  // widths replace it below.
  VecCross(across.address(), axis.address(), view.address());
  // Both ends widen along the same vector, so the quad does not twist. Half widths of 2 and 5 make
  // it 4 wide at the near end and 10 wide at the far end.
  VecSetLengthTo(w_near.address(), across.address(), near_half);
  VecSetLengthTo(w_far.address(), across.address(), far_half);
  // c0 and c2 lie on one side of the streak, c1 and c3 on the other. The colour and texture tables
  // in StreakPairDraw depend on this order.
  VecSubTo(rex::GuestAddressOf(&out.c[0]), near_end, w_near.address());
  VecAddTo(rex::GuestAddressOf(&out.c[1]), near_end, w_near.address());
  VecSubTo(rex::GuestAddressOf(&out.c[2]), far_end, w_far.address());
  VecAddTo(rex::GuestAddressOf(&out.c[3]), far_end, w_far.address());
}

// How one kind of pair hands its corners to an open batch.
enum class StreakVertices { kPairs, kSingles };

// Both quads of a node: untextured in one or two vertex calls per end, or
// textured with u along the streak and v across it; a batch per streak.
void StreakPairDraw(const StreakQuads& quads, const Vec4& a, const Vec4& b, float life, int16_t blend, uint16_t flags,
                    uint32_t data_block, uint32_t data_param, StreakVertices vertices) {
  // Life scales the colours' own alpha: a colour alpha of 0.8 is drawn as 0.2 at life 0.25, and
  // stays 0.8 at any life of 1 or more.
  const float alpha = FxSubEffectAlpha(life);
  rex::GuestLocal<Vec4> near_colour;
  *near_colour = Vec4{a.x, a.y, a.z, a.w * alpha};
  rex::GuestLocal<Vec4> far_colour;
  *far_colour = Vec4{b.x, b.y, b.z, b.w * alpha};
  // Indexed like the corners: two entries for the near end, then two for the far end.
  const uint32_t colours[4] = {near_colour.address(), near_colour.address(), far_colour.address(),
                               far_colour.address()};
  // The row is widened with its sign before the cast, so a row of -1 arrives as 0xFFFFFFFF and not
  // as 65535.
  const uint64_t entry = qvr1::fx::FxBlendEntry(static_cast<uint32_t>(int32_t{blend}));
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kStreakNoDepthWrite, 0, 0, 0, 0);
  // Lives until the function returns, so the mode word stays cleared through both batches and the
  // last flush.
  const FxDrawModeScope mode(flags);
  if (data_block != 0u) {
    *gModelDrawMode = 0u;
    TaskSetCurrentData(data_block, data_param);
  }
  rex::GuestLocal<Vec4> uv;
  // Read together with kV, these give c0 (0,0), c1 (0,1), c2 (1,0) and c3 (1,1).
  constexpr float kU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  constexpr float kV[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  for (int32_t k = 0; k < kFxStreaksPerNode; ++k) {
    // The first streak's batch is flushed before the second begins; the flush after the loop
    // closes the second.
    if (k > 0) PrimFlush();
    const StreakCorners& q = quads.quad[k];
    if (data_block != 0u) {
      PrimBeginKind7(kStreakTexture, kStreakTexturedFlags, 0, 0, entry, 0);
      for (int32_t i = 0; i < 4; ++i) {
        *uv = Vec4{kU[i], kV[i], 0.0f, 0.0f};
        PrimVertexColorUV(rex::GuestAddressOf(&q.c[i]), colours[i], uv.address());
      }
      continue;
    }
    PrimBeginKind7(kStreakTexture, kStreakPlainFlags, 0, 0, entry, 0);
    // Both branches send the same corners and colours in the same order and differ only in the
    // calls used. A textured pair never gets here, so `vertices` has no effect on it.
    if (vertices == StreakVertices::kPairs) {
      PrimVertexColor2(rex::GuestAddressOf(&q.c[0]), colours[0], rex::GuestAddressOf(&q.c[1]), colours[1]);
      PrimVertexColor2(rex::GuestAddressOf(&q.c[2]), colours[2], rex::GuestAddressOf(&q.c[3]), colours[3]);
    } else {
      for (int32_t i = 0; i < 4; ++i) PrimVertexColor(rex::GuestAddressOf(&q.c[i]), colours[i]);
    }
  }
  // Has to come before the state is put back below, so that the second streak is still drawn under
  // the streak settings.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kStreakNoDepthWrite, 0, 0, 0);
}

// The node of a pair with its two tilted directions; 0 when the pool is empty.
uint32_t StreakPairNode(uint32_t update, const Vec4& origin, float lifetime, uint32_t direction, float spread) {
  const uint32_t node = FxSubEffectAlloc(update, lifetime);
  if (node == 0u) return 0u;
  // Both kinds keep the origin and the two directions at the same place.
  FxStreakPairWork& w = FxStreakPairWorkOf(node);
  w.origin = origin;
  // Each direction gets its own tilt, so the two streaks of a node part from each other although
  // they share everything else.
  for (Vec4& d : w.directions) FxRandomTilt(rex::GuestAddressOf(&d), direction, spread);
  return node;
}

// The distances step with the speed from before this frame, and only then do the speeds change.
// With distance 10, speed 4, acceleration 2 and a step of 0.5, the distance becomes 12 and the
// speed 5; the other order would give 12.5.
void StreakPairMove(FxStreakPairWork& w) {
  using qvr1::gf::Fma;
  const float s = gFxSpawnContext->time_step;
  w.near_distance = Fma(w.near_speed, s, w.near_distance);
  w.far_distance = Fma(w.far_speed, s, w.far_distance);
  w.near_speed = Fma(w.near_accel, s, w.near_speed);
  w.far_speed = Fma(w.far_accel, s, w.far_speed);
}

// The spin speed stays constant while the length accelerates, again stepping with the old speed
// first.
void SpinStreakMove(FxSpinStreakWork& w) {
  using qvr1::gf::Fma;
  const float s = gFxSpawnContext->time_step;
  w.angle = Fma(w.spin_speed, s, w.angle);
  w.length = Fma(w.length_speed, s, w.length);
  w.length_speed = Fma(w.length_accel, s, w.length_speed);
}

// The unit x axis turned onto `direction`, then by the spin angle about the turned frame's y axis.
void SpinStreakFarDirection(uint32_t out, uint32_t direction, float angle_degrees) {
  rex::GuestLocal<Vec4> x_axis;
  *x_axis = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> onto;
  rex::GuestLocal<Vec4> spin;
  // Starts from the identity, so the result depends on the two rotations alone. The restore at the
  // end must stay paired with this save, or the caller's matrix is lost.
  MatrixSaveCurrent(gMatrixIdentity.address());
  QuatFromTwoVectors(onto.address(), x_axis.address(), direction);
  QuatFromEuler(spin.address(), 0.0f, angle_degrees * qvr1::fx::FxImageFloat(qvr1::fx::kTiltSpreadToRadians), 0.0f);
  // The factor order matters: the spin acts in the frame already turned onto `direction`. At angle
  // 0 the result points along `direction`, and at 90 degrees it stands at right angles to it.
  QuatMultiply(onto.address(), onto.address(), spin.address());
  MatrixRotateQuat(onto.address(), 0u);
  MatrixTransformVector(out, x_axis.address());
  MatrixRestoreSaved();
}

}  // namespace

// Both accessors view the same payload address and check no kind, so a task must use the one that
// matches its spawner.
FxStreakPairWork& FxStreakPairWorkOf(uint32_t node) { return *rex::GuestPtr<FxStreakPairWork>(FxNodePayload(node)); }
FxSpinStreakWork& FxSpinStreakWorkOf(uint32_t node) { return *rex::GuestPtr<FxSpinStreakWork>(FxNodePayload(node)); }

void FxSpawnB(int32_t count, uint32_t params, uint32_t direction, float spread) {
  const FxSpawnBParams& p = *rex::GuestPtr<FxSpawnBParams>(params);
  // The division drops an odd streak: a count of 5 makes two nodes with four streaks.
  for (int32_t n = count / kFxStreaksPerNode; n > 0; --n) {
    const uint32_t node =
        StreakPairNode(rex::GuestAddressOfFunction<&FxNodeTaskB>(), p.origin, p.lifetime, direction, spread);
    // An empty pool ends the whole call; nodes made in earlier rounds stay alive.
    if (node == 0u) return;
    FxStreakPairWork& w = FxStreakPairWorkOf(node);
    w.near_distance = float{p.near_distance};
    w.far_distance = float{p.far_distance};
    w.near_speed = float{p.near_speed};
    w.far_speed = float{p.far_speed};
    w.near_accel = float{p.near_accel};
    w.far_accel = float{p.far_accel};
    w.near_half_width = float{p.near_half_width};
    w.far_half_width = float{p.far_half_width};
    w.colour_a = p.colour_a;
    w.colour_b = p.colour_b;
    w.life = float{p.life};
    w.life_rate = float{p.life_rate};
    w.data_block = uint32_t{p.data_block};
    w.data_param = uint32_t{p.data_param};
    // Keeps the low 16 bits only: 0x00010003 becomes row 3.
    w.blend = static_cast<int16_t>(int32_t{p.blend} & 0xFFFF);
    w.flags = uint16_t{p.flags};
  }
}

void FxSpawnC(int32_t count, uint32_t params, uint32_t direction, float spread) {
  const FxSpawnCParams& p = *rex::GuestPtr<FxSpawnCParams>(params);
  for (int32_t n = count / kFxStreaksPerNode; n > 0; --n) {
    const uint32_t node =
        StreakPairNode(rex::GuestAddressOfFunction<&FxNodeTaskC>(), p.origin, p.lifetime, direction, spread);
    if (node == 0u) return;
    FxSpinStreakWork& w = FxSpinStreakWorkOf(node);
    // Drawn once per node, so both of its streaks turn with the same sign while separate nodes may
    // differ.
    w.spin_speed = (sdk::crt::rand() & 1) != 0 ? float{p.spin_speed} : -float{p.spin_speed};
    w.length = float{p.length};
    w.length_speed = float{p.length_speed};
    w.length_accel = float{p.length_accel};
    w.near_half_width = float{p.near_half_width};
    w.far_half_width = float{p.far_half_width};
    w.colour_a = p.colour_a;
    w.colour_b = p.colour_b;
    w.life = float{p.life};
    w.life_rate = float{p.life_rate};
    w.blend = int16_t{p.blend};
    w.flags = uint16_t{p.flags};
    w.data_block = uint32_t{p.data_block};
    w.data_param = uint32_t{p.data_param};
  }
}

void FxNodeTaskB(uint32_t node) {
  FxStreakPairWork& w = FxStreakPairWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  // The node has been killed by now, so its work area must not be used any further.
  if (frame == FxSubEffectFrame::kEnded) return;
  if (frame == FxSubEffectFrame::kMove) StreakPairMove(w);
  rex::GuestLocal<StreakQuads> quads;
  rex::GuestLocal<Vec4> near_end;
  rex::GuestLocal<Vec4> far_end;
  const uint32_t origin = rex::GuestAddressOf(&w.origin);
  // Both streaks share the distances and differ in direction only. Distances of 2 and 10 put a
  // streak's ends 2 and 10 units from the origin, which makes it 8 long.
  for (int32_t k = 0; k < kFxStreaksPerNode; ++k) {
    const uint32_t d = rex::GuestAddressOf(&w.directions[k]);
    VecSetLengthTo(near_end.address(), d, w.near_distance);
    VecAdd(near_end.address(), origin);
    VecSetLengthTo(far_end.address(), d, w.far_distance);
    VecAdd(far_end.address(), origin);
    StreakQuad(near_end.address(), far_end.address(), w.near_half_width, w.far_half_width, quads->quad[k]);
  }
  StreakPairDraw(*quads, w.colour_a, w.colour_b, w.life, w.blend, w.flags, w.data_block, w.data_param,
                 StreakVertices::kPairs);
}

void FxNodeTaskC(uint32_t node) {
  FxSpinStreakWork& w = FxSpinStreakWorkOf(node);
  const FxSubEffectFrame frame = FxSubEffectLive(node, w.life, w.life_rate);
  if (frame == FxSubEffectFrame::kEnded) return;
  // A held node skips this but is still drawn; its quads are rebuilt each time, so they keep
  // facing a moving view.
  if (frame == FxSubEffectFrame::kMove) SpinStreakMove(w);
  rex::GuestLocal<StreakQuads> quads;
  rex::GuestLocal<Vec4> far_end;
  const uint32_t origin = rex::GuestAddressOf(&w.origin);
  for (int32_t k = 0; k < kFxStreaksPerNode; ++k) {
    SpinStreakFarDirection(far_end.address(), rex::GuestAddressOf(&w.directions[k]), w.angle);
    // The rotated axis gives the direction only; the current length is set here, before the origin
    // is added.
    VecSetLengthTo(far_end.address(), far_end.address(), w.length);
    VecAdd(far_end.address(), origin);
    // The origin itself is the near end, so it stays in place while the far end sweeps round it.
    StreakQuad(origin, far_end.address(), w.near_half_width, w.far_half_width, quads->quad[k]);
  }
  StreakPairDraw(*quads, w.colour_a, w.colour_b, w.life, w.blend, w.flags, w.data_block, w.data_param,
                 StreakVertices::kSingles);
}

REX_FUNC(FxSpawnB);
REX_FUNC(FxSpawnC);
REX_FUNC_AT(FxNodeTaskB, 0x820F92B8);
REX_FUNC_AT(FxNodeTaskC, 0x820F9790);
