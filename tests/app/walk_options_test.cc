// The walk through a save: a new save made from the start screen's first
// item, and at the program's next start on the same folder the save loaded
// from its second item, its settings applied.
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

TEST(WalkOptionsTest, ANewSaveIsLoadedAtTheNextStart) {
  const WalkStep first_run[] = {
      {"the start screen waits for START", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu", {"start"}, "start screen: SceneAMenuState", 120s},
      {"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
      {"A on the first item opens the new save's dialog", {"a"}, "start screen: SceneADialogWaitState", 60s},
      {"A accepts the dialog", {"a"}, "save data: writing the save ended with result 1", 120s},
  };
  const WalkStep second_run[] = {
      {"the start screen waits for START again", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu again", {"start"}, "start screen: SceneAMenuState", 120s},
      {"A on the second item loads the save", {"a"}, "save data: reading the save ended with result 1", 120s},
      {"the loaded settings applied",
       {},
       "loaded settings applied: music volume 1.0, effect volume 1.0, stream volume 1.0, output mode 1, display level "
       "51",
       60s},
  };
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(first_run)) return;
  walk.Restart();
  walk.Walk(second_run);
}

}  // namespace
