// The walks through the large menu and a save: a new save made from the start
// screen's first item, the top menu's ring turned to the large menu, a setting
// changed on one of its pages and the change saved on leaving the menu; at the
// program's next start on the same folder the save is loaded from the start
// screen's second item with the setting as it was left. On the sound page the
// music volume goes a step down; on the controller page the control type and
// a held button's assignment change, the reset question is left with no, the
// vibration is switched off, and START leaves the page. The sound page's
// next start draws every frame and goes on to the display page's brightness
// view, each of whose grey steps shows against the black ground and the step
// before it at the default level and whose knob shows at a dark level too
// (the reset question's YES then brings the default level back), and to its
// screen position view, whose caption shows, with nothing of the brightness
// view's above the backdrop's grey steps. A walk into the screen position
// view holds each of its four buttons and finds its own item moved. The rules
// page's lit row stays on its row, a value stepped each way comes to rest
// between its arrows, and its rows' help lines name the keys. A walk onto the data page reads the help
// lines of its SAVE and LOAD rows, which name START, and saves with START,
// the dialog's window hiding the page while it saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/dialog_window.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/screens/options_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::LayoutBox;
using qvr1::testing::WalkStep;

// The brightness view's chart on its black ground. The display views stretch their backdrop about the layout's
// middle to 880 units (the 800 of a 16:9 frame's virtual width, halfway to the layout's 960), so its end steps reach
// past the window's sides; each step is read over the middle half of the part of it that the window shows, the ground
// over the band above the chart. Its darkest step was as black as the ground, so that its heading ADJUST UNTIL EVERY
// STEP SHOWS asked for what no level could show.
constexpr float kBackdropShownWidth = 880.0f;
constexpr LayoutBox kAboveTheChart{480.0f, 48.0f, 700.0f, 60.0f};
// Each step stands out from the ground, and from the step before it, by this much luminance at the default level.
constexpr double kStepShows = 8.0;

qvr1::testing::WindowRect ChartStepMiddle(const rex::ui::FrameImage& picture, int step) {
  const float scale = static_cast<float>(picture.height) / qvr1::testing::kWindowLayoutHeight * kBackdropShownWidth /
                      qvr1::testing::kWindowLayoutWidth;
  const auto x = [&](int at) {
    const float window_x = static_cast<float>(picture.width) / 2.0f +
                           (static_cast<float>(at) - qvr1::testing::kWindowLayoutWidth / 2.0f) * scale;
    return std::clamp(static_cast<int>(std::lround(window_x)), 0, picture.width);
  };
  const int left = x(step * qvr1::testing::kOptionsChartStepWidth);
  const int right = x((step + 1) * qvr1::testing::kOptionsChartStepWidth);
  const qvr1::testing::WindowRect rows = qvr1::testing::InWindow(
      picture, {480.0f, static_cast<float>(qvr1::testing::kOptionsChartTop) + qvr1::testing::kOptionsChartHeight / 2.0f,
                1.0f, qvr1::testing::kOptionsChartHeight / 2.0f});
  return {left + (right - left) / 4, rows.top, right - (right - left) / 4, rows.bottom};
}

// The level's knob shows the applied share of the level in its alpha, which the drawing's alpha test leaves out from
// half the level down; its outline stays at its place at every level. The outline was the knob itself in a faint
// alpha, which the alpha test always left out, so that from half the level down the gauge had no knob. It is read
// in the band of the level panel above the gauge's bar, across the gauge, which only the knob's top reaches.
constexpr LayoutBox kAboveTheGauge{480.0f, 367.5f, 340.0f, 7.0f};
// The white of the knob's frame or of its outline, a few percent of the band.
constexpr double kOutlineShows = 0.005;
// Held Left raises the level by one a frame, and a hold lasts two frames at the least (the hold's press and the tap
// of Down, which the view ignores, are read in frames of their own): 40 holds take the level past 131, where a share
// of no more than 0.49 is applied.
constexpr int kDarkeningHolds = 40;

