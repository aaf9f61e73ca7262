// The walk through game modes 2 to 4 from the top menu, as a player makes it on
// the test game data (walk_routes.h `WalkTheFrontMenus`), and what the window
// shows on the way: mode 2's side choice with the keyboard's one pad, mode 4's
// grid lighting up as screen L hands back, its side plates as the pad picks the
// first side's fighter and set while the computer's side waits, its grid
// once the pad goes on to the computer's side, and the first side's portrait
// emptied as the cursor moves onto a locked cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/front_menu/front_grid_pictures.h"
#include "tests/support/front_menu/screen_l_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::LayoutBox;
using qvr1::testing::Luminance;
using qvr1::testing::PictureWatch;
using qvr1::testing::PlacedLetters;
using qvr1::testing::WalkStep;
using qvr1::testing::WindowRect;

constexpr float kMiddleX = 480.0f;

// A watch that waits for the picture `ready` says has settled, then expects `holds` of it: a failure names `what`
// and writes the picture beside the suite's output, and the walk goes on either way.
PictureWatch Expect(std::string what, std::function<bool(const rex::ui::FrameImage&)> ready,
                    std::function<bool(const rex::ui::FrameImage&)> holds, std::string gone) {
  return {what,
          [what, ready = std::move(ready), holds = std::move(holds)](const rex::ui::FrameImage& picture) {
            if (!ready(picture)) return false;
            if (!holds(picture)) {
              ADD_FAILURE() << "the window did not show " << what << "; the picture is "
                            << qvr1::testing::WriteWalkPicture(picture, what);
            }
            return true;
          },
          std::move(gone)};
}

TEST(WalkModesTest, EachModesFrontMenuOpensFromTheTopMenuAndItsCancelLeadsBack) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> modes = qvr1::testing::WalkTheFrontMenus();
  steps.insert(steps.end(), modes.begin(), modes.end());
  qvr1::testing::KeyWalk walk;
  walk.Walk(steps);
}

// Screen L's side choice: the cursor's frame (4 units of gold around a plate, 52 units high) on option 0's plate.
bool CursorOnTheFirstOption(const rex::ui::FrameImage& picture) {
  const float top_edge = qvr1::testing::kScreenLOptionY[0] - 24.0f;
  return qvr1::testing::GoldShare(picture, {kMiddleX, top_edge, 280.0f, 2.0f}) >= 0.8;
}

// The title's gold letters above the choice.
bool TitleShows(const rex::ui::FrameImage& picture) {
  return qvr1::testing::GoldShare(picture, {kMiddleX, qvr1::testing::kScreenLTitleY, 200.0f, 40.0f}) >= 0.1;
}

// Nothing of the front menu's grid (its cells, from 276 to 432, in columns 54 units apart) shows: across each line
// of its lowest row the window holds one shade.
bool NoGridShows(const rex::ui::FrameImage& picture) {
  constexpr int kOneShade = 16;
  const WindowRect row = qvr1::testing::InWindow(picture, {kMiddleX, 408.0f, 440.0f, 40.0f});
  for (int y = row.top; y < row.bottom; ++y) {
    int darkest = 255, brightest = 0;
    for (int x = row.left; x < row.right; ++x) {
      darkest = std::min(darkest, Luminance(picture.Pixel(x, y)));
      brightest = std::max(brightest, Luminance(picture.Pixel(x, y)));
    }
    if (brightest - darkest > kOneShade) return false;
  }
  return true;
}

// Option `option`'s plate, its border left out.
constexpr float kPlateInsetX = 8.0f, kPlateInsetY = 6.0f;
qvr1::testing::LayoutBox PlateInside(int32_t option) {
  return {kMiddleX, qvr1::testing::kScreenLOptionY[option], qvr1::testing::kScreenLPlateWidth - 2.0f * kPlateInsetX,
          qvr1::testing::kScreenLPlateHeight - 2.0f * kPlateInsetY};
}

// Whether option `option`'s plate reads as its label.
bool PlateNamesItsSides(const rex::ui::FrameImage& picture, int32_t option, double& coincidence) {
  coincidence = qvr1::testing::BrightLettersCoincidence(
      picture, PlateInside(option), qvr1::testing::ScreenLOptionLetters(option), kPlateInsetX, kPlateInsetY);
  return coincidence >= qvr1::testing::kSameText;
}

