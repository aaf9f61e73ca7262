// The walk's first steps, as a player makes them on the test game data with
// no save: the start screen waits for START and its title menu opens; the
// second item looks for saved data, finds none and says so; back in the menu,
// the first item starts a new record: the dialog's window, while it checks the
// storage device and saves, hides the menu behind it, those messages on their
// own plate in a gold frame, and its notice that the record is saved stands in
// the window plate with its gold frame; the start
// leads into the top menu (scene 5, screen file K), whose intro runs into its
// menu; its ring stands whole in the window with the chosen item's plate in
// front, turns each way (the next item then in front), and Y goes back to the
// start screen, whose menu comes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/app/dialog_window.h"
#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/screens/screen_k_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::LayoutBox;
using qvr1::testing::WalkStep;

qvr1::testing::PictureWatch TheNoticeStandsInTheWindowPlate() {
  return {"the saved notice's window plate and its gold frame",
          [](const rex::ui::FrameImage& picture) {
            return qvr1::testing::PlateFrameShown(picture, qvr1::testing::kWindowPlate);
          },
          "start screen: SceneAConfirmWaitState"};
}

// The top menu's ring whole in the window: no plate reaches the layout's top edge (the ring's back item stands in
// the top band below it), and the front item's number shows white in the middle of its plate, the template's
// frame around it.
constexpr LayoutBox kLayoutTopEdge{480.0f, 2.0f, 400.0f, 4.0f};
constexpr LayoutBox kFrontNumber{qvr1::testing::kTopMenuFrontX, qvr1::testing::kTopMenuFrontY, 30.0f, 36.0f};
constexpr double kNumberShown = 0.04;

double WhiteShare(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box, [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 200; });
}

bool TheRingStandsWhole(const rex::ui::FrameImage& picture) {
  return qvr1::testing::GoldShare(picture, kLayoutTopEdge) == 0.0 && WhiteShare(picture, kFrontNumber) >= kNumberShown;
}
constexpr const char* kWholeRing = "the top menu's whole ring, the chosen item in front";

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
  // The ring's items stand on it from the timeline's last event on, before its menu takes the keys.
  if (!walk.Walk(all.first(asked + 1)) ||
      !walk.Watch(
          qvr1::testing::TheDialogWindowHidesTheScreenBehind("save data: writing the save ended with result 1")) ||
      !walk.Walk(all.subspan(asked + 1, saved - asked)) || !walk.Watch(TheNoticeStandsInTheWindowPlate()) ||
      !walk.Walk(all.subspan(saved + 1)) || !walk.Expect(kWholeRing, TheRingStandsWhole) || !walk.Walk(turned) ||
      !walk.Expect(kWholeRing, TheRingStandsWhole)) {
    return;
  }
  walk.Walk(back);
}

}  // namespace
