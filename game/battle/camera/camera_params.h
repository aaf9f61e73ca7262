// Small readers the camera mode entries share: a random fraction, a colour
// from three components and an opacity, and a vector of a parameter block.
#pragma once

#include <cstdint>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/constants.h"
#include "game/core/math/math_types.h"
#include "sdk/crt/runtime.h"

// One rand draw times the random scale.
inline float CameraFraction() { return static_cast<float>(sdk::crt::rand()) * kCameraRandomScale; }

inline Vec4 CameraColour(const float (&rgb)[3], float opacity) { return Vec4{rgb[0], rgb[1], rgb[2], opacity}; }

// The Vec4 that word 0 or word 1 of a CameraModeParams block points at.
inline const Vec4& CameraParamVec(uint32_t params, int32_t word) {
  const CameraModeParams& p = *rex::GuestPtr<CameraModeParams>(params);
  return *rex::GuestPtr<Vec4>(word == 0 ? uint32_t{p.w0} : uint32_t{p.w1});
}
