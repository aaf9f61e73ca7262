// Routes that several walks share: the keys that lead from the program's start
// to a screen, as a player presses them on the test game data.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/app/key_walk.h"

namespace qvr1::testing {

// The routes one after another, as one walk.
inline std::vector<WalkStep> Concatenated(std::initializer_list<std::vector<WalkStep>> parts) {
  std::vector<WalkStep> steps;
  for (const std::vector<WalkStep>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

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

// From the boot into mode 4's front menu: the ring turned from item 0 to mode 4, and A.
inline std::vector<WalkStep> WalkIntoModeFour() {
  using namespace std::chrono_literals;
  return Concatenated({WalkToTheTopMenu(),
                       WalkTheRing(0, 3),
                       {{"A enters mode 4's front menu", {"a"}, "scene flow: FlowM4MenuWait", 60s}}});
}

// From the boot into the large menu's top menu: into the top menu, whose ring,
// on its first item, left turns back to the large menu's item, and A opens it.
inline std::vector<WalkStep> WalkToTheLargeMenu() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkToTheTopMenu();
  steps.push_back({"left turns the ring back to the large menu's item", {"left"}, "screen K: ScreenKMenuState", 60s});
  steps.push_back({"A opens the large menu", {"a"}, "large menu: BigMenuTopMenu", 120s});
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

// From the top menu's first item into the fight of game mode 1's first
// chapter: the opening event, the follow-up (which gives its points and
// fighter), the flow's screen, screen P, which A leaves, and the battle, whose
// ready call (the mode's own battles begin with it) runs its time into the fight.
inline std::vector<WalkStep> WalkMode1IntoTheFight() {
  using namespace std::chrono_literals;
  return {
      {"A on the first item opens game mode 1", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the follow-up's first scene is the flow's screen", {}, "scene flow: FlowM1FlowScreenWait", 120s},
      {"the flow's screen hands over to screen P", {}, "scene flow: FlowM1ScreenPWait", 120s},
      {"screen P's card comes in", {}, "screen P: skill 0's card comes in", 120s},
      {"screen P shows its skill", {}, "screen P: skill 0 is shown; the player's press leaves", 120s},
      {"A leaves screen P for the battle", {"a"}, "scene flow: FlowM1BattleWait", 120s},
      {"the battle's ready call", {}, "battle: round phase ready", 240s},
      {"the ready call runs into the fight", {}, "battle: round phase fight", 600s},
  };
}

// From the top menu's first item through game mode 1's first chapter and back
// to the top menu: into the fight, which the pause menu's last item,
// confirmed twice, leaves.
inline std::vector<WalkStep> WalkMode1FirstChapter() {
  std::vector<WalkStep> steps = WalkMode1IntoTheFight();
  const std::vector<WalkStep> quit = WalkQuitThePausedFight();
  steps.insert(steps.end(), quit.begin(), quit.end());
  return steps;
}

// From a lost round's result to the top menu: START opens the after-battle
// menu, whose last item, confirmed twice, gives the battle up for screen G,
// whose opening reveals the player's fighter and whose dialog's answer returns
// to the top menu.
inline std::vector<WalkStep> WalkGiveUpTheLostBattle() {
  using namespace std::chrono_literals;
  return {
      {"START opens the after-battle menu", {"start"}, "battle menu: open with 2 items", 60s},
      {"its last item asks to confirm", {"down", "a"}, "battle menu: asking to confirm", 60s},
      {"yes asks again", {"up", "a"}, "battle menu: the message asks again", 60s},
      {"yes leaves the battle", {"a"}, "battle: round phase exit", 60s},
      {"the lost battle leads to screen G", {}, "scene flow: FlowM1ScreenGWait", 120s},
      {"screen G's opening reveals the player's fighter", {}, "screen G: the opening ends; image 10 is revealed", 120s},
      {"the reveal ends in the dialog", {}, "screen G: the reveal ends; the dialog asks", 60s},
      {"A answers the dialog, and screen G returns to the top menu", {"a"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
}

// From the top menu's first item into game mode 1's first chapter and its
// battle lost: into the fight, in which the player stands still until the
// computer knocks the player out, and the round's result.
inline std::vector<WalkStep> WalkMode1FightLost() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkMode1IntoTheFight();
  const std::vector<WalkStep> lost = {
      {"the computer knocks the player out", {}, "battle: round phase decided", 600s},
      {"the round's result shows the loser", {}, "battle: round phase result", 60s},
  };
  steps.insert(steps.end(), lost.begin(), lost.end());
  return steps;
}

// From the top menu's first item through game mode 1's first chapter with its
// battle lost, and from the round's result back to the top menu.
inline std::vector<WalkStep> WalkMode1ChapterLost() {
  std::vector<WalkStep> steps = WalkMode1FightLost();
  const std::vector<WalkStep> given_up = WalkGiveUpTheLostBattle();
  steps.insert(steps.end(), given_up.begin(), given_up.end());
  return steps;
}

// From the top menu through game modes 2 to 4: each mode's item of the top
// menu leads into its front menu (mode 2 to screen L's side choice, mode 3 to
// screen I's carousel, mode 4 past screen L to the grid), and each screen's
// cancel leads back to the top menu, whose ring stands on the item left.
inline std::vector<WalkStep> WalkTheFrontMenus() {
  using namespace std::chrono_literals;
  constexpr const char* kTopMenuReads = "screen K: ScreenKMenuState";
  constexpr const char* kTopMenuBack = "scene flow: FlowScreenKWait";
  return {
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
}

// From the top menu's ring on item 0 to screen I's choice of the tournament's
// size: the ring's mode 3.
inline std::vector<WalkStep> WalkToTheBracketsSize() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkTheRing(0, 2);
  steps.push_back({"A enters mode 3's front menu", {"a"}, "scene flow: FlowM3MenuWait", 60s});
  steps.push_back({"screen I waits for the bracket's size", {}, "screen I: ScreenIStateSelect", 120s});
  return steps;
}

// From the top menu's ring on item 0 to the tournament's bracket: screen I's
// first size, the grid's pick and its set.
inline std::vector<WalkStep> WalkIntoTheBracket() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkToTheBracketsSize();
  const std::vector<WalkStep> bracket = {
      {"A chooses the first size", {"a"}, "screen I: ScreenIStateDecided", 60s},
      {"the grid waits for the pick", {}, "front side: FrontMenuInputOnePad", 120s},
      {"A picks the fighter", {"a"}, "front side: FrontMenuSetChoice", 60s},
      {"A takes the set and the bracket opens", {"a"}, "bracket: BracketFirstRoundOpenState", 180s},
  };
  steps.insert(steps.end(), bracket.begin(), bracket.end());
  return steps;
}

// The top menu's ring turned from item `from` to item 4, which opens the hub;
// its first visit shows the pages, whose leaving opens the hub's menu on the catalogue.
inline std::vector<WalkStep> WalkIntoTheHub(int from = 0) {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkTheRing(from, 4);
  const std::vector<WalkStep> hub = {
      {"A on the hub's item starts the hub", {"a"}, "scene flow: FlowM6HubWait", 120s},
      {"the first visit shows the pages", {}, "pages: takes input", 300s},
      {"START leaves the pages for the hub's menu", {"start"}, "hub: takes input on catalogue", 120s},
  };
  steps.insert(steps.end(), hub.begin(), hub.end());
  return steps;
}

// From the top menu into the hub and its shop, where the points of game mode
// 1's first chapter buy the flagged prize on the shop's last row, which adds
// the top menu's ring's extra item; the bought card closed, the shop takes
// the keys again, its cursor still on the last row.
inline std::vector<WalkStep> WalkToTheShopsPrize() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkIntoTheHub();
  const std::vector<WalkStep> shop = {
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      {"A cuts the greeting short", {"a"}, "shop: takes input", 120s},
      {"up moves to the last row, the flagged prize's", {"up"}, "shop: the cursor is on row 4", 60s},
      {"A on it asks whether to buy it", {"a"}, "shop: asks whether to buy skill 258", 60s},
      {"up and A answer yes; the purchase is saved",
       {"up", "a"},
       "shop: bought skill 258 for 3000 points; 2000 points left",
       120s},
      {"the bought card is shown", {}, "shop: shows the bought card; A or Y closes it", 120s},
      {"A closes the card", {"a"}, "shop: takes input", 120s},
  };
  steps.insert(steps.end(), shop.begin(), shop.end());
  return steps;
}

// The flagged prize bought in the shop (WalkToTheShopsPrize); the shop and the hub lead back to the top menu.
inline std::vector<WalkStep> WalkTheShopsPurchase() {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps = WalkToTheShopsPrize();
  const std::vector<WalkStep> back = {
      {"Y leaves the shop", {"y"}, "hub: takes input on shop", 120s},
      {"Y leaves the hub for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
  steps.insert(steps.end(), back.begin(), back.end());
  return steps;
}

// Game mode 5 from the top menu's ring standing on its extra item: A opens
// screen M's first page (page A), whose title waits for START, which opens its
// menu; Y goes back to the title and START opens the menu again, whose A opens
// page D. Once page D's opening run has begun, START skips it, and then its
// steps for the mode's event, which queues page B; its tally leads back to
// page A, whose Y on the title leads to the top menu.
inline std::vector<WalkStep> WalkScreenMPages() {
  using namespace std::chrono_literals;
  return {
      {"A on the extra item opens game mode 5", {"a"}, "scene flow: FlowM5ScreenM1Wait", 120s},
      {"page A's title waits for START", {}, "screen M: ScreenMPageAStateTitle", 120s},
      {"START opens page A's menu", {"start"}, "screen M: ScreenMPageAStateMenu", 60s},
      {"Y goes back to the title", {"y"}, "screen M: ScreenMPageAStateTitle", 60s},
      {"START opens the menu again", {"start"}, "screen M: ScreenMPageAStateMenu", 60s},
      {"A on its item opens page D", {"a"}, "screen M: ScreenMPageDStateIntro", 120s},
      {"page D's opening run begins", {}, "screen M: ScreenMPageDStateIntroHold", 120s},
      {"START skips page D's opening run", {"start"}, "screen M: ScreenMPageDWait1", 120s},
      {"START skips page D's steps for the mode's event", {"start"}, "scene flow: FlowM5EventWait", 120s},
      {"the event queues page B, whose tally runs", {}, "scene flow: FlowM5PageBWait", 120s},
      {"page B's tally ends and leads back to page A", {}, "screen M: ScreenMPageAStateTitle", 180s},
      {"Y on the title leaves for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys once more", {}, "screen K: ScreenKMenuState", 120s},
  };
}

// The ring's extra item reached from item 4 and game mode 5 walked through screen M's pages.
inline std::vector<WalkStep> WalkScreenM() {
  std::vector<WalkStep> steps = WalkTheRing(4, 6);
  const std::vector<WalkStep> pages = WalkScreenMPages();
  steps.insert(steps.end(), pages.begin(), pages.end());
  return steps;
}

}  // namespace qvr1::testing
