// Values of the main loop and framework that the program image would supply
// and that nothing else fixes: chosen here, once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The start-up's projection constants: the view records' cull scales are
// K2 / (K1 x size) (K3 in place of K2 for the first scene-screen record), so
// with K1 = 0.5 and K2 = 1 a scale is 2 / size, the scale of a window of that size.
inline constexpr float kViewScaleK1 = 0.5f;
inline constexpr float kViewScaleK2 = 1.0f;
inline constexpr float kViewScaleK3 = 0.5f;
// The virtual frame height; the virtual width keeps the display's aspect (W / H x K5).
inline constexpr float kVirtualWidthK5 = 448.0f;
// The start-up projection: no window offsets (L1 to L4), a far distance L5 and
// the depth value L6 at the near plane.
inline constexpr float kStartViewOffsetL1 = 0.0f;
inline constexpr float kStartViewOffsetL2 = 0.0f;
inline constexpr float kStartViewOffsetL3 = 0.0f;
inline constexpr float kStartViewOffsetL4 = 0.0f;
inline constexpr float kStartViewFarL5 = 10000.0f;
inline constexpr float kStartViewNearDepthL6 = 0.0f;

// The data root that the loader and the media library put in front of the paths they build.
inline constexpr std::string_view kDataRoot = "game:";
