/*
 * Keeps two glow points on nodes of a fighter's model and draws them as sprites. The start looks
 * up the nodes and colour, creates the task and computes the points once. From then on the task
 * draws first, advances its clock and recomputes the points only if the clock moved. Positions,
 * nodes and the hide byte live in the fighter's record, the clock in the task's work words.
 */
#include "game/battle/camera/camera_glow.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/instance/model_instance.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(CameraGlows, gCameraGlow);

namespace {

REX_GLOBAL(Vec4, gCameraGlowUv);

constexpr int32_t kCameraGlowRingSprites = 4;
constexpr int32_t kCameraGlowPulseCycle = 10;
constexpr int32_t kCameraGlowPulseBase = 5;

// The glow task's work words.
struct CameraGlowWork {
  rex::be<uint32_t> glow;       // +48 its CameraGlow record
  rex::be<float> clock;         // +52
  rex::be<float> clock_before;  // +56 the clock of the frame before
  rex::be<uint32_t> unused_12;  // +60
};
REX_CHECK_SIZE(CameraGlowWork, 16);

CameraGlowWork& CameraGlowWorkOf(uint32_t task) {
  return *reinterpret_cast<CameraGlowWork*>(rex::GuestPtr<TaskRecord>(task)->work);
}

const FighterWork& CameraGlowFighter(const CameraGlow& r) { return *rex::GuestPtr<FighterWork>(r.fighter); }

// The model node a point follows when the fighter's current model has it.
bool CameraGlowNodeIn(const CameraGlow& r, int32_t k, const ModelInstance& instance) {
  // The index was looked up in the model of slot instance 0, but the instance tested here is the
  // fighter's current one, which may have fewer nodes. The range is therefore checked at each use,
  // not once at the start.
  const int16_t node = r.nodes[k];
  return node != kCameraGlowNoNode && node < instance.node_count;
}

// The sprites of one point: the point pulled toward the camera, then for a lit point its ring.
void CameraGlowDrawPoint(const CameraGlow& r, int32_t k, bool lit, float pulse, uint32_t eye) {
  const uint32_t point = rex::GuestAddressOf(&r.points[k]);
  rex::GuestLocal<Vec4> at;
  rex::GuestLocal<Vec4> size;
  // Eye minus point, set to a fixed length and added back to the point: the sprite sits the same
  // distance in front of the point however far away the camera is.
  VecSubTo(at.address(), eye, point);
  VecSetLengthTo(at.address(), at.address(), kCameraGlowCameraOffset);
  VecAdd(at.address(), point);
  const float extent = lit ? 1.0f + pulse : kCameraGlowUnlitSize;
  *size = Vec4{extent, extent, 0.0f, 1.0f};
  PrimBox(at.address(), size.address());
  if (!lit) return;
  *size = Vec4{pulse, pulse, 0.0f, 1.0f};
  // Ring sprites are placed from the point itself, not from the position pulled toward the camera.
  // Sprite j lies j + 1 steps plus a share of the pulse along the direction. The size shrinks
  // after each draw, so the first is drawn at the full pulse and the third at pulse times the
  // shrink factor squared.
  for (int32_t j = 0; j < kCameraGlowRingSprites; ++j) {
    const float reach = static_cast<float>(j + 1) * kCameraGlowRingStep + pulse * kCameraGlowRingPulse;
    VecScaleTo(at.address(), rex::GuestAddressOf(&r.directions[k]), reach);
    VecAdd(at.address(), point);
    PrimBox(at.address(), size.address());
    size->x = size->x * kCameraGlowRingShrink;
    size->y = size->y * kCameraGlowRingShrink;
  }
}

void CameraGlowDraw(const CameraGlow& r, float clock) {
  const BattleWork* work = BattleWorkGet();
  // A camera file the loader or its set-up refused leaves nothing to draw with.
  if (work == nullptr || work->shown_camera == 0u || gCameraFiles->file_data == 0u) return;
  const FighterWork& f = CameraGlowFighter(r);
  const ModelInstance* instance = f.model_instance == 0u ? nullptr : &InstanceAt(f.model_instance);
  // The pulse steps with the whole part of the clock. At 23.7, n is 23, 23 % 10 is 3, and 3 + 5
  // gives 8 times the scale. The factor climbs from 5 to 14, then drops back to 5.
  const auto n = static_cast<int32_t>(clock);
  const float pulse = static_cast<float>(n % kCameraGlowPulseCycle + kCameraGlowPulseBase) * kCameraGlowPulseScale;
  DrawSwapStateFlag(0, 0);
  *gDrawAuxFlag = 0u;  // no screen-fixed sprites
  TaskSetCurrentData(gCameraFiles->file_data, kCameraDataParameter);
  PrimBeginKind5(1, kCameraSpriteDrawFlags, rex::GuestAddressOf(&r.colour), gCameraGlowUv.address(), 0,
                 kCameraRenderState, 0);
  const uint32_t eye = rex::GuestAddressOf(&rex::GuestPtr<CameraRecord>(work->shown_camera)->eye);
  for (int32_t k = 0; k < kCameraGlowPoints; ++k) {
    // A fighter without a current model, or a point without its node, draws nothing; the other
    // point is not affected.
    if (instance != nullptr && CameraGlowNodeIn(r, k, *instance)) {
      CameraGlowDrawPoint(r, k, f.glow_points[k] != 0, pulse, eye);
    }
  }
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

}  // namespace

void CameraGlowStart(int32_t slot) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f = work->fighters[slot];
  CameraGlow& r = gCameraGlow->fighters[slot];
  r.fighter = rex::GuestAddressOf(&f);
  // Without an instance in slot 0 the model is 0, so both points are marked as having no node and
  // are skipped from then on.
  const uint32_t model = f.slot_instances[0] == 0u ? 0u : uint32_t{InstanceAt(f.slot_instances[0]).model.address()};
  for (int32_t k = 0; k < kCameraGlowPoints; ++k) {
    const int32_t node = model == 0u ? kCameraGlowNoNode : ModelFindNodeNamed(model, kCameraGlowNodeNames[k]);
    if (node == kCameraGlowNoNode) {
      BattleLog().error("camera: fighter {}'s model has no node {}; that glow point is left out", slot,
                        kCameraGlowNodeNames[k]);
    }
    r.nodes[k] = static_cast<int16_t>(node);
  }
  int32_t variant = f.variant;
  if (variant < 0 || variant >= kCameraGlowColourCount) {
    BattleLog().error("camera: fighter {}'s variant {} has no glow colour; the first is taken", slot, variant);
    // An out-of-range variant must be replaced before it indexes the colour table.
    variant = 0;
  }
  const float(&c)[4] = kCameraGlowColours[variant];
  r.colour = Vec4{c[0], c[1], c[2], c[3]};
  r.hide = f.hide_byte;
  *gCameraGlowUv = Vec4{kCameraGlowUv[0], kCameraGlowUv[1], kCameraGlowUv[2], kCameraGlowUv[3]};
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&CameraGlowTask>(), kCameraGlowTask, "CameraGlow");
  // Without the task the record stays filled in, but nothing here draws or updates it.
  if (task == 0u) {
    BattleLog().error("camera: fighter {}'s glow task could not be created", slot);
    return;
  }
  CameraGlowWork& w = CameraGlowWorkOf(task);
  w.glow = rex::GuestAddressOf(&r);
  w.clock = 0.0f;
  // The task draws before it updates, so the points must be computed now or its first frame would
  // use whatever the record held before.
  CameraGlowUpdate(rex::GuestAddressOf(&r));
}

