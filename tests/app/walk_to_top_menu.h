// The walk's steps from the program's start into the top menu, as a player
// makes them on the test game data: the start screen waits for START and its
// title menu opens with the cursor on the second item, whose dialog looks for
// saved data, finds none and says so; its notice closed, the start screen
// leads into the top menu (scene 5, screen file K), whose intro runs into its
// menu. The boot, the first screen and a demo event come before the start
// screen.
#pragma once

#include <chrono>
#include <vector>

#include "tests/app/key_walk.h"

namespace qvr1::testing {

inline std::vector<WalkStep> StepsToTheTopMenu() {
  using namespace std::chrono_literals;
  return {
      {"the start screen waits for START", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu", {"start"}, "start screen: SceneAMenuState", 120s},
      {"A on the second item looks for saved data", {"a"}, "dialog: DialogStateNoticeDone", 60s},
      {"A closes the notice and the start screen ends", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "screen: ScreenKStart", 60s},
      {"the top menu's intro ends in its menu", {}, "screen K: ScreenKMenuState", 60s},
  };}

}  // namespace qvr1::testing
