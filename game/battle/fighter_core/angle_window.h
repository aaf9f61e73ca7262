// The angle window test the fighter's control and the computer opponent share:
// whether a facing angle lies inside a window around the image's centre.
#pragma once

#include <cstdint>

// The image's window constants: the angle scale, the width scale and the window's centre.
inline constexpr uint32_t kWindowAngleScaleAddress = 0x82023F5C;
inline constexpr uint32_t kWindowWidthScaleAddress = 0x820007D4;
inline constexpr uint32_t kWindowCentreAddress = 0x8201C9BC;

// 1 when the signed low 16 bits of `angle`, scaled, lie strictly inside the
// window around the centre whose half width is `width` times the width scale; else 0.
int32_t ValueWithinWindow(uint32_t angle, float width);