// A row drawn black and faint over the board's dark ground stays darker than this; over a light ground it reads pale.
constexpr int kDarkRow = 96;

// The luminance of most of a plate's inside: the ground its letters stand on.
int PlateGround(const rex::ui::FrameImage& picture, int32_t option) {
  const WindowRect inside = qvr1::testing::InWindow(picture, PlateInside(option));
  std::vector<int> shades;
  for (int y = inside.top; y < inside.bottom; ++y) {
    for (int x = inside.left; x < inside.right; ++x) shades.push_back(Luminance(picture.Pixel(x, y)));
  }
  if (shades.empty()) return 0;
  std::nth_element(shades.begin(), shades.begin() + shades.size() / 2, shades.end());
  return shades[shades.size() / 2];
}

// Mode 2's side choice with the keyboard's one pad (player 0's): the cursor opens on the stored choice, option 0
// on a new record. Once it stands there, the screen's title shows above the choice, nothing of the front menu's
// grid, built under the screen, shows through, the two options the pad cannot play (both sides from pads, and
// the computer against the second side), drawn black and faint, leave their rows dark (a pale grey row is the
// faint black over a light ground) and still name their sides, and the bottom band names the keys the choice reads.
TEST(WalkModesTest, TheSideChoiceShowsItsTitleOverNoGridAndNamesTheOptionsOnePadCannotPlayOnDarkRows) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> to_the_choice = {
      {"right turns the ring to mode 2", {"right"}, "screen K: ScreenKMenuState", 60s},
      {"A enters mode 2's front menu", {"a"}, "scene flow: FlowM2MenuWait", 60s},
      {"screen L waits for the side choice", {}, "screen L: ScreenLStateSelect", 120s},
  };
  steps.insert(steps.end(), to_the_choice.begin(), to_the_choice.end());
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  constexpr std::array<int32_t, 2> kNotPlayable = {0, 2};
  walk.Watch(Expect(
      "the side choice under its title, over no grid, naming the options one pad cannot play", CursorOnTheFirstOption,
      [&](const rex::ui::FrameImage& picture) {
        bool holds = true;
        for (const int32_t option : kNotPlayable) {
          double coincidence = 0.0;
          const bool named = PlateNamesItsSides(picture, option, coincidence);
          EXPECT_TRUE(named) << "option " << option << "'s plate reads as its label by " << coincidence;
          const int ground = PlateGround(picture, option);
          const bool dark = ground < kDarkRow;
          EXPECT_TRUE(dark) << "option " << option << "'s row stands on a ground of luminance " << ground;
          holds = holds && named && dark;
        }
        const bool title = TitleShows(picture), no_grid = NoGridShows(picture);
        EXPECT_TRUE(title) << "no title above the choice";
        EXPECT_TRUE(no_grid) << "the grid shows under the choice";
        const PlacedLetters hint{qvr1::testing::ScreenLHintLetters(), kMiddleX, qvr1::testing::kScreenLHintY, 0.0f,
                                 0.0f};
        const double keys = hint.ReadIn(picture);
        EXPECT_GE(keys, qvr1::testing::kSameText) << "how far the bottom band reads as the keys' hint";
        return holds && title && no_grid && keys >= qvr1::testing::kSameText;
      },
      "scene flow: FlowScreenKWait"));
  const WalkStep cancel{"Y cancels screen L to the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s};
  walk.Walk({&cancel, 1});
}

// A pixel of the fighters' portraits' faces, as the window shows them.
bool Skin(const uint8_t* p) { return p[0] >= 230 && p[1] >= 200 && p[1] <= 232 && p[2] >= 170 && p[2] <= 208; }
// A pixel of a name plate's white letters.
bool White(const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 225; }

// The mean luminance of the front menu's grid across its lowest row.
double GridLight(const rex::ui::FrameImage& picture) {
  const WindowRect row = qvr1::testing::InWindow(picture, {kMiddleX, 408.0f, 440.0f, 40.0f});
  long sum = 0;
  for (int y = row.top; y < row.bottom; ++y) {
    for (int x = row.left; x < row.right; ++x) sum += Luminance(picture.Pixel(x, y));
  }
  const int pixels = (row.right - row.left) * (row.bottom - row.top);
  return pixels > 0 ? static_cast<double>(sum) / pixels : 0.0;
}

