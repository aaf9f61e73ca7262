// The walk through game modes 2 to 4 from the top menu, as a player makes it on
// the test game data: each mode's item of the top menu leads into its front
// menu (mode 2 to screen L's side choice, mode 3 to screen I's carousel, mode 4
// past screen L to the grid), and each screen's cancel leads back to the top
// menu, whose ring stands on the item left.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

constexpr const char* kTopMenuReads = "screen K: ScreenKMenuState";
constexpr const char* kTopMenuBack = "scene flow: FlowScreenKWait";

TEST(WalkModesTest, EachModesFrontMenuOpensFromTheTopMenuAndItsCancelLeadsBack) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> modes = {
      {"right turns the ring to mode 2", {"right"}, kTopMenuReads, 60s},
      {"A enters mode 2's front menu", {"a"}, "scene flow: FlowM2MenuWait", 60s},
      {"screen L waits for the side choice", {}, "screen L: ScreenLStateSelect", 120s},
      {"Y cancels screen L to the top menu", {"y"}, kTopMenuBack, 120s},
      {"the top menu reads the pad again", {}, kTopMenuReads, 120s},
      {"right turns the ring to mode 3", {"right"}, kTopMenuReads, 60s},
      {"A enters mode 3's front menu", {"a"}, "scene flow: FlowM3MenuWait", 60s},
      {"screen I waits for the choice", {}, "screen I: ScreenIStateSelect", 120s},
      {"Y cancels screen I to the top menu", {"y"}, kTopMenuBack, 120s},
      {"the top menu reads the pad a third time", {}, kTopMenuReads, 120s},
      {"right turns the ring to mode 4", {"right"}, kTopMenuReads, 60s},
      {"A enters mode 4's front menu", {"a"}, "scene flow: FlowM4MenuWait", 60s},
      {"the grid waits for the pick after screen L", {}, "front side: FrontMenuInputOnePad", 120s},
      {"Y leaves the grid for the top menu", {"y"}, kTopMenuBack, 120s},
  };
  steps.insert(steps.end(), modes.begin(), modes.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
