/*
 * Flies one of the battle camera records by pad input and prints where the shown camera stands.
 * The flight turns the record with one stick, then moves it with the other stick and the
 * pressures, and it keeps no state outside that record. The text reads whichever record the battle
 * work names as shown, so it is not tied to the free camera. Both take their scales from the game
 * image at run time.
 */
#include "game/battle/battle_camera/battle_fx_free_camera.h"

#include <bit>

#include "game/battle/battle_camera/camera_values.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/render/helpers/debug_text.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kFreeRecord = 2;
constexpr int32_t kTextColumn = 34;
constexpr int32_t kTitleRow = 10;
// The held button that slows the free camera's flight.
constexpr uint16_t kFreeSlowButton = 0x0004;

CameraRecord& FreeCamera() {
  return *rex::GuestPtr<CameraRecord>(rex::GuestAddressOf(BattleFxWork().camera_records[kFreeRecord]));
}

// A stick value inside the dead zone counts as 0.
float Stick(int8_t value) {
  const float v = static_cast<float>(value);
  const bool dead = v > BattleFxImageFloat(kFreeDeadLowAddress) && v < BattleFxImageFloat(kFreeDeadHighAddress);
  return dead ? 0.0f : v;
}

// Variadic floats travel as doubles, here as their raw 64 bits: 1.0f is passed as
// 0x3FF0000000000000.
uint64_t Arg(float v) { return std::bit_cast<uint64_t>(static_cast<double>(v)); }

void PrintVector(int32_t row, uint32_t format, const Vec4& v) {
  rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), kTextColumn, row, format, Arg(v.x), Arg(v.y),
                 Arg(v.z));
}

// `point` relative to fighter i's point 0, turned back by its facing, printed with the player's number.
void PrintRelative(int32_t row, uint32_t format, int32_t i, const Vec4& point) {
  const FighterWork& f = BattleFxWork().fighters[i];
  rex::GuestLocal<Vec4> d;
  *d = point;
  VecSub(d.address(), rex::GuestAddressOf(&f.ref_points[0]));
  // Only the low 16 bits count, and they are read as signed: 0x1C000 leaves 0xC000, which is
  // -16384.
  const int16_t facing = static_cast<int16_t>(uint32_t{f.facing} & 0xFFFFu);
  // Starting from the identity keeps the caller's matrix out of the result; the pop below must
  // match this push.
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateY(-static_cast<float>(facing) * BattleFxImageFloat(kFacingToRadiansAddress));
  MatrixTransformVector(d.address(), d.address());
  MatrixPop(1);
  rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), kTextColumn, row, format, uint64_t{uint32_t(i + 1)},
                 Arg(d->x), Arg(d->y), Arg(d->z));
}

}  // namespace

void BattleFxFreeCamera() {
  const int32_t pad = gPadBlock->player_map[0];
  // Without a valid pad the camera stays as it is; the test must come before the records are
  // indexed.
  if (pad < 0 || pad >= static_cast<int32_t>(kPadCount)) return;
  const PadRecord& p = gPadBlock->records[pad];
  const uint32_t camera = rex::GuestAddressOf(&FreeCamera());
  const float turn = BattleFxImageFloat(kFreeTurnAddress);
  // The turn comes first, so the move below acts on a camera already turned this frame.
  CameraRotate(camera, Stick(p.raw_left_y) * turn, -Stick(p.raw_left_x) * turn, 0.0f);
  const float high = BattleFxImageFloat(kFreeDeadHighAddress);
  const float low = BattleFxImageFloat(kFreeDeadLowAddress);
  const float c = static_cast<float>(p.raw_right_y);
  float forward = 0.0f;
  // Both branches shift by the high bound, so motion grows from 0 at the edge of a symmetric dead
  // zone. With bounds of -30 and 30, a stick at 50 gives 20, at -50 gives -20 and at 10 gives 0.
  if (c > 0.0f) {
    forward = c >= high ? c - high : 0.0f;
  } else {
    forward = c <= low ? c + high : 0.0f;
  }
  const float divisor = (p.held & kFreeSlowButton) != 0 ? high : BattleFxImageFloat(kFreeForwardDivisorAddress);
  const float slide = BattleFxImageFloat(kFreeSlideAddress);
  rex::GuestLocal<Vec4> offset;
  *offset = Vec4{static_cast<float>(p.pressure[0] - p.pressure[1]) * slide,
                 static_cast<float>(p.pressure[2] - p.pressure[3]) * slide, forward / divisor, 1.0f};
  CameraMoveLocal(camera, offset.address());
}

void BattleFxCameraDebugText() {
  const BattleWork& w = BattleFxWork();
  if (w.shown_camera == 0u) return;
  const CameraRecord& c = *rex::GuestPtr<CameraRecord>(w.shown_camera);
  DebugTextPut(kTextColumn, kTitleRow, kCameraTextTitleAddress);
  PrintVector(kTitleRow + 1, kCameraTextEyeAddress, c.eye);
  PrintVector(kTitleRow + 2, kCameraTextTargetAddress, c.target);
  for (int32_t i = 0; i < kBattlePlayers; ++i) {
    PrintRelative(kTitleRow + 3 + 2 * i, kCameraTextFighterEyeAddress, i, c.eye);
    PrintRelative(kTitleRow + 4 + 2 * i, kCameraTextFighterTargetAddress, i, c.target);
  }
  // Two fighters fill rows 13 to 16, so the angle goes on row 17; a third fighter's eye line would
  // land on the same row.
  rex::GuestCall(rex::GuestAddressOfFunction<&DebugTextPrintf>(), kTextColumn, kTitleRow + 7, kCameraTextAngleAddress,
                 Arg(c.view_angle * BattleFxImageFloat(kCameraTextAngleUnitAddress)));
}

REX_FUNC_AT(BattleFxFreeCamera, 0x820D7AF8);
REX_FUNC_AT(BattleFxCameraDebugText, 0x820D9268);
