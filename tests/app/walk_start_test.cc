// The walk's first steps, as a player makes them on the test game data with
// no save: the start screen waits for START and its title menu opens; the
// second item looks for saved data, finds none and says so in a window that
// hides the whole of the menu's panel; back in the menu,
// the first item starts a new record: the dialog's window, while it checks the
// storage device and saves, hides the menu behind it, those messages on their
// own plate in a gold frame, and its notice that the record is saved stands in
// the window plate with its gold frame; the start's confirmation shows no
// third item the menu of two did not have; the start
// leads into the top menu (scene 5, screen file K), whose intro runs into its
// menu, its caption band coming in only once the ring stands; its ring stands
// whole in the window with the chosen item's plate in front, turns each way
// (the next item then in front), and Y goes back to the start screen, whose
// menu comes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/app/dialog_window.h"
#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/screens/screen_k_pictures.h"
#include "tests/support/start/start_screen_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::LayoutBox;
using qvr1::testing::WalkStep;

// The start that follows a new record from the menu of two items: where a third item would stand only the backdrop
// shows (a plate's label would spread its channels over most of their range).
constexpr LayoutBox kThirdItemPlace{480.0f, qvr1::testing::kStartScreenItemY[2],
                                    static_cast<float>(qvr1::testing::kStartScreenItemWidth),
                                    static_cast<float>(qvr1::testing::kStartScreenItemHeight)};
constexpr int kBackdropSpread = 40;
bool NoThirdItemStands(const rex::ui::FrameImage& picture) {
  return qvr1::testing::ChannelSpread(picture, kThirdItemPlace) < kBackdropSpread;
}

qvr1::testing::PictureWatch TheNoticeStandsInTheWindowPlate() {
  return {"the saved notice's window plate and its gold frame",
          [](const rex::ui::FrameImage& picture) {
            return qvr1::testing::PlateFrameShown(picture, qvr1::testing::kWindowPlate);
          },
          "start screen: SceneAConfirmWaitState"};
}

// The notice that no saved data could be loaded, its window open over the title menu: the menu's panel lies wholly
// under the window, so that along the band just above the window's top edge, wider than the panel, each line is the
// backdrop's one colour (a panel's edge would cross it as a line of its own colour).
constexpr LayoutBox kAboveTheWindow{480.0f, 206.0f, 400.0f, 6.0f};
constexpr int kFlatBackdropSpread = 12;

qvr1::testing::PictureWatch TheNoticeHidesTheMenusPanel() {
  return {"the notice's window over the whole of the title menu's panel",
          [](const rex::ui::FrameImage& picture) {
            return qvr1::testing::TheWindowIsOpen(picture) &&
                   qvr1::testing::RowSpread(picture, kAboveTheWindow) <= kFlatBackdropSpread;
          },
          "start screen: SceneAMenuState"};
}

// The top menu's ring whole in the window: no plate reaches the layout's top edge (the ring's back item stands in
// the top band below it), and the front item's number shows white in the middle of its plate, the template's
// frame around it.
constexpr LayoutBox kLayoutTopEdge{480.0f, 2.0f, 400.0f, 4.0f};
constexpr LayoutBox kFrontNumber{qvr1::testing::kTopMenuFrontX, qvr1::testing::kTopMenuFrontY, 30.0f, 36.0f};
constexpr double kNumberShown = 0.04;

bool TheRingStandsWhole(const rex::ui::FrameImage& picture) {
  return qvr1::testing::GoldShare(picture, kLayoutTopEdge) == 0.0 &&
         qvr1::testing::WhiteShare(picture, kFrontNumber) >= kNumberShown;
}
constexpr const char* kWholeRing = "the top menu's whole ring, the chosen item in front";

// The caption band's parchment, between its top rule and the preview it carries, pale over the top menu's dark
// backdrop.
constexpr LayoutBox kBandParchment{qvr1::testing::kCaptionBandX, qvr1::testing::kCaptionBandTop + 5.0f,
                                   qvr1::testing::kCaptionBandWidth - 40.0f, 4.0f};
constexpr int kParchmentInk = 150;
constexpr double kBandShown = 0.9;

// The gold line of the top menu's backdrop above the band, which the start screen's backdrop does not draw there.
constexpr LayoutBox kBackdropLowerLine{480.0f, 385.0f, 900.0f, 1.0f};
constexpr double kLineShown = 0.8;

