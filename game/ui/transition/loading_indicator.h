// The loading indicator a fully covered screen shows while loads take long: a
// sweep whose head turns about a centre, a label image, a grid of thin lines
// and a bar. Tilting a stick of the first or second player far enough makes
// the sweep follow the sticks; a click of a left stick (or the first frame)
// makes it turn by itself again.
#pragma once

#include <cstdint>

// The stick tilt beyond which the sweep follows the sticks.
inline constexpr int32_t kLoadingStickThreshold = 64;
// The button that gives the sweep back to the clock (left stick click).
inline constexpr uint16_t kLoadingAutoButton = 0x0002;

// Draws one frame of the indicator; `frames` counts from 0 on its first frame.
void TransitionDrawA(int32_t frames);