void CameraGlowUpdate(uint32_t glow) {
  CameraGlow& r = *rex::GuestPtr<CameraGlow>(glow);
  const FighterWork& f = CameraGlowFighter(r);
  // Without a current model the points and directions keep their last values.
  if (f.model_instance == 0u) return;
  const ModelInstance& instance = InstanceAt(f.model_instance);
  // The low 16 bits are read as a signed angle: 0xC000 becomes -16384, a turn the other way,
  // rather than 49152.
  const auto facing = static_cast<int16_t>(uint32_t{f.facing} & 0xFFFFu);
  rex::GuestLocal<Vec4> base;
  *base = Vec4{kCameraGlowBaseDirection[0], kCameraGlowBaseDirection[1], kCameraGlowBaseDirection[2],
               kCameraGlowBaseDirection[3]};
  // The loop overwrites the current matrix for each node, so the caller's matrix is saved here and
  // restored after the loop. A skipped point uses `continue`, which still reaches the restore.
  MatrixSaveCurrent(0u);
  for (int32_t k = 0; k < kCameraGlowPoints; ++k) {
    if (!CameraGlowNodeIn(r, k, instance)) continue;
    MatrixSetCurrent(instance.world.address() + static_cast<uint32_t>(r.nodes[k]) * sizeof(Matrix44));
    MatrixRotateYPost(static_cast<float>(facing) * kCameraGlowFacingScale);
    MatrixTransformVector(rex::GuestAddressOf(&r.directions[k]), base.address());
    const uint32_t point = rex::GuestAddressOf(&r.points[k]);
    // The point is the translation of the node's matrix after the facing turn, plus the fighter's
    // position.
    MatrixGetTranslation(point);
    VecAdd(point, rex::GuestAddressOf(&f.position));
  }
  MatrixRestoreSaved();
}

void CameraGlowTask(uint32_t task) {
  CameraGlowWork& w = CameraGlowWorkOf(task);
  CameraGlow& r = *rex::GuestPtr<CameraGlow>(w.glow);
  // The hide byte tested is the copy taken on the last running frame, so a change in the fighter's
  // byte shows one frame later and not during a pause.
  if (r.hide == 0) CameraGlowDraw(r, w.clock);
  // Saved before the clock can advance: on a paused frame or a zero time step both values stay
  // equal, and the update below is skipped.
  w.clock_before = w.clock;
  const BattleWork* work = BattleWorkGet();
  if (work != nullptr && !BattlePaused(*work) && work->time_step != 0.0f) {
    w.clock = w.clock + work->time_step;
    r.hide = CameraGlowFighter(r).hide_byte;
  }
  // The copy must come before the update, which overwrites the points. On a frame without an
  // update, `previous` ends up equal to `points`.
  for (int32_t k = 0; k < kCameraGlowPoints; ++k) r.previous[k] = r.points[k];
  if (w.clock > w.clock_before) CameraGlowUpdate(w.glow);
}

REX_FUNC(CameraGlowUpdate);
REX_FUNC(CameraGlowTask);
