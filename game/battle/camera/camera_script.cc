/*
 * Runs two camera commands for the battle script, each reading its arguments from the calling
 * thread's script stack. The mode request works out a position and a direction from fighter
 * reference points and hands their addresses to CameraSetMode. The marker command creates a task
 * and fills a FighterMarker laid over its work words; from then on FighterMarkerTask draws the
 * square, counts frames and kills itself. A refused request is logged and still returns
 * kScriptContinue, so the script goes on.
 */
#include "game/battle/camera/camera_script.h"

#include <bit>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

REX_GLOBAL(Vec4, gFighterMarkerUv);

constexpr int32_t kScriptNoPoint = -1;
// The mask covers bits 16 to 18 of draw mode word 0; the marker puts 5 there.
constexpr uint32_t kMarkerModeFieldMask = 0x70000;
constexpr uint32_t kMarkerModeField = 0x50000;

int32_t CameraScriptWord(uint32_t thread, uint32_t k) {
  return static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), k));
}

bool CameraScriptPoint(int32_t point) { return point >= 0 && point < kFighterRefPointCount; }

// Angle word's low 16 bits, sign-extended, in the matrix rotations' units.
float CameraScriptAngle(uint32_t word) {
  // The cast makes the upper half of the range negative: 0xC000 becomes -16384, not 49152.
  return static_cast<float>(static_cast<int16_t>(word & 0xFFFFu)) * kCameraScriptAngleUnit;
}

// The fighter's forward direction: +z turned about X by its second angle, then about Y by its facing.
void CameraScriptForward(uint32_t out, const FighterWork& f) {
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  // Starting from a pushed identity keeps the caller's matrix out of the result, and the pop
  // brings it back. The rotation called last acts on the vector first, so Y is called before X to
  // get the tilt and then the facing.
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateY(CameraScriptAngle(f.facing));
  MatrixRotateX(CameraScriptAngle(f.tilt_angle));
  MatrixTransformVector(out, forward.address());
  MatrixPop(1);
}

}  // namespace

uint32_t ScriptCameraModeAtFighter(uint32_t /*work*/, uint32_t thread) {
  const int32_t other = CameraScriptWord(thread, 0);
  const int32_t own = CameraScriptWord(thread, 1);
  const int32_t mode = CameraScriptWord(thread, 2);
  const int32_t which = CameraScriptWord(thread, 3);
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleLog().error("camera: a script camera request outside a battle is ignored");
    return kScriptContinue;
  }
  // The opponent's point may be -1 for none, but the own point must be a real index, since both
  // branches read it.
  if ((which != 0 && which != 1) || !CameraScriptPoint(own) || (other != kScriptNoPoint && !CameraScriptPoint(other))) {
    BattleLog().error("camera: script camera request at fighter {} points {} and {} is refused", which, own, other);
    return kScriptContinue;
  }
  const uint32_t fighter = BattleSequenceFighter(*work, which);
  if (fighter == 0u) {
    BattleLog().error("camera: script camera request names fighter {}, which the sequence lacks", which);
    return kScriptContinue;
  }
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> direction;
  if (other == kScriptNoPoint) {
    *position = f.ref_points[own];
    CameraScriptForward(direction.address(), f);
  } else {
    if (f.opponent == 0u) {
      BattleLog().error("camera: script camera request at a fighter without an opponent is refused");
      return kScriptContinue;
    }
    const FighterWork& o = *rex::GuestPtr<FighterWork>(f.opponent);
    const uint32_t a = rex::GuestAddressOf(&f.ref_points[own]);
    const uint32_t b = rex::GuestAddressOf(&o.ref_points[other]);
    // The effect sits between the two points and aims from the opponent's towards the fighter's
    // own: own (4, 0, 0) and other (1, 0, 0) give the direction (1, 0, 0) once normalised.
    VecLerp(position.address(), a, b, kCameraScriptPointBlend);
    VecSubTo(direction.address(), a, b);
    VecNormalize(direction.address());
  }
  // The position's address fills the high half and the direction's the low half. Both vectors are
  // locals, so the addresses hold only until this function returns.
  CameraSetMode(mode, static_cast<uint64_t>(position.address()) << 32 | direction.address(), 0);
  return kScriptContinue;
}

