// The walks through the menu hub, as a player makes them on the test game data:
// from the top menu the ring turns to the hub's item; the first visit shows
// the pages, whose leaving opens the hub's menu; from there the catalogue, the
// loadout editor (left through its yes-or-no question), the shop and the
// pages are each entered and left again, and the hub leads back to the top
// menu. In the catalogue the cursor goes into the grid: on the first line's
// skill (skill 5, which a new record owns) the caption band names it with its
// stock's badge, and on the fifth line's third row the cursor shows its gold
// frame there too, over a skill not found yet, which the band says. In the shop
// a purchase is tried: a new record holds no points, so the first row cannot
// be bought. The walk draws every frame, and the shop's ON OFFER stand shows
// the offer of the row under the cursor: on row 0 a red card.
// A second walk puts the skill a new record owns (skill 5, the first fighter's)
// into the first slot of the loadout editor, whose slot panel then shows the
// skill's icon, and whose caption band names it, with the cursor on its slot. A third
// leafs through the pages to the last by every way to it (right, the right
// shoulder after a step back with the left one, and a press past the last
// page), on the first visit's showing and again from the hub's menu, and
// finds the next page's arrow on every page but the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Slot 0's icon in the loadout editor's slot panel (the red disc of card kind 0), and the caption band's left half,
// where the information panel names the skill of the slot under the cursor.
constexpr qvr1::testing::LayoutBox kSlotIcon{440.0f, 116.0f, 16.0f, 16.0f};
constexpr double kIconShown = 0.7;
constexpr qvr1::testing::LayoutBox kBandName{470.0f, 410.0f, 100.0f, 24.0f};
// The name's ink: dark on the band's parchment, some of the box but not all of it (a plate drawn black would be).
constexpr int kInk = 96;
constexpr double kNameInkLeast = 0.05, kNameInkMost = 0.4;

double InkShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(picture, box);
  int ink = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const uint8_t* p = picture.Pixel(x, y);
      ink += std::max({p[0], p[1], p[2]}) < kInk ? 1 : 0;
    }
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(ink) / pixels : 0.0;
}

qvr1::testing::PictureWatch TheSlotAndTheBandShowTheSkill() {
  return {"slot 0's icon and the band's name of skill 5",
          [](const rex::ui::FrameImage& picture) {
            const double ink = InkShare(picture, kBandName);
            return RedShare(picture, kSlotIcon) >= kIconShown && ink >= kNameInkLeast && ink <= kNameInkMost;
          },
          "hub: takes input on loadout"};
}

// The caption band's line, where it names the skill under the catalogue's cursor: the skill's picture (a disc and
// its name) and, for a skill owned, its stock's badge right of it, dark on the band's parchment. Its ink is read
// as groups of columns (in layout units), the columns of a group less than kGroupGap apart: a caption's letters
// and words, the disc and the name.
constexpr qvr1::testing::LayoutBox kBandLine{480.0f, 410.0f, 400.0f, 20.0f};
constexpr float kGroupGap = 15.0f, kGroupTolerance = 3.0f;

struct InkGroup {
  float left, right;
};

std::vector<InkGroup> BandInk(const rex::ui::FrameImage& picture) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(picture, kBandLine);
  const float scale = static_cast<float>(picture.height) / 448.0f;
  const auto layout_x = [&](int x) { return 480.0f + (static_cast<float>(x) - picture.width / 2.0f) / scale; };
  std::vector<InkGroup> groups;
  for (int x = rect.left; x < rect.right; ++x) {
    bool ink = false;
    for (int y = rect.top; y < rect.bottom && !ink; ++y) {
      const uint8_t* p = picture.Pixel(x, y);
      ink = std::max({p[0], p[1], p[2]}) < kInk;
    }
    if (!ink) continue;
    const float at = layout_x(x);
    if (!groups.empty() && at - groups.back().right < kGroupGap) {
      groups.back().right = layout_x(x + 1);
    } else {
      groups.push_back({at, layout_x(x + 1)});
    }
  }
  return groups;
}

bool BandShows(const rex::ui::FrameImage& picture, const std::vector<InkGroup>& expected) {
  const std::vector<InkGroup> seen = BandInk(picture);
  return std::equal(
      seen.begin(), seen.end(), expected.begin(), expected.end(), [](const InkGroup& a, const InkGroup& b) {
        return std::abs(a.left - b.left) <= kGroupTolerance && std::abs(a.right - b.right) <= kGroupTolerance;
      });
}

// Skill 5's caption: its disc and name "SKILL 5", and the badge "x 1"; a skill not found: YOU HAVE NOT FOUND THIS
// SKILL YET across the band.
const std::vector<InkGroup> kOwnedSkillCaption = {{419.0f, 496.0f}, {518.5f, 537.0f}};
const std::vector<InkGroup> kNotFoundCaption = {{322.5f, 638.0f}};

// The catalogue's grid cursor on the third row's first cell, and how much of its box its gold frame takes.
constexpr qvr1::testing::LayoutBox kThirdRowCursor{536.0f, 244.0f, 36.0f, 36.0f};
constexpr double kCursorGold = 0.15;

qvr1::testing::PictureWatch TheBandNamesTheOwnedSkill() {
  return {"the band's name and badge of skill 5",
          [](const rex::ui::FrameImage& picture) { return BandShows(picture, kOwnedSkillCaption); },
          "hub: takes input on catalogue"};
}

qvr1::testing::PictureWatch TheThirdRowsCursorOverASkillNotFound() {
  return {"the cursor's gold frame on the third row and the band's not found line",
          [](const rex::ui::FrameImage& picture) {
            return qvr1::testing::GoldShare(picture, kThirdRowCursor) >= kCursorGold &&
                   BandShows(picture, kNotFoundCaption);
          },
          "hub: takes input on catalogue"};
}

