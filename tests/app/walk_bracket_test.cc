// Game mode 3's tournament walked by keys from the top menu, as a player makes
// it on the test game data: the mode's item leads to screen I, whose panel
// hides the front menu's grid under it and whose first bracket size is
// chosen; the grid's pick and its set start the bracket
// screen, which drops its frame in, draws the entrants' order, reveals them
// with the player last and lets the player browse; confirming moves the view
// to the player's match, the bracket shown down to the window's lower edge,
// and zooms into the match announcement, which leads to the battle against the
// computer. The
// fight is left through the pause menu's last item, confirmed twice, which
// returns to the top menu. A match lost ends the tournament, also when the
// announcer's lines cannot play.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/art/screen_art.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

constexpr const char* kRingTakesKeys = "screen K: ScreenKMenuState";

// From the boot to the tournament's bracket.
std::vector<WalkStep> WalkIntoTheBracket() {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> bracket = qvr1::testing::WalkIntoTheBracket();
  steps.insert(steps.end(), bracket.begin(), bracket.end());
  return steps;
}

TEST(WalkBracketTest, TheTournamentsBracketLeadsToAMatchAgainstTheComputerWhoseQuitReturnsToTheTopMenu) {
  std::vector<WalkStep> steps = WalkIntoTheBracket();
  const std::vector<WalkStep> tournament = {
      {"the frame drops in and the entrants are drawn", {}, "bracket: BracketStateDrawOrder", 180s},
      {"the entrants are revealed, the player last", {}, "bracket: BracketStateRevealPlayer", 120s},
      {"the player browses the bracket", {}, "bracket: BracketStateBrowse", 120s},
      {"A confirms the match", {"a"}, "bracket: BracketStateZoomIn", 60s},
      {"the match announcement opens", {}, "match announcement: AnnounceOpenState", 120s},
      {"the announcement leads to the battle", {}, "scene flow: FlowM3BattleWait", 180s},
      {"the battle's intro", {}, "battle: round phase intro", 180s},
      {"START skips the intro", {"start"}, "battle: round phase fight", 120s},
  };
  steps.insert(steps.end(), tournament.begin(), tournament.end());
  const std::vector<WalkStep> quit = qvr1::testing::WalkQuitThePausedFight();
  steps.insert(steps.end(), quit.begin(), quit.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

// The bottom band of the window, the layout's lowest rows across what a 16:9 window shows of it, as the view
// stands on the player's match: the bracket's pale panel reaches the screen's lower edge, none of it left black.
constexpr qvr1::testing::LayoutBox kBottomBand{480.0f, 440.0f, 796.0f, 16.0f};

// The browse's hint right of the size's title, a plate 170 by 22 centred at (730, 40), names what the pad does:
// it scrolls the view towards the scroll arrows, which show only where the view can scroll. It said PAD: LOOK
// AROUND, where the 8-entrant bracket, whole in the view, does not move.
constexpr const char* kPadHint = "ARROWS: PAD SCROLLS";
constexpr int kPadHintWidth = 170, kPadHintHeight = 22;
constexpr float kPadHintX = 730.0f, kPadHintY = 40.0f, kPadHintInset = 2.0f;

TEST(WalkBracketTest, TheViewOnThePlayersMatchShowsTheBracketDownToTheWindowsLowerEdge) {
  std::vector<WalkStep> steps = WalkIntoTheBracket();
  steps.push_back({"the player browses the bracket", {}, "bracket: BracketStateBrowse", 300s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const qvr1::testing::PlacedLetters pad_hint{qvr1::testing::LabelPlateLetters(kPadHintWidth, kPadHintHeight, kPadHint),
                                              kPadHintX, kPadHintY, kPadHintInset, kPadHintInset};
  walk.Watch({"the browse's hint that the pad scrolls towards the arrows",
              [&](const rex::ui::FrameImage& picture) { return pad_hint.ReadIn(picture) >= qvr1::testing::kSameText; },
              "bracket: BracketStateZoomIn"});
  const WalkStep confirm{"A confirms the match and the view moves to it", {"a"}, "bracket: BracketStateZoomIn", 60s};
  if (!walk.Walk({&confirm, 1})) return;
  walk.Watch({"the bracket's panel along the window's lower edge",
              [](const rex::ui::FrameImage& picture) {
                return qvr1::testing::LitShare(picture, kBottomBand) >= qvr1::testing::kBoxLit;
              },
              // The bracket's task idles, no state of its own, once the cover over the screen starts.
              "bracket: an unnamed state"});
}

// Screen I's choice of the size, its panel standing over the front menu's grid (built under the screen and dimmed
// by its overlay): below the caption the panel's inside is one plate, each line of it one shade, with nothing of
// the grid's cells reading through; and nothing of the grid's frame (from 228 to 732 and from 264 to 444) or of
// its side panels shows beside the panel (from 245 to 715) or under its foot (at 424): each line there one shade.
TEST(WalkBracketTest, TheSizeChoicesPanelHidesTheGridUnderIt) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> to_the_choice = qvr1::testing::WalkToTheBracketsSize();
  steps.insert(steps.end(), to_the_choice.begin(), to_the_choice.end());
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  constexpr std::array<qvr1::testing::LayoutBox, 4> kFlat = {{
      {480.0f, 370.0f, 440.0f, 90.0f},  // the panel below its caption
      {200.0f, 350.0f, 80.0f, 180.0f},  // left of the panel
      {760.0f, 350.0f, 80.0f, 180.0f},  // right of it
      {480.0f, 436.0f, 440.0f, 20.0f},  // under its foot
  }};
  constexpr int kOneShade = 16;
  walk.Watch({"the size choice's panel flat below its caption, with no grid around it",
              [&](const rex::ui::FrameImage& picture) {
                return std::all_of(kFlat.begin(), kFlat.end(), [&](const qvr1::testing::LayoutBox& box) {
                  return qvr1::testing::RowSpread(picture, box) <= kOneShade;
                });
              },
              "scene flow: FlowScreenKWait"});
  const WalkStep cancel{"Y cancels screen I to the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s};
  walk.Walk({&cancel, 1});
}

// The match fought to its end: the player stands still and the computer knocks
// the player out. The bracket's later visit slides the whole bracket in, the
// announcer says the player is out, and, the match lost before the final, the
// curtain falls on the result banner and its last line before the screen
// leaves for the top menu. `announcement`: steps of the match's announcement.
std::vector<WalkStep> WalkALostTournament(const std::vector<WalkStep>& announcement) {
  std::vector<WalkStep> steps = WalkIntoTheBracket();
  steps.push_back({"the player browses the bracket", {}, "bracket: BracketStateBrowse", 180s});
  steps.push_back({"A confirms the match", {"a"}, "bracket: BracketStateZoomIn", 60s});
  steps.insert(steps.end(), announcement.begin(), announcement.end());
  steps.push_back({"the announcement leads to the battle", {}, "scene flow: FlowM3BattleWait", 180s});
  steps.push_back({"the battle's intro", {}, "battle: round phase intro", 180s});
  const std::vector<WalkStep> lost = qvr1::testing::WalkLoseTheFightByKnockout();
  steps.insert(steps.end(), lost.begin(), lost.end());
  const std::vector<WalkStep> tournament_end = {
      {"the lost match returns to the bracket", {}, "screen: SceneVoiceScreenStart", 120s},
      {"the bracket's later visit opens", {}, "bracket: BracketRoundOpenState", 60s},
      {"the whole bracket slides in", {}, "bracket: BracketRoundSlideState", 60s},
      {"the announcer says the player is out", {}, "bracket: BracketVoiceWaitState", 60s},
      {"the curtain falls", {}, "bracket: BracketCurtainState", 60s},
      {"the result banner shows", {}, "bracket: ResultStateOutFade", 60s},
      {"the last line is said", {}, "bracket: ResultStateLeave", 60s},
      {"the bracket leaves for the top menu", {}, "scene flow: FlowScreenKWait", 120s},
      {"the top menu takes the keys again", {}, kRingTakesKeys, 120s},
  };
  steps.insert(steps.end(), tournament_end.begin(), tournament_end.end());
  return steps;
}

TEST(WalkBracketTest, AMatchLostToTheComputerEndsTheTournamentAndReturnsToTheTopMenu) {
  qvr1::testing::KeyWalk walk;
  walk.Walk(WalkALostTournament({}));
}

// A mod replaces the announcer's lines of the match's announcement and of the
// player's loss by empty files: each line's stream fails, which is logged by its
// entry, and counts as said, so that the announcement and the result go on
// without a press.
TEST(WalkBracketTest, AnnouncerLinesThatCannotPlayCountAsSaid) {
  constexpr const char* kFailed =
      "StreamFailed: entry {} of the stream archive, on channel 1, failed; "
      "what waits on it goes on without it";
  qvr1::testing::KeyWalk walk([](const fs::path& game) {
    const fs::path archive = game / "mods" / "silent" / "us" / "adx_en.afs";
    fs::create_directories(archive);
    for (const char* line : {"1394", "1374", "1375", "1376", "1450", "1451", "1452"}) {
      std::ofstream{archive / line, std::ios::binary};
    }
  });
  walk.AllowError("media player: the stream ends before its header is complete: ");
  ASSERT_TRUE(walk.Walk(WalkALostTournament({
      {"the closing line's failure is logged", {}, fmt::format(kFailed, 1394), 120s},
  })));
  EXPECT_NE(walk.output().find(fmt::format(kFailed, 1376)), std::string::npos) << "the last line's failure is logged";
}

}  // namespace
