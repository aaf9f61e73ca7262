// Game mode 1 walked by keys from the top menu. Its first item opens the mode:
// an opening event scene, then the follow-up event, which queues the flow's
// own screen, screen P and a preset battle against the computer; the player
// leaves screen P, waits through the battle's ready call, and leaves the fight
// through the pause menu's last item, confirmed twice, which returns to the top menu. The
// flow's screen left mode word 7, so the first item now opens the mode with
// the follow-up that leads to screen A's show; its end turns the fighter
// variants on and returns to the top menu, whose first item then opens screen
// H, which Y leaves for the top menu again. And screen A's show whose music
// cannot play, which runs to its end without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

constexpr const char* kTopMenuKeys = "screen K: ScreenKMenuState";

// From the boot through the mode's first chapter and its second opening into
// screen A's show, whose end returns to the top menu; `during_the_show` are
// steps of the show.
std::vector<WalkStep> WalkThroughScreenAsShow(const std::vector<WalkStep>& during_the_show) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> first_chapter = qvr1::testing::WalkMode1FirstChapter();
  steps.insert(steps.end(), first_chapter.begin(), first_chapter.end());
  const std::vector<WalkStep> to_the_show = {
      {"A on the first item opens game mode 1 again", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening event hands over to the second follow-up", {}, "scene flow: FlowM1EventWait", 120s},
      {"the second follow-up leads to screen A's show", {}, "scene flow: FlowM1ScreenAWait", 120s},
  };
  steps.insert(steps.end(), to_the_show.begin(), to_the_show.end());
  steps.insert(steps.end(), during_the_show.begin(), during_the_show.end());
  // The show's 1,140 frames, each drawing three blended layers over the whole
  // picture, take minutes on a loaded machine.
  steps.push_back({"the show ends and returns to the top menu", {}, "scene flow: FlowScreenKWait", 600s});
  return steps;
}

TEST(WalkMode1Test, GameMode1FromTheTopMenuThroughItsScreensAndABattleAndBack) {
  std::vector<WalkStep> steps = WalkThroughScreenAsShow({});
  const WalkStep mode1[] = {
      {"the top menu takes the keys a third time", {}, kTopMenuKeys, 120s},
      {"A on the first item now opens screen H", {"a"}, "scene flow: FlowM1ScreenHWait", 120s},
      {"screen H's list takes the keys", {}, "screen H: the list of page 0 takes the player's keys", 120s},
      {"Y leaves screen H for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
  };
  steps.insert(steps.end(), std::begin(mode1), std::end(mode1));
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

// A mod replaces screen A's music (entry 1160 of the stream archive) by an empty
// file: its stream fails, which is logged by its entry, and the show runs
// without it to its end.
TEST(WalkMode1Test, ScreenAsShowWhoseMusicCannotPlayRunsToItsEnd) {
  qvr1::testing::KeyWalk walk([](const fs::path& game) {
    const fs::path music = game / "mods" / "silent" / "us" / "adx_en.afs" / "1160";
    fs::create_directories(music.parent_path());
    std::ofstream{music, std::ios::binary};
  });
  walk.AllowError("media player: the stream ends before its header is complete: ");
  walk.Walk(WalkThroughScreenAsShow({
      {"the music's failure is logged",
       {},
       "StreamFailed: entry 1160 of the stream archive, on channel 0, failed; what waits on it goes on without it",
       120s},
      {"the show runs without its music", {}, "scene flow: FlowM1ScreenASwitch", 120s},
  }));
}

}  // namespace
