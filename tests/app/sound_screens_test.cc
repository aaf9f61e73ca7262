// The program's sound output on the test game data, as a person hears it
// (sound_recording.h), on the screens past the top menu that play streams:
// game mode 1's chain from screen P through its battle, lost, to screen G,
// the top menu's ring, the hub's pages and menu and screen M's pages, whose
// music plays on however long the player stays, and the front menus of game
// modes 2 and 3, the shop and the large menu. Each stream's tune is
// found by its key note in the stretch of the recording where its screen runs,
// and the battle's fighters by their bank's tones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/control/constants.h"
#include "game/battle/state/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_k/constants.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/screen_m/constants.h"
#include "tests/app/sound_recording.h"
#include "tests/app/walk_routes.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/mode1/mode1_chain_files.h"

namespace {

using qvr1::testing::Concatenated;
using qvr1::testing::ExpectedSound;
using qvr1::testing::WalkStep;

// The shop's greeting, the first of the shopkeeper's voices (the hub's files).
constexpr uint32_t kShopGreeting = 1192;

double Tune(uint32_t entry) { return qvr1::testing::StreamTuneKeyHz(static_cast<int32_t>(entry)); }

TEST(SoundScreensTest, GameMode1IsHeardFromScreenPThroughItsBattleLostToScreenG) {
  const std::vector<WalkStep> steps =
      Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1ChapterLost()});
  constexpr const char* kScreenP = "the flow's screen hands over to screen P";
  constexpr const char* kBattle = "A leaves screen P for the battle";
  constexpr const char* kFight = "the ready call runs into the fight";
  constexpr const char* kKnockout = "the computer knocks the player out";
  constexpr const char* kBattleEnd = "yes leaves the battle";
  const auto cue = static_cast<uint32_t>(BattleMusicCueOf(qvr1::testing::kFightMusicCue).entries[0]);
  std::vector<ExpectedSound> sounds = {
      {"screen P's music", {Tune(qvr1::testing::kScreenPMusic)}, kScreenP, kBattle},
      {"the battle's music", {Tune(kMusicTrackFirstEntry + kDefaultMusicNumber)}, kBattle, kBattleEnd},
      {"the battle's fight cue", {Tune(cue)}, kFight, kBattleEnd},
  };
  // The fighters turn towards each other (tones 0 and 3 of their bank).
  for (const int32_t tone : {0, 3}) {
    sounds.push_back({"the fighters' turn's tone " + std::to_string(tone),
                      {qvr1::testing::kDemoFighterToneHz[tone]},
                      kFight,
                      kBattleEnd});
  }
  const double* tones = qvr1::testing::kDemoFighterToneHz;
  sounds.push_back({"the knocking attack's tone (one of tones 1 to 3)",
                    {tones[1], tones[2], tones[3]},
                    kKnockout,
                    kKnockout,
                    true,
                    -4.0,
                    1.0});
  qvr1::testing::WalkAndHear(steps, &WalkStep::what, sounds);
}

TEST(SoundScreensTest, TheTopMenusRingTheHubsPagesAndMenuAndScreenMsPagesAreHeard) {
  const std::vector<WalkStep> steps =
      Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1FirstChapter(),
                    qvr1::testing::WalkTheShopsPurchase(), qvr1::testing::WalkScreenM()});
  namespace sm = screen_m;
  const std::vector<ExpectedSound> sounds = {
      {"the top menu's music as its ring turns",
       {Tune(screen_k::kIntroStream)},
       "the ring turns to item 1",
       "A on the hub's item starts the hub"},
      {"the hub's music in the first visit's pages",
       {Tune(hub::kMusicStream)},
       "the first visit shows the pages",
       "START leaves the pages for the hub's menu"},
      {"the hub's music in its menu",
       {Tune(hub::kMusicStream)},
       "START leaves the pages for the hub's menu",
       "A opens the shop"},
      {"page A's title music",
       {Tune(sm::kPageATitleStream)},
       "A on the extra item opens game mode 5",
       "A on its item opens page D"},
      {"page D's opening music",
       {Tune(sm::kPageDOpenStream)},
       "A on its item opens page D",
       "START skips page D's opening run"},
      {"page D's run", {Tune(sm::kPageDRunStream)}, "page D's opening run begins", "START skips page D's opening run"},
      {"page D's steps",
       {Tune(sm::kPageDStepsStream)},
       "START skips page D's opening run",
       "START skips page D's steps for the mode's event"},
      // The flow takes page B's start once the page leaves: its tally runs from the event's start to then.
      {"page B's music",
       {Tune(sm::kPageBStream)},
       "START skips page D's steps for the mode's event",
       "the event queues page B, whose tally runs"},
      {"page A's title music again",
       {Tune(sm::kPageATitleStream)},
       "the event queues page B, whose tally runs",
       "Y on the title leaves for the top menu"},
  };
  qvr1::testing::WalkAndHear(steps, &WalkStep::what, sounds);
}

TEST(SoundScreensTest, TheFrontMenusTheShopAndTheLargeMenuAreHeard) {
  using namespace std::chrono_literals;
  const std::vector<WalkStep> back_in_the_top_menu = {
      {"the top menu reads the pad a fourth time", {}, "screen K: ScreenKMenuState", 120s},
  };
  const std::vector<WalkStep> shop = {
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      {"the greeting plays to its end", {}, "shop: takes input", 300s},
      {"Y leaves the shop", {"y"}, "hub: takes input on shop", 120s},
      {"Y leaves the hub for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
  // The ring's last item, left of item 0, is the large menu's.
  const std::vector<WalkStep> large_menu = {
      {"A opens the large menu", {"a"}, "large menu: BigMenuTopMenu", 120s},
  };
  const std::vector<WalkStep> steps =
      Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkTheFrontMenus(), back_in_the_top_menu,
                    qvr1::testing::WalkIntoTheHub(3), shop, qvr1::testing::WalkTheRing(4, 5), large_menu});
  // The shop plays the large menu's music.
  const double large_menu_music = Tune(static_cast<uint32_t>(options::kMusicEntry));
  // The front menus' music starts as each screen sets up, before it takes the keys.
  const std::vector<ExpectedSound> sounds = {
      {"screen L's music",
       {Tune(screen_l::kMusicStream)},
       "A enters mode 2's front menu",
       "Y cancels screen L to the top menu"},
      {"screen I's music",
       {Tune(screen_i::kMusicStream)},
       "A enters mode 3's front menu",
       "Y cancels screen I to the top menu"},
      {"screen I's intro voice",
       {Tune(screen_i::kIntroStream)},
       "A enters mode 3's front menu",
       "Y cancels screen I to the top menu"},
      {"the shop's greeting", {Tune(kShopGreeting)}, "A opens the shop", "the greeting plays to its end"},
      {"the shop's music", {large_menu_music}, "A opens the shop", "Y leaves the shop"},
      {"the large menu's music", {large_menu_music}, "A opens the large menu", ""},
  };
  qvr1::testing::WalkAndHear(steps, &WalkStep::what, sounds);
}

}  // namespace
