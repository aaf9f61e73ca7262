// The render modes a scene starts in: four fields of the system work block's
// draw switches (the screen-mode byte, the second render-mode byte, the
// render-mode float and word).
#pragma once

#include <cstdint>

enum class FlowRenderMode {
  kJ,       // the first screen: 1, 0, 1.0, 1
  kScreen,  // S1, screens: 1, 1, 1.0, 1
  kEvent,   // S0, screens and event scenes: 1, 1, 1.0, 0
  kBattle,  // B: 0, 1, the float unchanged, 1
};

// Sets the mode's fields in gSystemWork.
void FlowSetRenderMode(FlowRenderMode mode);