// The band, which the top menu's intro brings in once, stays until the menu is released; the backdrop's line tells
// it from the start screen's band, which may show until the top menu's cover hides it.
qvr1::testing::PictureWatch TheTopMenusCaptionBand() {
  return {"the top menu's caption band",
          [](const rex::ui::FrameImage& picture) {
            return qvr1::testing::GoldShare(picture, kBackdropLowerLine) >= kLineShown &&
                   qvr1::testing::PixelShare(picture, kBandParchment, [](const uint8_t* p) {
                     return std::min({p[0], p[1], p[2]}) >= kParchmentInk;
                   }) >= kBandShown;
          },
          "screen: ScreenKRelease", 5s};
}

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  // Before the new record (the route's third step), the second item looks for saved data.
  steps.insert(steps.begin() + 2,
               {
                   {"A on the second item finds no saved data and says so", {"a"}, "dialog: DialogStateAckFailed", 60s},
                   {"A closes the notice, back in the menu", {"a"}, "start screen: SceneAMenuState", 60s},
               });
  // The route's acceptance of the new record, split where its notice that the record is saved shows.
  const auto accepted = std::find_if(steps.begin(), steps.end(), [](const WalkStep& step) {
    return step.line == "start screen: SceneAConfirmWaitState";
  });
  ASSERT_NE(accepted, steps.end());
  *accepted = {"the notice's count of frames runs out", {}, accepted->line, accepted->deadline};
  const auto notice = steps.insert(
      accepted,
      WalkStep{
          "A accepts the dialog, which saves the record and says so", {"a"}, "dialog: DialogStateNoticeDone", 180s});
  const auto saved = static_cast<size_t>(notice - steps.begin());
  const std::vector<WalkStep> turned = {
      {"right turns the ring to the next item", {"right"}, "screen K: ScreenKMoveWait", 60s},
      {"the ring stands on it", {}, "screen K: ScreenKMenuState", 60s},
  };
  const std::vector<WalkStep> back = {
      {"left turns the ring back", {"left"}, "screen K: ScreenKMoveWait", 60s},
      {"the ring stands on the first item again", {}, "screen K: ScreenKMenuState", 60s},
      {"Y in the top menu goes back to the start screen", {"y"}, "screen: SceneScreenAStartTwin", 60s},
      {"the top menu is released", {}, "screen: ScreenKRelease", 60s},
      {"the start screen shows its menu at once", {}, "start screen: SceneAMenuState", 60s},
  };
  const auto opened = std::find_if(steps.begin(), steps.end(), [](const WalkStep& step) {
    return step.line == "start screen: SceneADialogWaitState";
  });
  ASSERT_NE(opened, steps.end());
  const auto asked = static_cast<size_t>(opened - steps.begin());
  qvr1::testing::KeyWalk walk;
  const std::span<const WalkStep> all(steps);
  constexpr size_t kNoticeShown = 3;  // the step whose line shows the notice that no saved data could be loaded
  // The ring's items stand on it from the timeline's last event on, before its menu takes the keys.
  if (!walk.Walk(all.first(kNoticeShown)) || !walk.Watch(TheNoticeHidesTheMenusPanel()) ||
      !walk.Walk(all.subspan(kNoticeShown, asked + 1 - kNoticeShown)) ||
      !walk.Watch(
          qvr1::testing::TheDialogWindowHidesTheScreenBehind("save data: writing the save ended with result 1")) ||
      !walk.Walk(all.subspan(asked + 1, saved - asked)) || !walk.Watch(TheNoticeStandsInTheWindowPlate()) ||
      !walk.Walk(all.subspan(saved + 1, 1)) ||
      !walk.Expect("the start's confirmation with no third item in the menu of two", NoThirdItemStands) ||
      !walk.Walk(all.subspan(saved + 2, 2)) || !walk.Watch(TheTopMenusCaptionBand()) ||
      !walk.Expect("the top menu's whole ring as its caption band comes in", TheRingStandsWhole) ||
      !walk.Walk(all.subspan(saved + 4)) || !walk.Expect(kWholeRing, TheRingStandsWhole) || !walk.Walk(turned) ||
      !walk.Expect(kWholeRing, TheRingStandsWhole)) {
    return;
  }
  walk.Walk(back);
}

}  // namespace
