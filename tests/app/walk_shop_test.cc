// A purchase in the shop, as a player earns it on the test game data, and the
// game mode it opens: game mode 1's first chapter gives points and unlocks
// fighter 21, which puts the shop's flagged prize on its last row; the player
// buys it there, which adds the top menu's ring's extra item, game mode 5,
// walked through screen M's pages and back to the top menu. The purchase is
// saved: at the program's next start, which draws every frame, the save's
// load brings the ring's extra item back, and screen M's pages show their
// pictures where a player meets them: page D's panel flying off in its opening
// run, the mode's event's card, and page B's tally with its labels and the
// series total's panel. A second walk buys the prize with the picture drawn:
// the bought card stands alone where the board was, its glow around it, and the
// farewell clears the board away. And the series' first battle, which a mod's
// event for the mode queues: its pause menu's rows each act.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/screens/screen_m_files.h"
#include "tests/support/start/event_scene_files.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::BoxesLit;
using qvr1::testing::kBoxLit;
using qvr1::testing::LayoutBox;
using qvr1::testing::Lit;
using qvr1::testing::LitShare;
using qvr1::testing::PictureWatch;
using qvr1::testing::WalkStep;
using qvr1::testing::WindowRect;

// The smallest rectangle holding every lit pixel; nothing when none is lit.
std::optional<WindowRect> LitBounds(const rex::ui::FrameImage& picture) {
  std::optional<WindowRect> bounds;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!Lit(picture, x, y)) continue;
      if (!bounds) bounds = WindowRect{x, y, x + 1, y + 1};
      bounds = WindowRect{std::min(bounds->left, x), std::min(bounds->top, y), std::max(bounds->right, x + 1),
                          std::max(bounds->bottom, y + 1)};
    }
  }
  return bounds;
}

// Page D's opening run: its panel, a lit square on the window's middle, flies
// off into the black fog, so that a later picture shows it smaller by this
// many pixels at least.
constexpr int kPanelFlown = 16;
constexpr int kPanelSmallest = 32;
constexpr int kPanelOffCentre = 4;
PictureWatch PageDPanelFliesOff() {
  return {"page D's panel flying off",
          [first_width = std::optional<int>()](const rex::ui::FrameImage& picture) mutable {
            const std::optional<WindowRect> panel = LitBounds(picture);
            if (!panel) return false;
            const int width = panel->right - panel->left, height = panel->bottom - panel->top;
            const bool centred = std::abs(panel->left + panel->right - picture.width) <= 2 * kPanelOffCentre &&
                                 std::abs(panel->top + panel->bottom - picture.height) <= 2 * kPanelOffCentre;
            if (!centred || width < kPanelSmallest || std::abs(width - height) > kPanelOffCentre ||
                LitShare(picture, *panel) < kBoxLit)
              return false;
            if (!first_width) first_width = width;
            return width <= *first_width - kPanelFlown;
          },
          "screen M: ScreenMPageDStateIntroEnd"};
}

// The boxes of the test game data's pictures on the layout: the event's card;
// page B's labels, and the series total's panel after them.
constexpr LayoutBox kEventCard{480.0f, 224.0f, 480.0f, 200.0f};
constexpr LayoutBox kEarnedLabel{330.0f, 170.0f, 260.0f, 40.0f};
constexpr LayoutBox kTotalLabel{330.0f, 240.0f, 260.0f, 40.0f};
constexpr LayoutBox kSeriesTotalPanel{480.0f, 235.0f, 440.0f, 150.0f};

PictureWatch BoxesShown(std::string what, std::initializer_list<LayoutBox> boxes, std::string gone) {
  return {
      std::move(what),
      [shown = std::vector<LayoutBox>(boxes)](const rex::ui::FrameImage& picture) { return BoxesLit(picture, shown); },
      std::move(gone)};
}

// A watch that follows a step of the walk: its picture is looked for from that step's line on.
struct WatchAfter {
  std::string step;
  PictureWatch watch;
};

// Walks the steps, each watch after the step it follows.
bool WalkWatching(qvr1::testing::KeyWalk& walk, const std::vector<WalkStep>& steps,
                  const std::vector<WatchAfter>& watches) {
  for (const WalkStep& step : steps) {
    if (!walk.Walk({&step, 1})) return false;
    for (const WatchAfter& after : watches) {
      if (after.step == step.what && !walk.Watch(after.watch)) return false;
    }
  }
  return true;
}

// From the program's next start, which loads the save, into the top menu,
// whose ring stands on its first item: left turns it to its last, the extra
// item, and screen M's pages follow up to page B's series total, the last
// picture watched. Page B's tally runs between the mode's event and the
// flow's taking of page B.
std::vector<WalkStep> WalkScreenMAfterTheSavesLoad() {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheSavesLoad();
  steps.push_back({"the load leads into the top menu", {}, "screen K: ScreenKMenuState", 180s});
  steps.push_back({"left turns the ring to the extra item", {"left"}, "screen K: ScreenKMenuState", 60s});
  const std::vector<WalkStep> pages = qvr1::testing::WalkScreenMPages();
  const auto event = std::find_if(pages.begin(), pages.end(),
                                  [](const WalkStep& step) { return step.line == "scene flow: FlowM5EventWait"; });
  steps.insert(steps.end(), pages.begin(), event + 1);
  steps.push_back({"page B counts the points earned", {}, "screen M: ScreenMPageBStateEarned", 120s});
  steps.push_back({"page B shows the series total", {}, "screen M: ScreenMPageBStateResult", 120s});
  return steps;
}