// The brightness view at the default level: its knob shows, and each grey step against the ground and the step
// before it. Then, darkened past half the level, the knob's outline still shows, and the reset question's YES brings
// the default level back. False when a step or a picture failed.
bool WalkTheBrightnessView(qvr1::testing::KeyWalk& walk) {
  std::vector<double> chart;  // the ground, then each step
  const auto read_chart = [&](const rex::ui::FrameImage& picture) {
    chart = {qvr1::testing::MeanLuminance(picture, qvr1::testing::InWindow(picture, kAboveTheChart))};
    for (int step = 0; step < qvr1::testing::kOptionsChartSteps; ++step)
      chart.push_back(qvr1::testing::MeanLuminance(picture, ChartStepMiddle(picture, step)));
  };
  // The knob comes up last as the view fades in: the first picture with it is the view at rest.
  if (!walk.Watch({"the brightness view's knob at the default level",
                   [&](const rex::ui::FrameImage& picture) {
                     read_chart(picture);
                     return qvr1::testing::WhiteShare(picture, kAboveTheGauge) >= kOutlineShows;
                   },
                   "large menu: BigMenuLevelFadeOut"}))
    return false;
  for (size_t step = 1; step < chart.size(); ++step) {
    EXPECT_GE(chart[step] - chart[step - 1], kStepShows)
        << "step " << step - 1 << " (luminance " << chart[step] << ") does not show against "
        << (step == 1 ? "the ground" : "the step before it") << " (" << chart[step - 1] << ")";
  }
  const std::vector<WalkStep> darken(kDarkeningHolds,
                                     WalkStep{"left held darkens the picture", {"left+down"}, "", 60s});
  if (!walk.Walk(darken)) return false;
  double outline = 0.0;
  if (!walk.Expect("the knob's outline at a dark level", [&](const rex::ui::FrameImage& picture) {
        outline = qvr1::testing::WhiteShare(picture, kAboveTheGauge);
        return true;
      }))
    return false;
  EXPECT_GE(outline, kOutlineShows) << "past half the level the gauge shows no knob";
  const WalkStep reset[] = {
      {"BACK asks whether to reset the level", {"back"}, "large menu: BigMenuStateQuestionAnswer", 60s},
      {"A takes the chosen YES, which resets it", {"a"}, "large menu: BigMenuLevelUpdate", 60s},
  };
  if (!walk.Walk(reset)) return false;
  return walk.Watch({"the darkest step showing again at the default level",
                     [&](const rex::ui::FrameImage& picture) {
                       read_chart(picture);
                       return chart[1] - chart[0] >= kStepShows;
                     },
                     "large menu: BigMenuLevelFadeOut"});
}

// The screen position view on the test game data's layout: its first caption
// (from y 334 to 370) and the band above the backdrop's grey steps (from y 96),
// under the centre panel (to y 76), where the brightness view's heading stood
// half under the view's caption.
constexpr LayoutBox kPositionCaption{480.0f, 352.0f, 340.0f, 36.0f};
constexpr LayoutBox kUnderThePositionCaption{480.0f, 86.0f, 360.0f, 14.0f};
// Hardly a pixel of the band lit: no line of text.
constexpr double kBandDark = 0.01;

