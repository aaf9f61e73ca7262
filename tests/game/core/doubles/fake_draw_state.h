// Test doubles of the draw-state services around the display configuration:
// RenderSettingsApply, which records the default render settings it was given
// and reports a chosen current screen size, and RenderSetPlatformPair. Both
// record their calls in order.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/display/display_config.h"
#include "tests/game/core/doubles/fake_platform.h"

namespace qvr1::testing {

class FakeDrawState {
 public:
  // The screen size that RenderSettingsApply computes.
  FakeDrawState(int32_t screen_width, int32_t screen_height);

  static std::vector<PlatformCall>& Calls();
  // gDefaultRenderSettings as each RenderSettingsApply (0) found it.
  static std::vector<RenderSettings>& AppliedDefaults();
};

}  // namespace qvr1::testing
