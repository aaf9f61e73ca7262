/*
 * Scales a signed 16-bit angle and tests it against an open interval; 0xFFFF counts as -1, and a
 * width of 0 accepts nothing.
 */
#include "game/battle/fighter_core/angle_window.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

int32_t ValueWithinWindow(uint32_t angle, float width) {
  const float x = static_cast<float>(static_cast<int16_t>(angle & 0xFFFF)) * rex::Load<float>(kWindowAngleScaleAddress);
  const float d = width * rex::Load<float>(kWindowWidthScaleAddress);
  const float centre = rex::Load<float>(kWindowCentreAddress);
  return centre - d < x && x < centre + d ? 1 : 0;
}

REX_FUNC(ValueWithinWindow);
