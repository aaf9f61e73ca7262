// Game mode 1 walked by keys from the top menu. Its first item opens the mode:
// an opening event scene, then the follow-up event, which queues the flow's
// own screen, screen P and a preset battle against the computer; screen P's
// card names its skill and the skill's card kind, and turned over, its back names them on the face's plain ground;
// the player leaves screen P, waits through the battle's ready call, and leaves the fight
// through the pause menu's last item, confirmed twice, which returns to the top menu. The
// flow's screen left mode word 7, so the first item now opens the mode with
// the follow-up that leads to screen A's show; its end turns the fighter
// variants on and returns to the top menu, whose first item then opens screen
// H, whose prompt names only the keys of its one chapter's list, and which Y
// leaves for the top menu again. The chapter's battle won at the easiest
// level and saved, and the CHAPTER CLEAR window that follows: its answer shown
// chosen moves with up and down, PLAY ON leads into the next chapter and TOP
// MENU back to the top menu. And screen A's show whose music cannot play,
// which runs to its end without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/widgets/constants.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/hub/hub_shop_pictures.h"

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

// Screen H's prompt, a line of white text in the middle of the layout's bottom band. With one chapter (a new
// record's), the left and right keys change no page, and the prompt's text spans no more than the keys the list
// takes; named too, the page keys would reach into the band's sides.
constexpr float kPromptY = 418.0f, kPromptHalfWidth = 320.0f, kPromptTextHeight = 16.0f;
constexpr const char* kOneChaptersKeys = "Up/Down: choose    A: watch    Y: back";
constexpr double kPromptShown = 0.02, kSidesBare = 0.002;

bool ThePromptNamesOnlyTheListsKeys(const rex::ui::FrameImage& picture) {
  const float half = qvr1::testing::TextWidth(kOneChaptersKeys, static_cast<int>(kPromptTextHeight)) / 2.0f + 8.0f;
  const float side = kPromptHalfWidth - half;
  const qvr1::testing::LayoutBox middle{480.0f, kPromptY, 2.0f * half, kPromptTextHeight};
  const qvr1::testing::LayoutBox left{480.0f - half - side / 2.0f, kPromptY, side, kPromptTextHeight};
  const qvr1::testing::LayoutBox right{480.0f + half + side / 2.0f, kPromptY, side, kPromptTextHeight};
  return qvr1::testing::WhiteShare(picture, middle) >= kPromptShown &&
         qvr1::testing::WhiteShare(picture, left) <= kSidesBare &&
         qvr1::testing::WhiteShare(picture, right) <= kSidesBare;
}

// Screen P's card, 150 x 210 about the layout's (480, 250): on its front face's lower half, between its emblem and
// its label, the skill's name in white.
constexpr qvr1::testing::LayoutBox kCardsNameLine{480.0f, 272.0f, 80.0f, 12.0f};
constexpr double kNameShown = 0.05;
constexpr const char* kScreenPShown = "screen P: skill 0 is shown; the player's press leaves";

bool TheCardNamesItsSkill(const rex::ui::FrameImage& picture) {
  return qvr1::testing::WhiteShare(picture, kCardsNameLine) >= kNameShown;
}

// The skill's plate (its icon and name, 92 x 28), which the card centres 40 above its middle, stands on the front
// face's dark band, clear of the face's gold emblem: about its name, hardly any gold.
constexpr qvr1::testing::LayoutBox kCardsPlate{480.0f, 210.0f, 60.0f, 20.0f};
constexpr double kPlatesGround = 0.05;

bool TheCardsPlateStandsClearOfItsEmblem(const rex::ui::FrameImage& picture) {
  return qvr1::testing::GoldShare(picture, kCardsPlate) <= kPlatesGround;
}

// The back of screen P's card: its lines (skill 0's name over its card kind, red), which the card draws from 60 left
// of its middle and its fourth overlay's offset below it, stand on the face's plain ground: the brightest pixels of
// the cells more than a cell away from their letters differ by no more than kPlainGround, as the face's shading does.
constexpr int kPlainGround = 40;

qvr1::testing::PlacedLetters TheBacksLines() {
  qvr1::testing::Canvas lines = qvr1::testing::HubSkillCardLines(0, 0);
  const float x = 480.0f + widgets::kSkillCardOverlayOffsets[3][0] + lines.width() / 2.0f;
  const float y = 250.0f + widgets::kSkillCardOverlayOffsets[3][1] + lines.height() / 2.0f;
  return {std::move(lines), x, y, 0.0f, 0.0f};
}

