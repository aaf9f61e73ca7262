/*
 * Builds random directions from the C runtime's rand. One function scales three draws into a box
 * and normalises the result; the other draws three Euler angles, joins them into a quaternion and
 * rotates a given direction by it.
 */
#include "game/battle/camera/camera_random.h"

#include "game/battle/camera/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

float CameraRandomComponent() {
  return qvr1::gf::Fms(static_cast<float>(sdk::crt::rand()), kCameraRandomScale, kCameraRandomOffset);
}

}  // namespace

void VecRandomDirection(uint32_t out) {
  Vec4& v = *rex::GuestPtr<Vec4>(out);
  v.x = CameraRandomComponent();
  v.y = CameraRandomComponent();
  v.w = 1.0f;
  v.z = CameraRandomComponent();
  VecNormalize(out);
}

void VecRandomTilt(uint32_t out, uint32_t dir, float limit) {
  // Copied before out is written, so out and dir may be the same vector, as CameraSprayDraw passes
  // them.
  rex::GuestLocal<Vec4> from;
  *from = dir == 0u ? Vec4{0.0f, 0.0f, 1.0f, 1.0f} : *rex::GuestPtr<Vec4>(dir);
  float angles[3] = {0.0f, 0.0f, 0.0f};
  if (limit != 0.0f) {
    // The fraction is cut off: a limit of 7.9 gives 7 steps, so the counts run from 0 to 6.
    const auto steps = static_cast<int32_t>(limit);
    float sign = 1.0f;
    for (float& angle : angles) {
      // The sign carries over from angle to angle, so an odd draw changes the later angles as
      // well.
      if ((sdk::crt::rand() & 1) != 0) sign = sign * kCameraRandomSignFactor;
      const int32_t r = sdk::crt::rand();
      // A limit below one step makes no tilt; the draws are still taken.
      const int32_t count = steps == 0 ? 0 : r % steps;
      angle = static_cast<float>(count) * sign * kCameraTiltStep;
    }
  }
  rex::GuestLocal<Quat> turn;
  QuatFromEuler(turn.address(), angles[0], angles[1], angles[2]);
  QuatRotateVec(out, from.address(), turn.address(), 0u);
}

REX_FUNC(VecRandomDirection);
REX_FUNC(VecRandomTilt);