TEST(WalkOptionsTest,
     AVolumeChangedOnTheSoundPageIsSavedAndLoadedAtTheNextStartWhoseDisplayViewsShowTheirStepsKnobAndCaption) {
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
  std::vector<WalkStep> second_run = qvr1::testing::WalkToTheSavesLoad();
  second_run.push_back(
      {"the loaded settings applied",
       {},
       "loaded settings applied: music volume 0.9, effect volume 1.0, stream volume 1.0, output mode 1, display level "
       "51, controller types 0 and 0, vibration 1 and 1",
       60s});
  const std::vector<WalkStep> to_the_display_page = {
      {"the load leads into the top menu", {}, "screen K: ScreenKMenuState", 180s},
      {"left turns the ring to the large menu's item", {"left"}, "screen K: ScreenKMenuState", 60s},
      {"A opens the large menu", {"a"}, "large menu: BigMenuTopMenu", 120s},
      {"the display page, the fourth item",
       {"down", "down", "down", "a"},
       "large menu: BigMenuDisplayPageUpdate",
       120s},
      {"A on its first item opens the brightness view", {"a"}, "large menu: BigMenuLevelUpdate", 120s},
  };
  second_run.insert(second_run.end(), to_the_display_page.begin(), to_the_display_page.end());
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(first_run)) return;
  walk.Restart(qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(second_run)) return;
  if (!WalkTheBrightnessView(walk)) return;
  const WalkStep to_the_position_view[] = {
      {"A leaves the brightness view for the display page", {"a"}, "large menu: BigMenuDisplayPageUpdate", 120s},
      {"A on its second item opens the screen position view", {"down", "a"}, "large menu: BigMenuLayoutUpdate", 120s},
  };
  if (!walk.Walk(to_the_position_view)) return;
  // The view has faded in: the first picture with its caption up is the view at rest.
  std::optional<double> band_lit;
  ASSERT_TRUE(walk.Watch({"the screen position view's caption",
                          [&](const rex::ui::FrameImage& picture) {
                            if (qvr1::testing::LitShare(picture, kPositionCaption) < qvr1::testing::kBoxLit)
                              return false;
                            band_lit = qvr1::testing::LitShare(picture, kUnderThePositionCaption);
                            return true;
                          },
                          "large menu: BigMenuLayoutFadeOut"}));
  EXPECT_LE(*band_lit, kBandDark) << "something is drawn above the backdrop's steps";
  walk.Walk(std::vector<WalkStep>{
      {"START leaves the view for the display page", {"start"}, "large menu: BigMenuDisplayPageUpdate", 120s}});
}

// The screen position view's items as the test game data draws them, each found by its colour in the band where it
// moves: the centre panel along the top, player 1's and player 2's panels in the bottom corners (a band each reaching
// past the panel's sides by more than its move), and the centre mark, white, on the layout's middle, which the
// picture's offset moves with the whole picture.
struct PositionItem {
  const char* what;
  LayoutBox band;
  bool (*is)(const uint8_t*);
};
bool CentreGreen(const uint8_t* p) { return p[1] >= 150 && p[1] - std::max(p[0], p[2]) >= 60; }
bool Player1Red(const uint8_t* p) { return p[0] >= 150 && p[0] - std::max(p[1], p[2]) >= 90; }
bool Player2Blue(const uint8_t* p) { return p[2] >= 160 && p[2] - p[0] >= 90 && p[2] - p[1] >= 50; }
constexpr PositionItem kPositionItems[] = {
    {"the centre mark", {480.0f, 224.0f, 160.0f, 40.0f}, qvr1::testing::White},
    {"the centre panel", {480.0f, 50.0f, 400.0f, 52.0f}, CentreGreen},
    {"player 1's panel", {250.0f, 382.0f, 330.0f, 60.0f}, Player1Red},
    {"player 2's panel", {710.0f, 382.0f, 330.0f, 60.0f}, Player2Blue},
};
constexpr size_t kPositionItemCount = std::size(kPositionItems);

