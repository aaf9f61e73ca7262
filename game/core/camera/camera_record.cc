/*
 * Operates on look-at camera records addressed in guest memory and turns them into the current
 * matrix. The orientation is a cached value derived from eye and target: a stale bit in flags
 * marks it outdated, and the functions that need it rebuild it first. Roll stays outside the
 * quaternion and is applied as its own Z rotation, so a rebuild never loses it.
 */
#include "game/core/camera/camera_record.h"

#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/core/math/vec4_access.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/math_functions.h"

using qvr1::core::ImageOne;
using qvr1::core::ImageZero;

namespace {

// These byte offsets mirror the vectors of CameraRecord for calls that take guest addresses; a
// change to its layout must be repeated here.
constexpr uint32_t kEye = 0;
constexpr uint32_t kTarget = 16;
constexpr uint32_t kOrientation = 32;
constexpr uint32_t kViewRecordScale = 60;

CameraRecord& Record(uint32_t cam) { return *rex::GuestPtr<CameraRecord>(cam); }

void RefreshOrientation(uint32_t cam) {
  if ((Record(cam).flags & kCameraOrientationStale) != 0) CameraUpdateOrientation(cam);
}

}  // namespace

void CameraInit(uint32_t cam) {
  const float zero = ImageZero();
  const float one = ImageOne();
  qvr1::core::StoreVec(cam + kEye, {zero, zero, zero, one});
  qvr1::core::StoreVec(cam + kTarget, {zero, zero, qvr1::core::kDefaultTargetDepth, one});
  qvr1::core::StoreVec(cam + kOrientation, {zero, one, zero, zero});
  CameraRecord& record = Record(cam);
  record.roll = zero;
  record.view_angle = qvr1::core::kDefaultViewAngle;
  // With the stale bit clear, the orientation stored above is used as it stands until something
  // sets the bit.
  record.flags = 0;
}
REX_FUNC(CameraInit);

// Eye and target shift by the same offset, so the line of sight keeps its direction and the
// orientation need not be marked stale.
void CameraMove(uint32_t cam, uint32_t offset) {
  VecAdd(cam + kEye, offset);
  VecAdd(cam + kTarget, offset);
}
REX_FUNC(CameraMove);

void CameraUpdateOrientation(uint32_t cam) {
  rex::GuestLocal<Vec4> sight;
  VecSubTo(sight.address(), cam + kTarget, cam + kEye);
  const float dx = sight->x, dy = sight->y, dz = sight->z;
  // The horizontal length is never negative, which keeps the pitch between straight down and
  // straight up.
  const float level = qvr1::gf::Sqrt(qvr1::gf::Fma(dz, dz, dx * dx));
  const float pitch = qvr1::gf::Single(sdk::crt::atan2(dy, level));
  // A sight along -Z gives yaw 0; one along -X gives atan2(1, 0), a quarter turn.
  const float yaw = qvr1::gf::Single(sdk::crt::atan2(-dx, -dz));
  QuatFromEuler(cam + kOrientation, pitch, yaw, ImageZero());
  Record(cam).flags = Record(cam).flags & ~kCameraOrientationStale;
}
REX_FUNC(CameraUpdateOrientation);

void CameraApplyView(uint32_t cam) {
  RefreshOrientation(cam);
  rex::GuestLocal<Quat> inverse;
  VecNegateTo(inverse.address(), cam + kOrientation);
  MatrixFromQuat(0, inverse.address(), 0);
  // Roll and eye translation build on the matrix set from the quaternion, so these three calls
  // must keep their order.
  MatrixRotateZPost(-Record(cam).roll);
  MatrixTranslateNeg(cam + kEye);
}
REX_FUNC(CameraApplyView);

void CameraMoveLocal(uint32_t cam, uint32_t offset) {
  RefreshOrientation(cam);
  // The current matrix is kept on the stack; when the stack is full it is kept
  // in a local record instead, so that no entry of the caller's is popped.
  rex::GuestLocal<Matrix44> kept;
  const bool pushed = MatrixPush(0) != 0;
  if (!pushed) MatrixGetCurrent(kept.address());
  rex::GuestLocal<Vec4> world;
  // The current matrix serves as scratch space to turn the offset from camera axes into world
  // axes, which is why it is saved before and restored after.
  MatrixFromQuat(0, cam + kOrientation, 0);
  MatrixRotateZ(-Record(cam).roll);
  MatrixTransformVector(world.address(), offset);
  if (pushed) {
    MatrixPop(1);
  } else {
    MatrixSetCurrent(kept.address());
  }
  VecAdd(cam + kEye, world.address());
  VecAdd(cam + kTarget, world.address());
}
REX_FUNC(CameraMoveLocal);

void CameraRotate(uint32_t cam, float a, float b, float c) {
  RefreshOrientation(cam);
  rex::GuestLocal<Quat> turn;
  QuatFromEuler(turn.address(), a, b, c);
  QuatMultiply(cam + kOrientation, cam + kOrientation, turn.address());
  rex::GuestLocal<Vec4> sight;
  VecSubTo(sight.address(), cam + kTarget, cam + kEye);
  // The distance is measured before the target is overwritten, since the new target is placed this
  // far along the turned sight line while the eye stays put.
  const float distance = VecLength(sight.address());
  rex::GuestLocal<Vec4> forward;
  const float zero = ImageZero();
  qvr1::core::StoreVec(forward.address(), {zero, zero, qvr1::core::kDefaultTargetDepth, ImageOne()});
  QuatRotateVec(forward.address(), forward.address(), cam + kOrientation, 0);
  VecScaleTo(forward.address(), forward.address(), distance);
  const qvr1::core::Float4 eye = qvr1::core::LoadVec(cam + kEye);
  const qvr1::core::Float4 step = qvr1::core::LoadVec(forward.address());
  qvr1::core::StoreXYZ(cam + kTarget, eye.x + step.x, eye.y + step.y, eye.z + step.z);
  // The next use derives the orientation from the new target again, so a twist about the sight
  // line from this turn does not carry over.
  Record(cam).flags = Record(cam).flags | kCameraOrientationStale;
}
REX_FUNC(CameraRotate);

void CameraApplyWithProjection(uint32_t view, uint32_t cam, float size) {
  const float half_angle = qvr1::core::kAngleFactor * Record(cam).view_angle;
  // A narrower view angle has a smaller tangent and so gives a larger scale; where the tangent is
  // 1, the scale is size / kProjectionFactor.
  const double denominator = static_cast<double>(qvr1::core::kProjectionFactor) * sdk::crt::tan(half_angle);
  rex::Store(view + kViewRecordScale, qvr1::gf::Single(size / denominator));
  CameraApplyView(cam);
}
REX_FUNC(CameraApplyWithProjection);
