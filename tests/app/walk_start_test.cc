// The walk's first steps, as a player makes them on the test game data with
// no save: the start screen waits for START and its title menu opens; the
// second item looks for saved data, finds none and says so; back in the menu,
// the first item starts a new record and leads into the top menu (scene 5,
// screen file K), whose intro runs into its menu; its ring turns each way, and
// Y goes back to the start screen, whose menu comes at once.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  // Before the new record (the route's third step), the second item looks for saved data.
  steps.insert(steps.begin() + 2,
               {
                   {"A on the second item finds no saved data and says so", {"a"}, "dialog: DialogStateAckFailed", 60s},
                   {"A closes the notice, back in the menu", {"a"}, "start screen: SceneAMenuState", 60s},
               });
  steps.insert(steps.end(),
               {
                   {"right turns the ring to the next item", {"right"}, "screen K: ScreenKMoveWait", 60s},
                   {"the ring stands on it", {}, "screen K: ScreenKMenuState", 60s},
                   {"left turns the ring back", {"left"}, "screen K: ScreenKMoveWait", 60s},
                   {"the ring stands on the first item again", {}, "screen K: ScreenKMenuState", 60s},
                   {"Y in the top menu goes back to the start screen", {"y"}, "screen: SceneScreenAStartTwin", 60s},
                   {"the top menu is released", {}, "screen: ScreenKRelease", 60s},
                   {"the start screen shows its menu at once", {}, "start screen: SceneAMenuState", 60s},
               });
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
