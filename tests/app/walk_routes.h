// Routes that several walks share: the keys that lead from the program's start
// to a screen, as a player presses them on the test game data.
#pragma once

#include <vector>

#include "tests/app/key_walk.h"

namespace qvr1::testing {

// From the boot into the top menu's menu (scene 5, screen file K), with no
// save: the start screen waits for START and its title menu opens; the cursor
// goes up to the first item, whose dialog (a new record, which leaves the
// fighter variants off) is accepted, and the start is confirmed; the start
// screen leads into the top menu, whose intro runs into its menu.
inline std::vector<WalkStep> WalkToTheTopMenu() {
  using namespace std::chrono_literals;
  // The boot, the first screen and a demo event come before the start screen.
  return {
      {"the start screen waits for START", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu", {"start"}, "start screen: SceneAMenuState", 120s},
      {"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
      {"A on the first item opens its dialog", {"a"}, "start screen: SceneADialogWaitState", 60s},
      {"A accepts the dialog", {"a"}, "start screen: SceneAConfirmWaitState", 60s},
      {"A confirms the start", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "screen: ScreenKStart", 120s},
      {"the top menu's intro ends in its menu", {}, "screen K: ScreenKMenuState", 60s},
  };
}

}  // namespace qvr1::testing