// The middle, on the layout, of the columns of an item's pixels in its band; empty when the band has none.
std::optional<float> ItemMiddle(const rex::ui::FrameImage& picture, const PositionItem& item) {
  const qvr1::testing::WindowRect band = qvr1::testing::InWindow(picture, item.band);
  double sum = 0.0;
  int count = 0;
  for (int y = band.top; y < band.bottom; ++y) {
    for (int x = band.left; x < band.right; ++x) {
      if (!item.is(picture.Pixel(x, y))) continue;
      sum += x + 0.5;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return qvr1::testing::LayoutX(picture, static_cast<float>(sum / count));
}

// Each item's middle; false (after a failure) when one is not found.
bool ItemMiddles(const rex::ui::FrameImage& picture, std::array<float, kPositionItemCount>& middles) {
  for (size_t i = 0; i < kPositionItemCount; ++i) {
    const std::optional<float> middle = ItemMiddle(picture, kPositionItems[i]);
    if (!middle) {
      ADD_FAILURE() << kPositionItems[i].what << " does not show; the picture is "
                    << qvr1::testing::WriteWalkPicture(picture, std::string("no ") + kPositionItems[i].what);
      return false;
    }
    middles[i] = *middle;
  }
  return true;
}

// Each button held moves its item four units a tap of Right: A the picture's offset, so that every item goes with
// the whole picture (the centre mark stands for it), Y, X and B the centre panel, player 1's and player 2's. Only A
// moved anything that showed: the layout items' pictures were empty, and the caption named A alone.
constexpr int kRightTaps = 6;
constexpr float kMoved = 4.0f * kRightTaps;
constexpr float kMovedWithin = 4.0f;
struct PositionButton {
  const char* button;
  const char* move_state;
  std::optional<size_t> item;  // the item it moves, none for the picture's offset
};
constexpr PositionButton kPositionButtons[] = {
    {"y", "large menu: BigMenuLayoutMoveB", 1},
    {"x", "large menu: BigMenuLayoutMoveC", 2},
    {"b", "large menu: BigMenuLayoutMoveD", 3},
    {"a", "large menu: BigMenuLayoutMoveA", std::nullopt},
};

TEST(WalkOptionsTest, EachOfTheScreenPositionViewsFourButtonsMovesItsOwnItem) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheLargeMenu();
  steps.push_back({"the display page, the fourth item",
                   {"down", "down", "down", "a"},
                   "large menu: BigMenuDisplayPageUpdate",
                   120s});
  steps.push_back(
      {"A on its second item opens the screen position view", {"down", "a"}, "large menu: BigMenuLayoutUpdate", 120s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  // The view has faded in by the frames of a tap it ignores.
  const WalkStep at_rest{"down, which the view ignores, as it stands at rest", {"down"}, "", 60s};
  std::array<float, kPositionItemCount> before{};
  if (!walk.Walk({&at_rest, 1}) || !walk.Expect("every item of the view", [&](const rex::ui::FrameImage& picture) {
        return ItemMiddles(picture, before);
      }))
    return;
  for (const PositionButton& press : kPositionButtons) {
    SCOPED_TRACE(std::string("holding ") + press.button);
    const std::vector<WalkStep> move = {
        {"the button held chooses its item", {std::string("hold ") + press.button}, press.move_state, 60s},
        {"right taps move it", std::vector<std::string>(kRightTaps, "right"), "", 60s},
        {"letting the button go puts it down",
         {std::string("let go ") + press.button},
         "large menu: BigMenuLayoutUpdate",
         60s},
    };
    if (!walk.Walk(move)) return;
    std::array<float, kPositionItemCount> after{};
    if (!walk.Expect("every item after the move",
                     [&](const rex::ui::FrameImage& picture) { return ItemMiddles(picture, after); }))
      return;
    for (size_t i = 0; i < kPositionItemCount; ++i) {
      const float moved = after[i] - before[i];
      if (press.item) {
        EXPECT_NEAR(moved, i == *press.item ? kMoved : 0.0f, kMovedWithin) << kPositionItems[i].what;
      } else {
        // The picture's offset moves the window's picture in its own pixels, which the layout's scale shows smaller.
        EXPECT_GT(moved, kMovedWithin) << kPositionItems[i].what << " stays where the picture was";
        EXPECT_NEAR(moved, after[0] - before[0], 1.0f) << kPositionItems[i].what << " does not go with the picture";
      }
    }
    before = after;
  }
}

// The data page's help line, centred on the help box, read over the box's inside; the rows' lines (pictures 10
// and 11) follow the data item's (picture 1) of the top menu.
constexpr LayoutBox kHelpLine{480.0f, 404.0f, 560.0f, 28.0f};
constexpr int32_t kDataItemHelp = 1, kSaveRowHelp = 10, kLoadRowHelp = 11;

qvr1::testing::InkedCells HelpCells(int32_t picture) {
  const qvr1::testing::Canvas line = qvr1::testing::OptionsHelpPicture(qvr1::testing::OptionsHelpLine(picture));
  return qvr1::testing::LineCells(line, (static_cast<float>(line.width()) - kHelpLine.width) / 2.0f,
                                  (static_cast<float>(line.height()) - kHelpLine.height) / 2.0f, kHelpLine.width,
                                  kHelpLine.height);
}

// SAVE and LOAD act on START alone, and their help lines never said so; the window shows lines that name START.
// The save's message stood on the window's see-through body, the page behind showing through it, as text alone on
// the body's flat blue; it stands on a framed plate of its own over the opaque body.
TEST(WalkOptionsTest, TheDataPagesSaveAndLoadRowsHelpLinesNameStartAndItsSaveHidesThePage) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheLargeMenu();
  steps.push_back(
      {"the data page, the second item, on its SAVE row", {"down", "a"}, "large menu: BigMenuDataPageUpdate", 120s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const std::pair<int32_t, int32_t> rows[] = {{kDataItemHelp, kSaveRowHelp}, {kSaveRowHelp, kLoadRowHelp}};
  for (const auto& [before, help] : rows) {
    const std::string text = qvr1::testing::OptionsHelpLine(help);
    EXPECT_TRUE(text.starts_with("START")) << "help line \"" << text << "\" names no START";
    if (help == kLoadRowHelp) {
      const WalkStep down{"down moves to the LOAD row", {"down"}, "", 60s};
      if (!walk.Walk({&down, 1})) return;
    }
    double coincidence = 0.0;
    if (!walk.Watch(qvr1::testing::LineAfter("help line " + std::to_string(help), kHelpLine, HelpCells(help),
                                             HelpCells(before), coincidence, "large menu: BigMenuTopMenu")))
      return;
    EXPECT_GE(coincidence, qvr1::testing::kSameText) << "the help line does not read \"" << text << "\"";
  }
  // START on SAVE saves over the saved data: its message that it saves stands in the dialog's window.
  const WalkStep save[] = {
      {"up moves back to the SAVE row", {"up"}, "", 60s},
      {"START on SAVE asks to save over the saved data", {"start"}, "dialog: DialogStateAskOverwrite", 120s},
      {"YES saves", {"up", "a"}, "dialog: DialogStateWrite", 60s},
  };
  if (!walk.Walk(save)) return;
  walk.Watch(qvr1::testing::TheDialogWindowHidesTheScreenBehind("save data: writing the save ended with result 1"));
}

// The page logged five errors and showed no assignments: its controller model
// files were blocks of zeros and its sheet held no rows; its Y and B did
// nothing, as START alone leaves it, and nothing said so. Its files load now,
// its side shows the rows and the keys, and the rows change.
TEST(WalkOptionsTest, TheControllerPagesRowsChangeAndTheChangeIsSavedAndLoaded) {
  std::vector<WalkStep> first_run = qvr1::testing::WalkToTheLargeMenu();
  const std::vector<WalkStep> controller_page = {
      {"the controller page, the third item, runs player 1's side",
       {"down", "down", "a"},
       "large menu: PadSideRunA",
       120s},
      {"right twice steps the control type from A to C", {"right", "right"}, "", 60s},
      {"Y held edits its assignment, which right steps", {"y+right"}, "large menu: PadAssignEdit", 60s},
      {"letting Y go ends the edit", {}, "large menu: PadSideRunA", 60s},
      {"BACK on type C asks whether to reset its buttons", {"back"}, "large menu: BigMenuStateQuestionAnswer", 60s},
      {"no (down from yes) keeps them", {"down", "a"}, "large menu: PadSideRunA", 60s},
      {"the vibration row, switched off", {"down", "left"}, "", 60s},
      {"START leaves the page for the top menu", {"start"}, "large menu: BigMenuTopMenu", 120s},
      {"leaving with a change offers the save", {"y"}, "large menu: BigMenuStateDialogWait", 60s},
      {"the save dialog writes the change", {}, "save data: writing the save ended with result 1", 120s},
      {"back in the top menu", {}, "screen K: ScreenKMenuState", 120s},
  };
  first_run.insert(first_run.end(), controller_page.begin(), controller_page.end());
  std::vector<WalkStep> second_run = qvr1::testing::WalkToTheSavesLoad();
  second_run.push_back(
      {"the loaded settings applied: player 1's control type C and vibration off",
       {},
       "loaded settings applied: music volume 1.0, effect volume 1.0, stream volume 1.0, output mode 1, display level "
       "51, controller types 2 and 0, vibration 0 and 1",
       60s});
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(first_run)) return;
  walk.Restart();
  walk.Walk(second_run);
}

// The rules page's lit row: its plate stands on its row in every picture. Its
// looks loop through their first key, which the top menu's item anchors held
// as well: once a loop the lit plate jumped to the row of the item it anchored.
constexpr int kRulesPagePictures = 60;  // some seconds of pictures, many loops of the looks
// A share of the plate's middle in gold: the lit plate's label and frame, which the other plates lack.
constexpr double kLitPlateGold = 0.02;

float RowY(int row) { return qvr1::testing::kOptionsRowY + qvr1::testing::kOptionsRowStep * static_cast<float>(row); }

LayoutBox RulesPlate(int row) {
  return {qvr1::testing::kOptionsPlateLeft + static_cast<float>(qvr1::testing::kOptionsPlateWidth) * 0.5f, RowY(row),
          static_cast<float>(qvr1::testing::kOptionsPlateWidth),
          static_cast<float>(qvr1::testing::kOptionsPlateHeight)};
}

// A value's box: its ground, the dark plate behind its text, greyer than the panel's blue around it and darker than
// the arrows' gold.
bool ValueGround(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) < 130 && p[2] - p[0] < 50; }
// A value box is read along a band of its middle half-height that reaches past its sides by more than a sixth of
// the value's slide.
constexpr float kValueBandReach = 16.0f;
// The middle of row `row`'s value box on the layout: halfway between the first and the last column of the band
// that is mostly the box's ground; empty when none is.
std::optional<float> ValueBoxMiddle(const rex::ui::FrameImage& picture, int row) {
  const qvr1::testing::WindowRect band =
      qvr1::testing::InWindow(picture, {qvr1::testing::kOptionsValueX, RowY(row),
                                        static_cast<float>(qvr1::testing::kOptionsValueWidth) + 2.0f * kValueBandReach,
                                        static_cast<float>(qvr1::testing::kOptionsValueHeight) * 0.5f});
  std::optional<int> first, last;
  for (int x = band.left; x < band.right; ++x) {
    if (qvr1::testing::PixelShare(picture, qvr1::testing::WindowRect{x, band.top, x + 1, band.bottom}, ValueGround) <
        0.5)
      continue;
    if (!first) first = x;
    last = x;
  }
  if (!first) return std::nullopt;
  return qvr1::testing::LayoutX(picture, (static_cast<float>(*first + *last) + 1.0f) * 0.5f);
}

// Whether row `row`'s left arrow shows: the middle of its place is the arrow's bright gold, not the panel's blue.
bool LeftArrowShows(const rex::ui::FrameImage& picture, int row) {
  return qvr1::testing::PixelShare(picture, LayoutBox{qvr1::testing::kOptionsLeftArrowX, RowY(row), 6.0f, 6.0f},
                                   [](const uint8_t* p) { return qvr1::testing::Luminance(p) >= 170; }) >= 0.5;
}

// A stepped value slides in from the side it came from and comes to rest where the other rows' values stand,
// between its arrows: held on the last frame of its slide, it stood a sixth of the slide short, over the arrow on
// the side it came from. The watch holds once row 0's value stands with row 1's (within 2 layout units; a sixth of
// the slide is 6.7) while its left arrow shows as the step leaves it; the value and the arrow of the picture before
// the step never stand so together.
constexpr float kRestsWithin = 2.0f;
qvr1::testing::PictureWatch StepComesToRest(std::string what, bool left_arrow) {
  return {std::move(what),
          [left_arrow](const rex::ui::FrameImage& picture) {
            const std::optional<float> stepped = ValueBoxMiddle(picture, 0), other = ValueBoxMiddle(picture, 1);
            return LeftArrowShows(picture, 0) == left_arrow && stepped && other &&
                   std::abs(*stepped - *other) <= kRestsWithin;
          },
          "large menu: BigMenuRulesPageFadeOut"};
}

// The rules page's rows' help lines (the animated sprites' pictures 6, 7, 8 and 20) say what the row sets, and that
// LEFT and RIGHT change it and BACK resets the rules: they never named a key. Row 3's switch turns the stage choice,
// the tournament's round calls and the front menu's pictures off; it was named REPLAYS, which it has nothing to do
// with.
constexpr int32_t kRulesRowHelp[] = {6, 7, 8, 20};

TEST(WalkOptionsTest, TheRulesPagesLitRowStaysOnItsRowItsSteppedValueComesToRestAndItsHelpLinesNameTheKeys) {
  for (const int32_t help : kRulesRowHelp) {
    const std::string text = qvr1::testing::OptionsHelpLine(help);
    EXPECT_NE(text.find("LEFT/RIGHT"), std::string::npos) << "help line \"" << text << "\" names no LEFT/RIGHT";
    EXPECT_NE(text.find("BACK: reset"), std::string::npos) << "help line \"" << text << "\" names no BACK";
  }
  EXPECT_EQ(qvr1::testing::OptionsHelpLine(20).find("replay"), std::string::npos);
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheLargeMenu();
  steps.push_back({"A opens the rules page, its first row lit", {"a"}, "large menu: BigMenuRulesPageUpdate", 120s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  int pictures = 0;
  std::optional<int> lit_elsewhere;
  const qvr1::testing::PictureWatch lit_row = {
      "the rules page's first row lit in each picture, no other",
      [&](const rex::ui::FrameImage& picture) {
        for (int row = 1; row < 5; ++row) {
          if (qvr1::testing::GoldShare(picture, RulesPlate(row)) >= kLitPlateGold) {
            lit_elsewhere = row;
            ADD_FAILURE() << "row " << row << "'s plate is lit; the picture is "
                          << qvr1::testing::WriteWalkPicture(picture, "the rules page with another row lit");
            return true;
          }
        }
        if (qvr1::testing::GoldShare(picture, RulesPlate(0)) < kLitPlateGold) return false;
        return ++pictures == kRulesPagePictures;
      },
      "large menu: BigMenuRulesPageFadeOut", std::chrono::seconds(10)};
  if (!walk.Watch(lit_row)) return;
  EXPECT_FALSE(lit_elsewhere.has_value());
  // MODE 1 LEVEL stepped from NORMAL down to EASY, its lowest (the left arrow goes), and back up (it comes again).
  const WalkStep down[] = {{"left steps MODE 1 LEVEL down to EASY", {"left"}, "", 60s}};
  if (!walk.Walk(down) || !walk.Watch(StepComesToRest("EASY at rest between the arrows", false))) return;
  const WalkStep up[] = {{"right steps it back up to NORMAL", {"right"}, "", 60s}};
  if (walk.Walk(up)) walk.Watch(StepComesToRest("NORMAL at rest between the arrows", true));
}

}  // namespace
