// Routes that several walks share: the keys that lead from the program's start
// to a screen, as a player presses them on the test game data.
#pragma once

#include <string>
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
      // The save's notice stays up for a count of frames, which takes minutes on a loaded machine.
      {"A accepts the dialog", {"a"}, "start screen: SceneAConfirmWaitState", 180s},
      {"A confirms the start", {"a"}, "start screen: SceneAExitCountdownState", 60s},
      {"the top menu starts", {}, "screen: ScreenKStart", 120s},
      {"the top menu's intro ends in its menu", {}, "screen K: ScreenKMenuState", 60s},
  };
}

// At the program's next start on a folder with a save: the start screen's
// title menu, whose second item loads the save.
inline std::vector<WalkStep> WalkToTheSavesLoad() {
  using namespace std::chrono_literals;
  return {
      {"the start screen waits for START again", {}, "start screen: SceneAPressStartState", 300s},
      {"START opens the title menu again", {"start"}, "start screen: SceneAMenuState", 120s},
      {"A on the second item loads the save", {"a"}, "save data: reading the save ended with result 1", 120s},
  };
}

// The top menu's ring turned right from item `from` to item `to`.
inline std::vector<WalkStep> WalkTheRing(int from, int to) {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps;
  for (int item = from + 1; item <= to; ++item) {
    steps.push_back({"the ring turns to item " + std::to_string(item), {"right"}, "screen K: ScreenKMenuState", 60s});
  }
  return steps;
}

// A fight against the computer paused and left: START opens the pause menu of
// four items, whose last, confirmed twice, leaves the battle for the top menu.
inline std::vector<WalkStep> WalkQuitThePausedFight() {
  using namespace std::chrono_literals;
  return {
      {"START pauses the fight", {"start"}, "battle menu: open with 4 items", 60s},
      {"the pause menu's last item asks to confirm",
       {"down", "down", "down", "a"},
       "battle menu: asking to confirm",
       60s},
      {"yes asks again", {"up", "a"}, "battle menu: the message asks again", 60s},
      {"yes leaves the battle", {"a"}, "battle: round phase exit", 60s},
      {"the battle returns to the top menu", {}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
}

// A fight against the computer lost from its start: START skips the intro, the
// player stands still until the computer knocks the player out, and START ends
// the battle once the round's result shows the loser.
inline std::vector<WalkStep> WalkLoseTheFightByKnockout() {
  using namespace std::chrono_literals;
  return {
      {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
      {"the computer knocks the player out", {}, "battle: round phase decided", 600s},
      {"the round's result shows the loser", {}, "battle: round phase result", 60s},
      {"START ends the battle", {"start"}, "battle: round phase exit", 60s},
  };
}

// From the top menu's first item through game mode 1's first chapter and back
// to the top menu: the opening event, the follow-up (which gives its points
// and fighter), the flow's screen, screen P, and a battle left through the
// pause menu's last item, confirmed twice.
inline std::vector<WalkStep> WalkMode1FirstChapter() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = {
      {"A on the first item opens game mode 1", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening event hands over to its follow-up", {}, "scene flow: FlowM1EventWait", 120s},
      {"the follow-up's first scene is the flow's screen", {}, "scene flow: FlowM1FlowScreenWait", 120s},
      {"the flow's screen hands over to screen P", {}, "scene flow: FlowM1ScreenPWait", 120s},
      {"screen P shows its skill", {}, "screen P: skill 0 is shown; the player's press leaves", 120s},
      {"A leaves screen P for the battle", {"a"}, "scene flow: FlowM1BattleWait", 120s},
      {"the battle's intro", {}, "battle: round phase intro", 120s},
      {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
  };
  const std::vector<WalkStep> quit = WalkQuitThePausedFight();
  steps.insert(steps.end(), quit.begin(), quit.end());
  return steps;
}

// The top menu's ring's item 4 opens the hub; its first visit shows the
// pages, whose leaving opens the hub's menu on the catalogue.
inline std::vector<WalkStep> WalkIntoTheHub() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkTheRing(0, 4);
  const std::vector<WalkStep> hub = {
      {"A on the hub's item starts the hub", {"a"}, "scene flow: FlowM6HubWait", 120s},
      {"the first visit shows the pages", {}, "pages: takes input", 300s},
      {"START leaves the pages for the hub's menu", {"start"}, "hub: takes input on catalogue", 120s},
  };
  steps.insert(steps.end(), hub.begin(), hub.end());
  return steps;
}

}  // namespace qvr1::testing