uint32_t ScriptFighterMarker(uint32_t /*work*/, uint32_t thread) {
  // The stack word holds the bits of a float, not an integer: 0x41F00000 is 30.0.
  const float duration = std::bit_cast<float>(ScriptStackArgument(ScriptThreadAt(thread), 0));
  const BattleWork* work = BattleWorkGet();
  // Outside a battle the player becomes -1, which the next test refuses, so work is not null
  // further down.
  const int32_t player = work == nullptr ? -1 : int32_t{work->sequence_player};
  if (player != 0 && player != 1) {
    BattleLog().error("camera: a fighter marker for player {} is refused", player);
    return kScriptContinue;
  }
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&FighterMarkerTask>(), kCameraMarkerTask, "FighterMarker");
  if (task == 0u) {
    BattleLog().error("camera: the fighter marker task could not be created");
    return kScriptContinue;
  }
  const Vec4& at = work->fighters[player].position;
  FighterMarker& m = *reinterpret_cast<FighterMarker*>(rex::GuestPtr<TaskRecord>(task)->work);
  m.counter = 0.0f;
  m.duration = duration;
  // Both ends are fixed from the position at this moment; the marker does not follow a fighter who
  // moves afterwards.
  m.start = Vec4{at.x, at.y + kCameraMarkerRise[0], at.z, at.w};
  m.end = Vec4{at.x, at.y + kCameraMarkerRise[1], at.z, at.w};
  return kScriptContinue;
}

void FighterMarkerTask(uint32_t task) {
  FighterMarker& m = *reinterpret_cast<FighterMarker*>(rex::GuestPtr<TaskRecord>(task)->work);
  const float duration = m.duration;
  // Nothing to draw from while camera-motion slot 1 holds no data.
  if (const uint32_t data = gCameraFiles->motion_data[1]; data != 0u) {
    const uint32_t saved = gDrawModeWords->word[0];
    DrawSwapModeWord(0, (saved & ~kMarkerModeFieldMask) | kMarkerModeField);
    *gDrawAuxFlag = 0u;  // no screen-fixed sprites
    TaskSetCurrentData(data, kCameraMarkerDataParameter);
    rex::GuestLocal<Vec4> at;
    rex::GuestLocal<Vec4> size;
    // A counter of 15 in a duration of 30 draws halfway up. The test keeps a zero duration from
    // dividing, and the marker then stays at its start.
    VecLerp(at.address(), rex::GuestAddressOf(&m.start), rex::GuestAddressOf(&m.end),
            duration > 0.0f ? m.counter / duration : 0.0f);
    *size = Vec4{kCameraMarkerSize, kCameraMarkerSize, 0.0f, 1.0f};
    *gFighterMarkerUv = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    PrimBeginKind5(1, kCameraMarkerDrawFlags, 0, gFighterMarkerUv.address(), 0, 0, 0);
    PrimBox(at.address(), size.address());
    // Flushed before the saved mode word returns, so the square is drawn under the marker's own
    // mode.
    PrimFlush();
    DrawSwapModeWord(0, saved);
  }
  // A duration of 0 or less (or none at all) ends the marker after its one frame.
  if (!(duration > 0.0f)) {
    TaskKill(task);
    return;
  }
  const BattleWork* work = BattleWorkGet();
  // Drawing is already done here, so a paused marker stays on screen while its counter stands
  // still.
  if (work == nullptr || BattlePaused(*work) || work->time_step == 0.0f) return;
  m.counter = m.counter + 1.0f;
  // The test is strict, so the frame at the very end of the rise is drawn too: a duration of 30
  // draws counters 0 to 30, which is 31 counted frames. The step is one per frame whatever the
  // size of time_step.
  if (m.counter > duration) TaskKill(task);
}

REX_FUNC(ScriptCameraModeAtFighter);
REX_FUNC(ScriptFighterMarker);
REX_FUNC(FighterMarkerTask);
