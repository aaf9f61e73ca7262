// The walk's first steps, as a player makes them on the test game data: the
// start screen waits for START, its title menu opens, the cursor goes up to
// the first item, whose dialog is accepted, and the start is confirmed: the
// flow leads into the top menu (scene 5, screen file K).
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  // The boot, the first screen and a demo event come before the start screen.
  const WalkStep steps[] = {
      {"the start screen waits for START", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu", {"start"}, "start screen: SceneAMenuState", 120s},
      {"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
      {"A on the first item opens its dialog", {"a"}, "start screen: SceneADialogWaitState", 60s},
      {"A accepts the dialog", {"a"}, "start screen: SceneAConfirmWaitState", 60s},
      {"A confirms the start", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "scene flow: FlowScreenKWait", 120s},
  };
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