bool PlainAroundTheLetters(const rex::ui::FrameImage& picture, const qvr1::testing::PlacedLetters& placed) {
  const qvr1::testing::LayoutBox box = placed.Whole();
  const int columns = static_cast<int>(box.width / qvr1::testing::kLineCell);
  const int rows = static_cast<int>(box.height / qvr1::testing::kLineCell);
  const qvr1::testing::InkedCells ink = qvr1::testing::LineCells(placed.letters, 0.0f, 0.0f, box.width, box.height);
  const std::vector<int> brightest = qvr1::testing::BrightestInCells(picture, box);
  const auto near_ink = [&](int row, int column) {
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
      for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c) {
        if (ink[static_cast<size_t>(r * columns + c)]) return true;
      }
    }
    return false;
  };
  int darkest = 255, brightest_ground = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (near_ink(row, column)) continue;
      const int peak = brightest[static_cast<size_t>(row * columns + column)];
      darkest = std::min(darkest, peak);
      brightest_ground = std::max(brightest_ground, peak);
    }
  }
  return brightest_ground - darkest <= kPlainGround;
}

qvr1::testing::PictureWatch TheCardsBackNamesItsSkillOnItsPlainGround() {
  return {"the back of screen P's card naming its skill on the face's plain ground",
          [lines = TheBacksLines()](const rex::ui::FrameImage& picture) {
            return lines.ReadIn(picture) >= qvr1::testing::kSameText && PlainAroundTheLetters(picture, lines);
          },
          "scene flow: FlowM1BattleWait"};
}

TEST(WalkMode1Test, GameMode1FromTheTopMenuThroughItsScreensAndABattleAndBack) {
  std::vector<WalkStep> steps = WalkThroughScreenAsShow({});
  steps.insert(steps.end(),
               {
                   {"the top menu takes the keys a third time", {}, kTopMenuKeys, 120s},
                   {"A on the first item now opens screen H", {"a"}, "scene flow: FlowM1ScreenHWait", 120s},
                   {"screen H's list takes the keys", {}, "screen H: the list of page 0 takes the player's keys", 120s},
               });
  const std::vector<WalkStep> left = {
      {"Y leaves screen H for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
  };
  const auto card =
      std::find_if(steps.begin(), steps.end(), [](const WalkStep& step) { return step.line == kScreenPShown; });
  ASSERT_NE(card, steps.end());
  const std::span<const WalkStep> all(steps);
  const auto shown = static_cast<size_t>(card - steps.begin()) + 1;
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(all.first(shown)) || !walk.Expect("screen P's card naming its skill", TheCardNamesItsSkill) ||
      !walk.Expect("screen P's card showing its skill's plate clear of its emblem",
                   TheCardsPlateStandsClearOfItsEmblem)) {
    return;
  }
  const WalkStep turn{"X turns screen P's card over", {"x"}, "", 60s};
  if (!walk.Walk({&turn, 1}) || !walk.Watch(TheCardsBackNamesItsSkillOnItsPlainGround()) ||
      !walk.Walk(all.subspan(shown)) ||
      !walk.Expect("screen H's prompt naming only the keys of one chapter's list", ThePromptNamesOnlyTheListsKeys)) {
    return;
  }
  walk.Walk(left);
}

// The flow screen's CHAPTER CLEAR window asks whether to play on or go back to the top menu, its answers one above
// the other (PLAY ON on the layout's rows 202 to 236, TOP MENU on 236 to 270), the chosen one gold, the other pale:
// about each answer's text, inside its row's frame.
enum class ChapterClearAnswer { kTopMenu, kPlayOn };
constexpr qvr1::testing::LayoutBox kPlayOnText{480.0f, 219.0f, 120.0f, 24.0f};
constexpr qvr1::testing::LayoutBox kTopMenuText{480.0f, 253.0f, 120.0f, 24.0f};
constexpr double kChosenGold = 0.05, kOtherGold = 0.005;

// The caption band under the window carries the prompt's line, naming the keys in black: about the band's inside.
constexpr qvr1::testing::LayoutBox kCaptionBandInside{480.0f, 411.0f, 560.0f, 24.0f};
constexpr int kInkLuminance = 90;
constexpr double kBandInkShare = 0.02;

bool TheBandNamesTheKeys(const rex::ui::FrameImage& picture) {
  return qvr1::testing::PixelShare(picture, kCaptionBandInside, [](const uint8_t* p) {
           return qvr1::testing::Luminance(p) <= kInkLuminance;
         }) >= kBandInkShare;
}