// In the opened catalogue: A takes the cursor into the first line's grid, onto skill 5; Y takes it back to the
// lines, and the fifth line's grid (category 4: skill 2 on its second row, skill 7 on its third, neither found)
// takes it down onto its third row; Y takes it back to the lines.
bool BrowseTheCataloguesGrid(qvr1::testing::KeyWalk& walk) {
  const std::vector<WalkStep> onto_the_owned_skill = {
      {"A takes the cursor into the first line's grid, onto skill 5", {"a"}, "", 60s},
  };
  if (!walk.Walk(onto_the_owned_skill) || !walk.Watch(TheBandNamesTheOwnedSkill())) return false;
  const std::vector<WalkStep> onto_the_third_row = {
      {"Y takes the cursor back to the lines", {"y"}, "", 60s},
      {"down moves to the fifth line", {"down", "down", "down", "down"}, "", 60s},
      {"A takes the cursor into its grid, whose first row is empty", {"a"}, "", 60s},
      {"down moves onto the second row's skill", {"down"}, "", 60s},
      {"down moves onto the third row's skill", {"down"}, "", 60s},
  };
  if (!walk.Walk(onto_the_third_row) || !walk.Watch(TheThirdRowsCursorOverASkillNotFound())) return false;
  const WalkStep back{"Y takes the cursor back to the lines", {"y"}, "", 60s};
  return walk.Walk({&back, 1});
}

// The pages' next-page arrow: its light triangle on the dark button right of the page.
constexpr qvr1::testing::LayoutBox kNextArrow{832.0f, 232.0f, 24.0f, 28.0f};
constexpr int kArrowInk = 180;
constexpr double kArrowShown = 0.15, kArrowGone = 0.02;

double ArrowShare(const rex::ui::FrameImage& picture) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(picture, kNextArrow);
  int light = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const uint8_t* p = picture.Pixel(x, y);
      light += std::min({p[0], p[1], p[2]}) >= kArrowInk ? 1 : 0;
    }
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(light) / pixels : 0.0;
}

qvr1::testing::PictureWatch TheNextArrow(bool shown) {
  return {shown ? "the next page's arrow" : "no next page's arrow on the last page",
          [shown](const rex::ui::FrameImage& picture) {
            const double share = ArrowShare(picture);
            return shown ? share >= kArrowShown : share <= kArrowGone;
          },
          "hub: takes input on pages"};
}

// Right leads page after page to the last, the arrow showing up to the one before it; a press past the last page
// and a step back and forth by the shoulders leave it off the last page.
std::vector<WalkStep> LeafToTheLastPage() {
  std::vector<WalkStep> steps;
  for (int page = 2; page <= 8; ++page) {
    steps.push_back({"right turns to page " + std::to_string(page),
                     {"right"},
                     "pages: shows page " + std::to_string(page) + " of 8",
                     60s});
  }
  steps.push_back({"right on the last page is refused", {"right"}, "", 60s});
  steps.push_back({"the left shoulder turns back to page 7", {"lb"}, "pages: shows page 7 of 8", 60s});
  steps.push_back({"the right shoulder turns to page 8", {"rb"}, "pages: shows page 8 of 8", 60s});
  return steps;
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
    if (step.line == "catalogue: takes input" && !BrowseTheCataloguesGrid(walk)) return;
    if (step.line == "shop: takes input" && !walk.Watch(TheStandOffersARedCard())) return;
  }
}

TEST(WalkHubTest, ANewRecordPutsTheSkillItOwnsIntoItsFightersFirstSlot) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> hub = qvr1::testing::WalkIntoTheHub();
  steps.insert(steps.end(), hub.begin(), hub.end());
  const std::vector<WalkStep> loadout = {
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"A opens the loadout editor", {"a"}, "loadout: takes input", 120s},
      {"A edits the first fighter's slots", {"a"}, "loadout: edits the slots of character 0", 60s},
      {"A opens the skill chooser", {"a"}, "panel: takes input", 60s},
      {"A puts the skill under the cursor into the slot", {"a"}, "loadout: slot 0 holds skill 5", 60s},
      {"Y closes the chooser", {"y"}, "loadout: edits the slots of character 0", 60s},
      {"up moves the cursor back onto the skill's slot", {"up"}, "", 60s},
  };
  steps.insert(steps.end(), loadout.begin(), loadout.end());
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (walk.Walk(steps)) walk.Watch(TheSlotAndTheBandShowTheSkill());
}

TEST(WalkHubTest, TheLastPageShowsNoNextPagesArrowHoweverItIsReached) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> ring = qvr1::testing::WalkTheRing(0, 4);
  steps.insert(steps.end(), ring.begin(), ring.end());
  steps.push_back({"A on the hub's item starts the hub", {"a"}, "scene flow: FlowM6HubWait", 120s});
  steps.push_back({"the first visit shows the pages", {}, "pages: takes input", 300s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  const auto leaf = [&walk] {
    for (const WalkStep& step : LeafToTheLastPage()) {
      if (!walk.Walk({&step, 1})) return false;
      const bool last = step.line.empty() || step.line == "pages: shows page 8 of 8";
      if (!walk.Watch(TheNextArrow(!last))) return false;
    }
    return true;
  };
  if (!leaf()) return;
  const std::vector<WalkStep> again = {
      {"START leaves the pages for the hub's menu", {"start"}, "hub: takes input on catalogue", 120s},
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"right moves to the pages", {"right"}, "hub: takes input on pages", 60s},
      {"A opens the pages", {"a"}, "pages: takes input", 120s},
  };
  if (!walk.Walk(again) || !walk.Watch(TheNextArrow(true))) return;
  leaf();
}

}  // namespace
