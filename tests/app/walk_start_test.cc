// The walk's first steps, as a player makes them on the test game data: the
// start screen waits for START and its title menu opens with the cursor on
// the second item, whose dialog looks for saved data, finds none and says so;
// its notice closed, the start screen leads into the top menu (scene 5, screen
// file K), whose intro runs into its menu.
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
      {"A on the second item looks for saved data", {"a"}, "dialog: DialogStateNoticeDone", 60s},
      {"A closes the notice and the start screen ends", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "screen: ScreenKStart", 60s},
      {"the top menu's intro ends in its menu", {}, "screen K: ScreenKMenuState", 60s},
  };
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