qvr1::testing::PictureWatch ShowsChosen(ChapterClearAnswer answer) {
  const bool top_menu = answer == ChapterClearAnswer::kTopMenu;
  const qvr1::testing::LayoutBox chosen = top_menu ? kTopMenuText : kPlayOnText;
  const qvr1::testing::LayoutBox other = top_menu ? kPlayOnText : kTopMenuText;
  return {std::string("CHAPTER CLEAR showing ") + (top_menu ? "TOP MENU" : "PLAY ON") + " chosen",
          [=](const rex::ui::FrameImage& picture) {
            return qvr1::testing::GoldShare(picture, chosen) >= kChosenGold &&
                   qvr1::testing::GoldShare(picture, other) <= kOtherGold;
          },
          "scene flow: FlowM1FlowScreenSwitch"};
}

// The rules page's first row, MODE 1 LEVEL, set to EASY, where the computer steps in and never attacks:
// the player attacks until the chapter's battle is decided and wins it (the battle ends without its result, which
// shows only a loss), and the flow's screen saves the chapter; the next chapter's scene queued after it, the
// screen's CHAPTER CLEAR window asks, PLAY ON chosen.
std::vector<WalkStep> WalkToChapterClear() {
  const std::vector<WalkStep> easy = {
      {"A opens the rules page", {"a"}, "large menu: BigMenuRulesPageUpdate", 120s},
      {"left sets MODE 1 LEVEL from NORMAL to EASY", {"left"}, "", 60s},
      {"Y leaves the rules page", {"y"}, "large menu: BigMenuTopMenu", 60s},
      {"Y leaves the large menu for the top menu", {"y"}, kTopMenuKeys, 120s},
      {"right turns the ring to the first item", {"right"}, kTopMenuKeys, 60s},
  };
  const std::vector<WalkStep> won = {
      {"the player attacks until the fight is decided", {"a", "b", "x"}, "battle: round phase decided", 600s, true},
      {"the battle won ends without its result", {}, "battle: round phase exit", 60s},
      {"the chapter's flow screen follows", {}, "scene flow: FlowM1FlowScreenWait", 120s},
      {"it saves the chapter", {}, "save data: writing the save ended with result 1", 120s},
      {"CHAPTER CLEAR asks, on PLAY ON", {}, "flow screen: the prompt takes the player's keys on choice 1", 120s},
  };
  return qvr1::testing::Concatenated(
      {qvr1::testing::WalkToTheLargeMenu(), easy, qvr1::testing::WalkMode1IntoTheFight(), won});
}

const std::vector<WalkStep> kDownToTopMenu = {
    {"down moves the choice to TOP MENU, below", {"down"}, "flow screen: the prompt's choice is 0", 60s}};

// The band under the window names the keys, up and down move the chosen answer, and A on PLAY ON plays on into the
// next chapter: the mode's event (its opening) and the chapter's event, which leads into screen A's show.
TEST(WalkMode1Test, TheChaptersBattleWonAtEasyIsSavedAndTheNextChapterFollows) {
  const std::vector<WalkStep> played_on = {
      {"A on PLAY ON plays on into the next chapter's opening", {"a"}, "scene flow: FlowM1ModeEventWait", 120s},
      {"the opening hands over to the next chapter's event", {}, "scene flow: FlowM1EventWait", 120s},
      {"it leads into screen A's show", {}, "scene flow: FlowM1ScreenASwitch", 120s},
  };
  const std::vector<WalkStep> up = {
      {"up moves the choice back to PLAY ON, above", {"up"}, "flow screen: the prompt's choice is 1", 60s}};
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(WalkToChapterClear()) || !walk.Watch(ShowsChosen(ChapterClearAnswer::kPlayOn)) ||
      !walk.Expect("the caption band's line naming the keys", TheBandNamesTheKeys) || !walk.Walk(kDownToTopMenu) ||
      !walk.Watch(ShowsChosen(ChapterClearAnswer::kTopMenu)) || !walk.Walk(up) ||
      !walk.Watch(ShowsChosen(ChapterClearAnswer::kPlayOn))) {
    return;
  }
  walk.Walk(played_on);
}

// A on TOP MENU, the answer down moves to, goes back to the top menu.
TEST(WalkMode1Test, TheChaptersBattleWonAtEasyIsSavedAndTopMenuGoesBackToTheTopMenu) {
  const std::vector<WalkStep> back = {
      {"A on TOP MENU leaves for the top menu", {"a"}, "scene flow: switch to scene 5", 120s},
      {"the top menu takes the keys", {}, kTopMenuKeys, 120s},
  };
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(WalkToChapterClear()) || !walk.Walk(kDownToTopMenu) ||
      !walk.Watch(ShowsChosen(ChapterClearAnswer::kTopMenu))) {
    return;
  }
  walk.Walk(back);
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
