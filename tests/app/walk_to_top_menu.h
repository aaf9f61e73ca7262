// The walk's steps from the program's start into the top menu as a new game,
// as a player makes them on the test game data: the start screen waits for
// START, its title menu opens, the cursor goes up to the first item (a new
// game, which leaves the fighter variants off), whose dialog is accepted, and
// the start is confirmed: the flow leads into the top menu (scene 5, screen
// file K), whose intro runs into its menu. The boot, the first screen and a
// demo event come before the start screen.
#pragma once

#include <chrono>
#include <vector>

#include "tests/app/key_walk.h"

namespace qvr1::testing {

inline std::vector<WalkStep> StepsToTheTopMenuAsANewGame() {
  using namespace std::chrono_literals;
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
