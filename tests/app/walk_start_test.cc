// The walk's first steps, as a player makes them on the test game data with
// no save yet: the start screen waits for START and its title menu opens with
// the cursor on the second item, whose dialog looks for saved data, finds
// none and says so; back in the menu, the first item's dialog makes a new
// save, the start is confirmed, and the start screen leads into the top menu
// (scene 5, screen file K), whose intro runs into its menu.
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
      {"A on the second item finds no saved data and says so", {"a"}, "dialog: DialogStateAckFailed", 60s},
      {"A closes the notice, back in the menu", {"a"}, "start screen: SceneAMenuState", 60s},
      {"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
      {"A on the first item opens the new save's dialog", {"a"}, "start screen: SceneADialogWaitState", 60s},
      {"A accepts the dialog, and the start waits to be confirmed",
       {"a"},
       "start screen: SceneAConfirmWaitState",
       120s},
      {"A confirms the start", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "screen: ScreenKStart", 60s},
      {"the top menu's intro ends in its menu", {}, "screen K: ScreenKMenuState", 60s},
  };
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