TEST(WalkShopTest, PointsFromGameMode1BuyTheShopsFlaggedPrizeWhoseGameMode5RunsScreenMsPagesSavedAndShown) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  for (const std::vector<WalkStep>& part :
       {qvr1::testing::WalkMode1FirstChapter(), qvr1::testing::WalkTheShopsPurchase(), qvr1::testing::WalkScreenM()}) {
    steps.insert(steps.end(), part.begin(), part.end());
  }
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(steps)) return;
  walk.Restart(qvr1::testing::RunDrawing::kThroughOpenGl);
  WalkWatching(walk, WalkScreenMAfterTheSavesLoad(),
               {
                   {"page D's opening run begins", PageDPanelFliesOff()},
                   {"START skips page D's steps for the mode's event",
                    BoxesShown("the mode's event's card", {kEventCard}, "scene flow: FlowM5EventDone")},
                   {"page B counts the points earned",
                    BoxesShown("page B's labels", {kEarnedLabel, kTotalLabel}, "screen M: ScreenMPageBStateResult")},
                   {"page B shows the series total",
                    BoxesShown("page B's series total", {kSeriesTotalPanel}, "screen M: ScreenMPageBStateWait")},
               });
}

// Boxes of the layout that show a flat ground, each row one colour, unless something is drawn over them: the left of
// row 4's plate, clear of the bought card and its glow; the POINTS panel between its label and its digits; the
// board's right edge, clear of the stand.
constexpr LayoutBox kSpecialPlate{230.0f, 364.0f, 200.0f, 24.0f};
constexpr LayoutBox kPointsPanelMiddle{709.0f, 378.0f, 24.0f, 12.0f};
constexpr LayoutBox kBoardRightEdge{560.0f, 240.0f, 16.0f, 100.0f};
constexpr int kFlatRowSpread = 8;

PictureWatch Flat(std::string what, LayoutBox box, std::string gone) {
  return {
      std::move(what),
      [box](const rex::ui::FrameImage& picture) { return qvr1::testing::RowSpread(picture, box) <= kFlatRowSpread; },
      std::move(gone)};
}

// The card's glow stood 320 right of and 240 below the card, across the POINTS panel; row 4's plate stayed on the
// emptied board while the card showed, and the emptied board stood through the farewell.
TEST(WalkShopTest, TheBoughtPrizesCardStandsAloneWithItsGlowAndTheFarewellClearsTheBoardAway) {
  using namespace std::chrono_literals;
  std::vector<WalkStep> steps =
      qvr1::testing::Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1FirstChapter(),
                                   qvr1::testing::WalkToTheShopsPrize()});
  steps.push_back({"Y leaves the shop", {"y"}, "shop: the farewell plays", 60s});
  steps.push_back({"the farewell hands back to the hub", {}, "hub: takes input on shop", 120s});
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  constexpr const char* kCardShown = "the bought card is shown";
  constexpr const char* kCardClosed = "shop: takes input";
  WalkWatching(walk, steps,
               {
                   {kCardShown, Flat("no plate of row 4 beside the bought card", kSpecialPlate, kCardClosed)},
                   {kCardShown, Flat("no glow across the POINTS panel", kPointsPanelMiddle, kCardClosed)},
                   {"Y leaves the shop",
                    Flat("no board left standing through the farewell", kBoardRightEdge, "hub: takes input on shop")},
               });
}

// The test game data's event of game mode 5 queues page B's tally at once; a
// mod's event in its place queues the series' first battle (scene 28, row 0),
// fought against the computer. Its pause menu offers two rows, CONTINUE and
// END BATTLE, and the second acts: it asks to confirm, NO goes back to the
// list on it, and YES, asked again, ends the battle, after which the series
// goes on to page C's tally of the position played.
TEST(WalkShopTest, TheSeriesBattlesPauseMenuOffersOnlyRowsThatActAndItsEndLeadsToPageC) {
  constexpr int16_t kSeriesBattleScene = 28;
  qvr1::testing::KeyWalk walk([](const std::filesystem::path& game) {
    const std::filesystem::path bank = game / "mods" / "series" / "us" / "data_us.afs" /
                                       std::to_string(qvr1::testing::kMode5EventBankFile) / "bank.bin";
    std::filesystem::create_directories(bank.parent_path());
    const qvr1::testing::QueuedScene battle[] = {{kSeriesBattleScene, 0}};
    const std::vector<uint8_t> bytes =
        qvr1::testing::EventSceneBankFile(qvr1::testing::EventCard::kMode5Series, battle);
    std::ofstream(bank, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  });
  std::vector<WalkStep> pages = qvr1::testing::WalkScreenMPages();
  const auto event = std::find_if(pages.begin(), pages.end(),
                                  [](const WalkStep& step) { return step.line == "scene flow: FlowM5EventWait"; });
  pages.erase(event + 1, pages.end());
  const std::vector<WalkStep> series = {
      {"the mod's event queues the series' first battle", {}, "battle: round phase fight", 600s},
      {"START pauses the fight on two rows", {"start"}, "battle menu: open with 2 items", 60s},
      {"END BATTLE asks to confirm", {"down", "a"}, "battle menu: asking to confirm", 60s},
      {"NO goes back to the list", {"a"}, "battle menu: back to the list", 60s},
      {"END BATTLE asks again", {"a"}, "battle menu: asking to confirm", 60s},
      {"YES asks once more", {"up", "a"}, "battle menu: the message asks again", 60s},
      {"YES ends the battle", {"a"}, "battle: round phase exit", 60s},
      {"the series goes on to page C", {}, "scene flow: FlowM5PageCWait", 180s},
  };
  walk.Walk(qvr1::testing::Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1FirstChapter(),
                                         qvr1::testing::WalkTheShopsPurchase(), qvr1::testing::WalkTheRing(4, 6), pages,
                                         series}));
}

}  // namespace