// Mode 4 opens on screen L's backdrop with the front menu's grid under the screen's half-dark overlay, and
// after its hundred frames the menu's fade takes the overlay away: from the hand-back on, the grid only grows
// lighter until the first side's set plate (left of the grid) shows that the menu took the keys. A black overlay
// at half alpha leaves the grid at least half the light it has once lit, so no picture of the fade shows it
// darker than that.
TEST(WalkModesTest, ModeFoursGridLightsUpFromUnderScreenLsOverlayWithoutGoingDarker) {
  const std::vector<WalkStep> steps = qvr1::testing::Concatenated(
      {qvr1::testing::WalkIntoModeFour(),
       {
           {"screen L hands back to the menu after its opening", {}, "front menu: FrontMenuResumeWithFade", 120s},
       }});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  constexpr LayoutBox kFirstSetPlate{150.0f, 366.0f, 120.0f, 16.0f};
  constexpr double kPlateLetters = 0.05;
  double darkest = 255.0;
  walk.Watch(Expect(
      "the grid lit after the fade, never darker on the way than under the half overlay",
      [&](const rex::ui::FrameImage& picture) {
        darkest = std::min(darkest, GridLight(picture));
        return qvr1::testing::PixelShare(picture, kFirstSetPlate, White) >= kPlateLetters;
      },
      [&](const rex::ui::FrameImage& picture) {
        const double lit = GridLight(picture);
        EXPECT_GE(darkest, lit / 2.0) << "the fade showed the grid at " << darkest << " of its lit " << lit;
        return darkest >= lit / 2.0;
      },
      "scene flow: FlowScreenKWait"));
}

// The layout's x range from `left` to `right` of the pixels that `is` picks in the box; false while it holds
// fewer than `least`.
bool SpanOf(const rex::ui::FrameImage& picture, const LayoutBox& box, bool (*is)(const uint8_t*), int least,
            float& left, float& right) {
  const WindowRect rect = qvr1::testing::InWindow(picture, box);
  int first = picture.width, last = -1, count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (!is(picture.Pixel(x, y))) continue;
      first = std::min(first, x), last = std::max(last, x), ++count;
    }
  }
  if (count < least) return false;
  left = qvr1::testing::LayoutX(picture, static_cast<float>(first));
  right = qvr1::testing::LayoutX(picture, static_cast<float>(last + 1));
  return true;
}

// Mode 4's grid after the pad picked the first side's fighter and its set: the pad goes on to the computer's
// side, whose portrait (the panels above the grid, 269 high) comes in with its name plate over the portrait's foot
// (from 234 to 266). Right of the first side's portrait and name plate (which end before 350), once a face shows
// above the name plates (a part of a disc of some thousand pixels) and a plate's letters show, both stand on the
// right half over the computer's panel: the face's middle past 600, the plate's letters from past 600.
TEST(WalkModesTest, TheComputersPortraitAndNamePlateStandOnTheRightOfModeFoursGrid) {
  const std::vector<WalkStep> steps = qvr1::testing::Concatenated(
      {qvr1::testing::WalkIntoModeFour(),
       {
           {"the grid waits for the pick after screen L", {}, "front side: FrontMenuInputOnePad", 120s},
           {"A picks the fighter", {"a"}, "front side: FrontMenuSetChoice", 60s},
           {"A takes the set and the pad goes on to the computer's side",
            {"a"},
            "front side: FrontMenuInputOnePadSecond",
            60s},
       }});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  constexpr LayoutBox kFaces{655.0f, 116.0f, 610.0f, 226.0f};  // x 350 to 960, y 3 to 229
  constexpr LayoutBox kPlates{655.0f, 250.0f, 610.0f, 24.0f};
  constexpr int kFaceLeast = 2000, kLettersLeast = 50;
  constexpr float kRightHalf = 600.0f;
  float face_left = 0.0f, face_right = 0.0f, plate_left = 0.0f, plate_right = 0.0f;
  walk.Watch(Expect(
      "the computer's portrait and name plate on the right",
      [&](const rex::ui::FrameImage& picture) {
        return SpanOf(picture, kFaces, Skin, kFaceLeast, face_left, face_right) &&
               SpanOf(picture, kPlates, White, kLettersLeast, plate_left, plate_right);
      },
      [&](const rex::ui::FrameImage&) {
        const float face_middle = (face_left + face_right) / 2.0f;
        EXPECT_GT(face_middle, kRightHalf) << "the face stands from " << face_left << " to " << face_right;
        EXPECT_GT(plate_left, kRightHalf) << "the plate's letters stand from " << plate_left << " to " << plate_right;
        return face_middle > kRightHalf && plate_left > kRightHalf;
      },
      "scene flow: FlowScreenKWait"));
}

