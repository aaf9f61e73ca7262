/*
 * Replaces two draw-state services with versions that log their arguments and touch no renderer. A
 * test constructs FakeDrawState first, which empties the logs and sets the screen size, and
 * RenderSettingsApply then writes that size to the current-screen globals on each call.
 */
#include "tests/game/core/doubles/fake_draw_state.h"

#include "game/core/display/draw_state_neighbours.h"
#include "rex/cpu/registration.h"

// The screen size globals belong to the model code's frame settings; this
// reference pulls them into every program that links these doubles.
REX_DECLARE_GLOBAL(rex::be<float>, gFrameDisplayWidth);
[[gnu::used]] static const void* const kFrameSettingsLink = &gFrameDisplayWidth;


namespace {

using qvr1::testing::FakeDrawState;

int32_t g_screen_width = 0;
int32_t g_screen_height = 0;

}  // namespace

void RenderSettingsApply(uint32_t record, uint32_t b) {
  FakeDrawState::Calls().push_back({"RenderSettingsApply", {record, b}});
  // The settings are copied at the time of the call, so later changes to the global do not alter
  // what a test reads back.
  if (record == 0) FakeDrawState::AppliedDefaults().push_back(*gDefaultRenderSettings);
  *gScreenWidthCurrent = g_screen_width;
  *gScreenHeightCurrent = g_screen_height;
}
REX_FUNC(RenderSettingsApply);

uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b) {
  FakeDrawState::Calls().push_back({"RenderSetPlatformPair", {a, b}});
  return 0;
}
REX_FUNC(RenderSetPlatformPair);

namespace qvr1::testing {

// The logs and the size are shared by the whole program and outlive the object, so each test must
// construct one to start clean.
FakeDrawState::FakeDrawState(int32_t screen_width, int32_t screen_height) {
  Calls().clear();
  AppliedDefaults().clear();
  g_screen_width = screen_width;
  g_screen_height = screen_height;
}

std::vector<PlatformCall>& FakeDrawState::Calls() {
  static std::vector<PlatformCall> calls;
  return calls;
}

std::vector<RenderSettings>& FakeDrawState::AppliedDefaults() {
  static std::vector<RenderSettings> applied;
  return applied;
}

}  // namespace qvr1::testing
