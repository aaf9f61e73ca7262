// Constants of the core services.
//
// The shared 0 and 1 lie in the game image's read-only data and are read from
// there at every use. The others have no place in the image that the game code
// here knows of, so they are defined here once, with the values the standard
// rotation formulas need, or chosen where nothing fixes them.
#pragma once

#include <cstdint>
#include <numbers>

#include "rex/memory/guest_access.h"

namespace qvr1::core {

// Image addresses of the shared single-precision constants 0.0 and 1.0.
inline constexpr uint32_t kImageZeroAddress = 0x820007CC;
inline constexpr uint32_t kImageOneAddress = 0x820007A4;

inline float ImageZero() { return rex::Load<float>(kImageZeroAddress); }
inline float ImageOne() { return rex::Load<float>(kImageOneAddress); }

// Numerator of the quaternion-to-matrix scale k / |q|^2 (2 gives a rotation
// for every non-zero quaternion); also the camera's projection factor.
inline constexpr float kQuatMatrixScale = 2.0f;
// Factor from an angle to its half angle; also the camera's angle factor.
inline constexpr float kHalfAngle = 0.5f;
// Radians per unit of a 16-bit angle (65536 units to the turn).
inline constexpr float kAngleUnit = static_cast<float>(2.0 * std::numbers::pi / 65536.0);
// Row 1 factor of MatrixScaleYFixed, and the depth of a fresh camera's target:
// a camera whose line of sight runs towards -z has yaw 0.
inline constexpr float kFixedYFactor = -1.0f;
inline constexpr float kDefaultTargetDepth = kFixedYFactor;

// Camera view angle (radians): the default and the limits of keyed clips.
inline constexpr float kDefaultViewAngle = static_cast<float>(std::numbers::pi / 4.0);
inline constexpr float kViewAngleLowerLimit = static_cast<float>(std::numbers::pi / 180.0);
inline constexpr float kViewAngleUpperLimit = static_cast<float>(std::numbers::pi * 170.0 / 180.0);
inline constexpr float kProjectionFactor = kQuatMatrixScale;
inline constexpr float kAngleFactor = kHalfAngle;

// Display scales (single-precision constants of the game image whose place is
// not known here; the values are chosen). The height of a display with both
// display flags set is scaled like the reduced-height rendering, to half the
// lines; display mode 3 is chosen to have the scale 1.0 of every other mode.
inline constexpr float kDisplayHeightScale = 0.5f;
inline constexpr float kDisplayMode3Scale = 1.0f;

}  // namespace qvr1::core