// Mode 4's grid, the pad's cursor on the first fighter, whose face fills most of the first side's portrait (its
// disc about the layout's (240, 106)); right moves the cursor to the locked cell beside it, whose fighter has no
// picture of its own: once the portrait's wipe has run, nothing of the first fighter's face is left in it.
TEST(WalkModesTest, ALockedCellsPortraitLeavesNoFaceOfTheFighterBefore) {
  const std::vector<WalkStep> steps = qvr1::testing::Concatenated(
      {qvr1::testing::WalkIntoModeFour(),
       {
           {"the grid waits for the pick after screen L", {}, "front side: FrontMenuInputOnePad", 120s},
       }});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  constexpr LayoutBox kFace{240.0f, 106.0f, 190.0f, 190.0f};
  constexpr double kFaceShows = 0.3, kNoFace = 0.02;
  double share = 0.0;
  const auto face_share = [&](const rex::ui::FrameImage& picture) {
    share = qvr1::testing::PixelShare(picture, kFace, Skin);
    return share;
  };
  if (!walk.Watch({"the first fighter's face in the first side's portrait",
                   [&](const rex::ui::FrameImage& picture) { return face_share(picture) >= kFaceShows; },
                   "scene flow: FlowScreenKWait"})) {
    return;
  }
  const WalkStep right{"right moves the cursor to the locked cell", {"right"}, "front side: FrontMenuInputOnePad", 60s};
  if (!walk.Walk({&right, 1})) return;
  const bool gone = walk.Watch({"the locked cell's portrait without the first fighter's face",
                                [&](const rex::ui::FrameImage& picture) { return face_share(picture) <= kNoFace; },
                                "scene flow: FlowScreenKWait"});
  EXPECT_TRUE(gone) << "the face still covers " << share << " of the portrait";
}

// A watch that waits for a side plate's letters to show (a share of its pixels that `is` picks) and expects them to
// read as its own.
PictureWatch ReadsOnce(std::string what, const PlacedLetters& plate, bool (*is)(const uint8_t*), std::string gone) {
  constexpr double kLettersShow = 0.05;
  return Expect(
      std::move(what),
      [&plate, is](const rex::ui::FrameImage& picture) {
        return qvr1::testing::PixelShare(picture, plate.Whole(), is) >= kLettersShow;
      },
      [&plate](const rex::ui::FrameImage& picture) {
        const double coincidence = plate.ReadIn(picture);
        EXPECT_GE(coincidence, qvr1::testing::kSameText) << "how far its letters read as its caption";
        return coincidence >= qvr1::testing::kSameText;
      },
      std::move(gone));
}

// Mode 4's grid, one pad against the computer: while the pad picks the first side's fighter, the computer's side
// waits its turn with no set to choose, and its status plate (right of the grid) says so; once the pad has picked
// the fighter, the first side's mark (under its set plates) asks for the set until A takes it.
TEST(WalkModesTest, ModeFoursGridsSidePlatesNameWhatEachSideDoes) {
  const std::vector<WalkStep> steps = qvr1::testing::Concatenated(
      {qvr1::testing::WalkIntoModeFour(),
       {
           {"the grid waits for the pick after screen L", {}, "front side: FrontMenuInputOnePad", 120s},
       }});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const PlacedLetters computers_status{qvr1::testing::FrontGridStatusLetters(), qvr1::testing::kFrontGridSideX[1],
                                       qvr1::testing::kFrontGridStatusY, 6.0f, 4.0f};
  walk.Watch(ReadsOnce("the waiting computer's status plate saying it has no set to choose", computers_status, White,
                       "front side: FrontMenuSetChoice"));
  const WalkStep pick{"A picks the fighter", {"a"}, "front side: FrontMenuSetChoice", 60s};
  if (!walk.Walk({&pick, 1})) return;
  const PlacedLetters first_mark{qvr1::testing::FrontGridMarkLetters(), qvr1::testing::kFrontGridSideX[0],
                                 qvr1::testing::kFrontGridMarkY, 2.0f, 2.0f};
  walk.Watch(ReadsOnce("the first side's mark asking for its set", first_mark, qvr1::testing::Gold,
                       "front side: FrontMenuInputOnePadSecond"));
}

}  // namespace
