// Game mode 1 walked by keys from the top menu. Its first item opens the mode:
// an opening event scene, then the follow-up event, which queues the flow's
// own screen, screen P and a preset battle against the computer; the player
// leaves screen P, waits through the battle's ready call, and leaves the fight
// through the pause menu's last item, confirmed twice, which returns to the top menu. The
// flow's screen left mode word 7, so the first item now opens the mode with
// the follow-up that leads to screen A's show; its end turns the fighter
// variants on and returns to the top menu, whose first item then opens screen
// H, which Y leaves for the top menu again.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

constexpr const char* kTopMenuKeys = "screen K: ScreenKMenuState";

TEST(WalkMode1Test, GameMode1FromTheTopMenuThroughItsScreensAndABattleAndBack) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> first_chapter = qvr1::testing::WalkMode1FirstChapter();
  steps.insert(steps.end(), first_chapter.begin(), first_chapter.end());
  const WalkStep mode1[] = {
      {"A on the first item opens game mode 1 again", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening event hands over to the second follow-up", {}, "scene flow: FlowM1EventWait", 120s},
      {"the second follow-up leads to screen A's show", {}, "scene flow: FlowM1ScreenAWait", 120s},
      // The show's 1,140 frames, each drawing three blended layers over the whole
      // picture, take minutes on a loaded machine.
      {"the show ends and returns to the top menu", {}, "scene flow: FlowScreenKWait", 600s},
      {"the top menu takes the keys a third time", {}, kTopMenuKeys, 120s},
      {"A on the first item now opens screen H", {"a"}, "scene flow: FlowM1ScreenHWait", 120s},
      {"screen H's list takes the keys", {}, "screen H: the list of page 0 takes the player's keys", 120s},
      {"Y leaves screen H for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
  };
  steps.insert(steps.end(), std::begin(mode1), std::end(mode1));
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

}  // namespace
