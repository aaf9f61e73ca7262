// Game mode 1 walked by keys from the top menu. Its first item opens the mode:
// an opening event scene, then the follow-up event, which queues the flow's
// own screen, screen P and a preset ladder battle against the computer; the player
// leaves screen P, skips the battle's intro, and leaves the fight through the
// pause menu's last item, confirmed twice, which returns to the top menu. The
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
  const WalkStep mode1[] = {
      {"A on the first item opens game mode 1", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening event hands over to its follow-up", {}, "scene flow: FlowM1EventWait", 120s},
      {"the follow-up's first scene is the flow's screen", {}, "scene flow: FlowM1FlowScreenWait", 120s},
      {"the flow's screen hands over to screen P", {}, "scene flow: FlowM1ScreenPWait", 120s},
      {"screen P shows its skill", {}, "screen P: skill 0 is shown; the player's press leaves", 120s},
      {"A leaves screen P for the battle", {"a"}, "scene flow: FlowM1BattleWait", 120s},
      {"the battle's intro", {}, "battle: round phase intro", 120s},
      {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
      {"START pauses the fight", {"start"}, "battle menu: open with 4 items", 60s},
      {"the pause menu's last item asks to confirm",
       {"down", "down", "down", "a"},
       "battle menu: asking to confirm",
       60s},
      {"yes asks again", {"up", "a"}, "battle menu: the message asks again", 60s},
      {"yes leaves the battle", {"a"}, "battle: round phase exit", 60s},
      {"the battle returns to the top menu", {}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, kTopMenuKeys, 120s},
      {"A on the first item opens game mode 1 again", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening event hands over to the second follow-up", {}, "scene flow: FlowM1EventWait", 120s},
      {"the second follow-up leads to screen A's show", {}, "scene flow: FlowM1ScreenAWait", 120s},
      {"the show ends and returns to the top menu", {}, "scene flow: FlowScreenKWait", 180s},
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
