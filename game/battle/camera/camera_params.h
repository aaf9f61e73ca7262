// Small readers the camera mode entries share: a random fraction, a colour
// from three components and an opacity, and the vectors of a point block.
#pragma once

#include <cstdint>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/constants.h"
#include "game/core/math/math_types.h"
#include "sdk/crt/runtime.h"

// One rand draw times the random scale.
inline float CameraFraction() { return static_cast<float>(sdk::crt::rand()) * kCameraRandomScale; }

inline Vec4 CameraColour(const float (&rgb)[3], float opacity) { return Vec4{rgb[0], rgb[1], rgb[2], opacity}; }

// The position and the direction a CameraPointParams block points at.
inline const Vec4& CameraParamPosition(uint32_t params) {
  return *rex::GuestPtr<Vec4>(uint32_t{rex::GuestPtr<CameraPointParams>(params)->position});
}
inline const Vec4& CameraParamDirection(uint32_t params) {
  return *rex::GuestPtr<Vec4>(uint32_t{rex::GuestPtr<CameraPointParams>(params)->direction});
}
