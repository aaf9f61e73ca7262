// The walk through the large menu and a save: a new save made from the start
// screen's first item, the top menu's ring turned to the large menu, the music
// volume turned down a step on its sound page and the change saved on leaving
// the menu; at the program's next start on the same folder the save is loaded
// from the start screen's second item with the volume as it was left.
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

TEST(WalkOptionsTest, AVolumeChangedOnTheSoundPageIsSavedAndLoadedAtTheNextStart) {
  const WalkStep first_run[] = {
      {"the start screen waits for START", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu", {"start"}, "start screen: SceneAMenuState", 120s},
      {"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
      {"A on the first item opens the new save's dialog", {"a"}, "start screen: SceneADialogWaitState", 60s},
      {"A accepts the dialog, which writes the new save",
       {"a"},
       "save data: writing the save ended with result 1",
       120s},
      {"the start waits to be confirmed", {}, "start screen: SceneAConfirmWaitState", 120s},
      {"A confirms the start", {"a"}, "screen: ScreenKStart", 120s},
      {"the top menu waits for the pad", {}, "screen K: ScreenKMenuState", 60s},
      {"left turns the ring back to the large menu's item", {"left"}, "screen K: ScreenKMenuState", 60s},
      {"A opens the large menu", {"a"}, "large menu: BigMenuTopMenu", 120s},
      {"the sound page, the fifth item",
       {"down", "down", "down", "down", "a"},
       "large menu: BigMenuSoundPageUpdate",
       60s},
      {"the music volume a step down, then back to the top menu",
       {"down", "left", "y"},
       "large menu: BigMenuTopMenu",
       60s},
      {"leaving with a change offers the save", {"y"}, "large menu: BigMenuStateDialogWait", 60s},
      {"the save dialog writes the change", {}, "save data: writing the save ended with result 1", 120s},
      {"back in the top menu", {}, "screen K: ScreenKMenuState", 120s},
  };
  const WalkStep second_run[] = {
      {"the start screen waits for START again", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu again", {"start"}, "start screen: SceneAMenuState", 120s},
      {"A on the second item loads the save", {"a"}, "save data: reading the save ended with result 1", 120s},
      {"the loaded settings applied",
       {},
       "loaded settings applied: music volume 0.9, effect volume 1.0, stream volume 1.0, output mode 1, display level "
       "51",
       60s},
  };
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(first_run)) return;
  walk.Restart();
  walk.Walk(second_run);
}

}  // namespace
