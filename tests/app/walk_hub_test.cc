// The walk through the menu hub, as a player makes it on the test game data:
// from the top menu the ring turns to the hub's item; the first visit shows
// the pages, whose leaving opens the hub's menu; from there the catalogue, the
// loadout editor (left through its yes-or-no question), the shop and the
// pages are each entered and left again, and the hub leads back to the top
// menu. In the shop a purchase is tried: a new record holds no points, so the
// first row cannot be bought. The walk draws every frame, and the shop's ON
// OFFER stand shows the offer of the row under the cursor: on row 0 a red card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

// The middle of the stand's offer on the layout, and how much of it shows the red card of row 0 (its "?" aside).
constexpr qvr1::testing::LayoutBox kStandOffer{730.0f, 212.0f, 70.0f, 100.0f};
constexpr double kOfferShown = 0.7;

// The share of the box's pixels that show red: a strong red channel, the others well below it.
double RedShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(picture, box);
  int red = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const uint8_t* p = picture.Pixel(x, y);
      red += p[0] >= 60 && p[0] >= 2 * std::max(p[1], p[2]) ? 1 : 0;
    }
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(red) / pixels : 0.0;
}

qvr1::testing::PictureWatch TheStandOffersARedCard() {
  return {"the stand's red card on row 0",
          [](const rex::ui::FrameImage& picture) { return RedShare(picture, kStandOffer) >= kOfferShown; },
          "shop: row 0 cannot be bought"};
}

std::vector<WalkStep> HubSteps() {
  std::vector<WalkStep> steps = qvr1::testing::WalkIntoTheHub();
  const std::vector<WalkStep> hub = {
      {"A opens the catalogue", {"a"}, "catalogue: takes input", 120s},
      {"Y leaves the catalogue", {"y"}, "hub: takes input on catalogue", 120s},
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"A opens the loadout editor", {"a"}, "loadout: takes input", 120s},
      {"Y asks whether to leave it", {"y"}, "dialog: DialogStateYesNo", 60s},
      {"up and A answer yes", {"up", "a"}, "hub: takes input on loadout", 120s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      {"A cuts the greeting short", {"a"}, "shop: takes input", 120s},
      {"A on the first row, without the points", {"a"}, "shop: row 0 cannot be bought", 60s},
      {"Y leaves the shop", {"y"}, "hub: takes input on shop", 120s},
      {"right moves to the pages", {"right"}, "hub: takes input on pages", 60s},
      {"A opens the pages", {"a"}, "pages: takes input", 120s},
      {"Y leaves the pages", {"y"}, "hub: takes input on pages", 120s},
      {"Y leaves the hub for the top menu", {"y"}, "scene flow: FlowScreenKWait", 120s},
  };
  steps.insert(steps.end(), hub.begin(), hub.end());
  return steps;
}

TEST(WalkHubTest, TheHubsEntriesOpenAndCloseAndItLeadsBackToTheTopMenu) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> hub = HubSteps();
  steps.insert(steps.end(), hub.begin(), hub.end());
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  for (const WalkStep& step : steps) {
    if (!walk.Walk({&step, 1})) return;
    if (step.line == "shop: takes input" && !walk.Watch(TheStandOffersARedCard())) return;
  }
}

}  // namespace
