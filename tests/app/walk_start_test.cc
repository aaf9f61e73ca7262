// The walk's first steps, as a player makes them on the test game data: the
// start screen waits for START and its title menu opens with the cursor on
// the second item, whose dialog looks for saved data, finds none and says so;
// its notice closed, the start screen leads into the top menu (scene 5, screen
// file K), whose intro runs into its menu; its ring turns each way, and Y goes
// back to the start screen, whose menu comes at once.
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
      {"right turns the ring to the next item", {"right"}, "screen K: ScreenKMoveWait", 60s},
      {"the ring stands on it", {}, "screen K: ScreenKMenuState", 60s},
      {"left turns the ring back", {"left"}, "screen K: ScreenKMoveWait", 60s},
      {"the ring stands on the first item again", {}, "screen K: ScreenKMenuState", 60s},
      {"Y in the top menu goes back to the start screen", {"y"}, "screen: SceneScreenAStartTwin", 60s},
      {"the top menu is released", {}, "screen: ScreenKRelease", 60s},
      {"the start screen shows its menu at once", {}, "start screen: SceneAMenuState", 60s},
  };
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
