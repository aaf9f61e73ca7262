// The walks through the menu hub, as a player makes them on the test game data:
// from the top menu the ring turns to the hub's item; the first visit shows
// the pages, whose leaving opens the hub's menu; from there the catalogue, the
// loadout editor (left through its yes-or-no question), the shop and the
// pages are each entered and left again, and the hub leads back to the top
// menu. The catalogue's first page heads its lines, and the plate over its grid
// names the first line, the grid's back hiding the hub's backdrop; the cell page and the row page head no lines, and
// their plates over the grid name their grids. In the catalogue the cursor goes into the grid: on the first line's
// skill (skill 5, which a new record owns) the caption band names it with its
// stock's badge, on the third line (a category a new record does not know) its
// grid lists a skill not found yet, and on the fifth line's third row the cursor shows its gold
// frame there too, over a skill not found yet, which the band says, and the card's hint under the grid says that X
// shows the card of a skill found. Right turns
// on to the cell page, whose grid shows its seven cells (the one of skill 231,
// which a new record owns, with its disc, the others not found) with the
// cursor's gold frame on the first, which down moves onto the second, and then to the row
// page, which lists its skill (skill 235, which a new record owns): its icon
// first in the grid, and the band names it. On the cell page the cursor goes on to the cell a new record owns (skill
// 231), and on the row page it stands on skill 235: the band keeps each one's disc apart from its name, and X shows
// each one's card in its card kind's colour (the cell's gold, skill 235's silver). In the shop
// a purchase is tried: a new record holds no points, so the first row cannot
// be bought. The walk draws every frame, and the shop's ON OFFER stand shows
// the offer of the row under the cursor: on row 0 a red card.
// A second walk opens the loadout editor, whose band says that left and right choose the fighter, shows the next
// fighter (its portrait in its colour) and the first again, whose empty slot panel shows the
// gauge's seven units in their cells, and puts the skill a new record owns
// (skill 5, the first fighter's) into the first slot, whose icon and name
// then show beside the chooser, which stays open on the next slot; closed,
// the cursor stands on the empty slot after the skill's, so the skill's slot
// wears the plain frame, and back on it the cursor's frame, with the caption
// band naming the skill. A
// third moves the shop's cursor down its rows, and the caption names the card
// kind of the row under it, as the test game data writes it. A fourth leafs through the pages to the last by every way
// to it (right, the right shoulder after a step back with the left one, and a press past the last page), on the first
// visit's showing and again from the hub's menu, and finds the next page's arrow on every page but the last, and on
// the saving page the line that a purchase and a draw are saved at once; the top menu's closing, as A takes the hub's
// item, turns its frame gold and draws nothing over the ring's back items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/hub/hub_caption_pictures.h"
#include "tests/support/hub/hub_files.h"
#include "tests/support/hub/hub_page_pictures.h"
#include "tests/support/hub/hub_panel_pictures.h"
#include "tests/support/screens/screen_k_pictures.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

// The middle of the stand's offer on the layout, and how much of it shows the red card of row 0 (its "?" aside).
constexpr qvr1::testing::LayoutBox kStandOffer{730.0f, 212.0f, 70.0f, 100.0f};
constexpr double kOfferShown = 0.7;

// The share of the box's pixels that show red: a strong red channel, the others well below it.
double RedShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box,
                                   [](const uint8_t* p) { return p[0] >= 60 && p[0] >= 2 * std::max(p[1], p[2]); });
}

// Slot 0's line in the loadout editor's slot panel: skill 5 costs two units, so its line is a unit below the slots'
// start. On it the skill's icon (the red disc of card kind 0) and its picture's name, read over the letters' upper
// part; and the caption band's left half, where the information panel names the skill of the slot under the cursor.
constexpr float kSlotLine = loadout::kPanelStart + loadout::kCostStep;
constexpr qvr1::testing::LayoutBox kSlotIcon{loadout::kPanelX, kSlotLine, 16.0f, 16.0f};
constexpr double kIconShown = 0.7;
constexpr qvr1::testing::LayoutBox kSlotName{loadout::kPictureX + 54.0f, kSlotLine - 3.0f, 40.0f, 8.0f};
constexpr double kSlotNameInkLeast = 0.08;
// The top edge of slot 0's frame right of its icon: the cursor's frame draws it thick and gold, the others thin and
// pale (both dimmed while the chooser is open or closing, when they are neither).
constexpr qvr1::testing::LayoutBox kSlotFrameTop{loadout::kPanelX + 20.0f, kSlotLine - 18.25f, 40.0f, 3.5f};
constexpr double kCursorFrameLeast = 0.4, kPlainFrameLeast = 0.3, kNoGoldMost = 0.05;

double PaleShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(
      picture, box, [](const uint8_t* p) { return p[0] >= 100 && p[1] >= 110 && p[2] >= 160 && p[2] >= p[0] + 20; });
}

// A letter of a name in white, dimmed or not: grey, as no plate of the chooser is.
double WhiteInkShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box, [](const uint8_t* p) {
    return std::min({p[0], p[1], p[2]}) >= 100 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 40;
  });
}

// The top edge of unit k's cell in the bed of the loadout editor's gauge, which the panel shows dimmed while browsing.
qvr1::testing::LayoutBox GaugeCellTop(int32_t k) {
  return {loadout::kGaugeX + loadout::kGaugeLineGap / 2.0f,
          loadout::kGaugeStart + loadout::kCostUnit * static_cast<float>(k) + 1.0f, 8.0f, 2.0f};
}
constexpr int32_t kGaugeUnits = 7;
constexpr double kCellEdgeLeast = 0.4;

constexpr qvr1::testing::LayoutBox kBandName{470.0f, 410.0f, 100.0f, 24.0f};
// The name's ink: dark on the band's parchment, some of the box but not all of it (a plate drawn black would be).
constexpr int kInk = 96;
constexpr double kNameInkLeast = 0.05, kNameInkMost = 0.4;

double InkShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box, [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) < kInk; });
}

// The shop's caption: its line's picture (the band's inside) centred on the band, read over the band's middle,
// clear of the buttons' hint at its left end.
constexpr qvr1::testing::LayoutBox kShopCaption{480.0f, 410.0f, 300.0f, 28.0f};

// The cells of a line's picture centred on `box`, where the layout centres it.
qvr1::testing::InkedCells CentredCells(const qvr1::testing::Canvas& line, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::LineCells(line, (static_cast<float>(line.width()) - box.width) / 2.0f,
                                  (static_cast<float>(line.height()) - box.height) / 2.0f, box.width, box.height);
}
qvr1::testing::InkedCells CaptionCells(int32_t image) {
  return CentredCells(qvr1::testing::HubCaptionLine(qvr1::testing::HubCaptionText(image)), kShopCaption);
}

// The window's box reads as the line whose cells are `expected`, its letters' pixels darker than `ink`.
qvr1::testing::PictureWatch TheLineReads(std::string what, const qvr1::testing::LayoutBox& box,
                                         qvr1::testing::InkedCells expected, std::string gone,
                                         int ink = qvr1::testing::kLineInk) {
  return {std::move(what),
          [box, ink, expected = std::move(expected)](const rex::ui::FrameImage& picture) {
            return qvr1::testing::Coincidence(qvr1::testing::WindowCells(picture, box, ink), expected) >=
                   qvr1::testing::kSameText;
          },
          std::move(gone)};
}

// The caption of the row under the cursor, after the greeting's or the row before's.
qvr1::testing::PictureWatch TheRowsCaption(int32_t row, double& coincidence) {
  const int32_t before = row == 0 ? shop::kFirstCaptionLine : shop::kRowCaption + row - 1;
  return qvr1::testing::LineAfter("row " + std::to_string(row) + "'s caption", kShopCaption,
                                  CaptionCells(shop::kRowCaption + row), CaptionCells(before), coincidence,
                                  "hub: takes input on shop");
}

qvr1::testing::PictureWatch TheSlotAndTheBandShowTheSkill() {
  return {"slot 0's icon in the cursor's frame and the band's name of skill 5",
          [](const rex::ui::FrameImage& picture) {
            const double ink = InkShare(picture, kBandName);
            return RedShare(picture, kSlotIcon) >= kIconShown &&
                   qvr1::testing::GoldShare(picture, kSlotFrameTop) >= kCursorFrameLeast && ink >= kNameInkLeast &&
                   ink <= kNameInkMost;
          },
          "hub: takes input on loadout"};
}

// The loadout editor's band while it browses the fighters says that left and right choose the fighter, the keys
// that the prompts below it leave out; read over the band's middle.
constexpr qvr1::testing::LayoutBox kLoadoutBandLine{480.0f, 410.0f, 400.0f, 20.0f};

qvr1::testing::PictureWatch TheBandSaysThatLeftAndRightChooseTheFighter() {
  return TheLineReads(
      "the band's line that left and right choose the fighter", kLoadoutBandLine,
      CentredCells(qvr1::testing::HubCaptionLine("LEFT AND RIGHT CHOOSE THE FIGHTER"), kLoadoutBandLine),
      "hub: takes input on loadout");
}

// The fighter's portrait in the loadout editor: its body's upper part, above the name, in the colour of the
// character's scheme (character 1's blue); and how much of it shows that colour.
constexpr qvr1::testing::LayoutBox kPortraitBody{245.0f, 215.0f, 40.0f, 16.0f};
constexpr double kPortraitShown = 0.8;

double BlueShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box,
                                   [](const uint8_t* p) { return p[2] >= 100 && p[2] >= 2 * std::max(p[0], p[1]); });
}

// Right shows the next fighter a new record has, with its portrait and files (the walk fails on the error lines
// of a model file the test game data lacks); the right shoulder keeps the costume of a fighter with one costume;
// left goes back to the first fighter.
std::vector<WalkStep> BrowseTheNextFighterAndBack() {
  return {
      {"right shows the next fighter", {"right"}, "loadout: shows character 1", 60s},
      {"the right shoulder keeps its one costume",
       {"rb"},
       "loadout: character 1 has no costume 4; the costume stays",
       60s},
      {"left goes back to the first fighter", {"left"}, "loadout: shows character 0", 60s},
  };
}

qvr1::testing::PictureWatch TheNextFightersPortrait() {
  return {"character 1's portrait in its scheme's blue",
          [](const rex::ui::FrameImage& picture) { return BlueShare(picture, kPortraitBody) >= kPortraitShown; },
          "loadout: character 1 has no costume 4; the costume stays"};
}

// Before any skill takes the slots, the panel shows their room: the gauge's seven units, each in its cell.
qvr1::testing::PictureWatch TheEmptySlotsShowTheGaugesSevenUnits() {
  return {"the gauge's seven empty units",
          [](const rex::ui::FrameImage& picture) {
            for (int32_t k = 0; k < kGaugeUnits; ++k) {
              if (qvr1::testing::PixelShare(picture, GaugeCellTop(k), [](const uint8_t* p) {
                    return std::min({p[0], p[1], p[2]}) >= 60;
                  }) < kCellEdgeLeast) {
                return false;
              }
            }
            return true;
          },
          "loadout: edits the slots of character 0"};
}

// The chooser stays open on the next slot after the pick, over the panel's right part: the filled slot's icon and
// name show left of it.
qvr1::testing::PictureWatch TheSlotsNameShowsBesideTheChooser() {
  return {"slot 0's icon and name beside the chooser",
          [](const rex::ui::FrameImage& picture) {
            return RedShare(picture, kSlotIcon) >= kIconShown && WhiteInkShare(picture, kSlotName) >= kSlotNameInkLeast;
          },
          "loadout: edits the slots of character 0"};
}

// The cursor gone on to the empty slot after the skill's: slot 0 keeps its icon in the plain frame.
qvr1::testing::PictureWatch TheFilledSlotLosesTheCursor() {
  return {"slot 0's icon in the plain frame",
          [](const rex::ui::FrameImage& picture) {
            return RedShare(picture, kSlotIcon) >= kIconShown &&
                   PaleShare(picture, kSlotFrameTop) >= kPlainFrameLeast &&
                   qvr1::testing::GoldShare(picture, kSlotFrameTop) <= kNoGoldMost;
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

std::vector<InkGroup> BandInk(const rex::ui::FrameImage& picture, float gap = kGroupGap) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(picture, kBandLine);
  const auto layout_x = [&](int x) { return qvr1::testing::LayoutX(picture, static_cast<float>(x)); };
  std::vector<InkGroup> groups;
  for (int x = rect.left; x < rect.right; ++x) {
    bool ink = false;
    for (int y = rect.top; y < rect.bottom && !ink; ++y) {
      const uint8_t* p = picture.Pixel(x, y);
      ink = std::max({p[0], p[1], p[2]}) < kInk;
    }
    if (!ink) continue;
    const float at = layout_x(x);
    if (!groups.empty() && at - groups.back().right < gap) {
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

// The catalogue's panel beyond its first page. Its page arrows beside the page's plate are gold while its page view
// has the pad and dimmed while its grid has it: the previous page's shows from the second page on, the next page's up
// to the one before the last, both in the frame the page or the pad changes hands.
constexpr qvr1::testing::LayoutBox kPanelPreviousArrow{100.0f, 104.0f, 20.0f, 26.0f};
constexpr qvr1::testing::LayoutBox kPanelNextArrow{420.0f, 104.0f, 20.0f, 26.0f};
constexpr double kPanelArrowGold = 0.03, kPanelArrowDark = 0.005;

qvr1::testing::PictureWatch TheArrowIs(const qvr1::testing::LayoutBox& arrow, bool gold, std::string what) {
  return {std::move(what),
          [arrow, gold](const rex::ui::FrameImage& picture) {
            const double share = qvr1::testing::GoldShare(picture, arrow);
            return gold ? share >= kPanelArrowGold : share <= kPanelArrowDark;
          },
          "hub: takes input on catalogue"};
}

// The watch, keeping the last picture it was asked about in `seen`.
qvr1::testing::PictureWatch Keeping(qvr1::testing::PictureWatch watch, rex::ui::FrameImage& seen) {
  watch.shows = [&seen, shows = std::move(watch.shows)](const rex::ui::FrameImage& picture) {
    seen = picture;
    return shows(picture);
  };
  return watch;
}

// The panel's headings while its page view has the pad: the plate over the grid, whose caption shows white (the
// chosen line's, or on the pages without lines, the cell page and the row page, the grid's name), and the lines'
// heading under the page's plate, pale, which only the pages with lines show.
constexpr qvr1::testing::LayoutBox kGridPlateCaption{680.0f, 104.0f, 200.0f, 16.0f};
constexpr qvr1::testing::LayoutBox kLinesHeading{260.0f, 136.0f, 120.0f, 12.0f};
constexpr double kHeadingInk = 0.05, kNoHeadingInk = 0.005;

double HeadingInk(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box, [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 140; });
}

qvr1::testing::PictureWatch ThePanelsHeadings(const std::string& page, bool lines) {
  return {"the " + page + " page's grid under a plate that names it and " +
              (lines ? "its lines' heading" : "no lines' heading"),
          [lines](const rex::ui::FrameImage& picture) {
            const double heading = HeadingInk(picture, kLinesHeading);
            return HeadingInk(picture, kGridPlateCaption) >= kHeadingInk &&
                   (lines ? heading >= kHeadingInk : heading <= kNoHeadingInk);
          },
          "hub: takes input on catalogue"};
}

// A skill not found yet in the grid's first place: its grey disc with a pale question mark, lighter than the grid's
// back around it.
constexpr qvr1::testing::LayoutBox kFirstIconMiddle{536.0f, 164.0f, 10.0f, 10.0f};
constexpr double kIconShownShare = 0.8;

double NotFoundIconShare(const rex::ui::FrameImage& picture) {
  return qvr1::testing::PixelShare(picture, kFirstIconMiddle, [](const uint8_t* p) { return p[0] >= 70; });
}

// The grid's part right of the first line's skills, where its back stands alone: each line of it one flat colour,
// nothing of the hub's backdrop showing through it.
constexpr qvr1::testing::LayoutBox kGridBackAlone{735.0f, 260.0f, 230.0f, 140.0f};
constexpr int kFlatGridBack = 3;

// The skill card's hint under the grid, the same on every entry: X shows the card of a skill found, and does nothing
// on one not found.
constexpr qvr1::testing::LayoutBox kCardHint{680.0f, 372.0f, 352.0f, 16.0f};
constexpr const char* kCardHintText = "X: THE CARD OF A SKILL FOUND";

bool TheHintOffersTheCardOfASkillFound(const rex::ui::FrameImage& picture) {
  const qvr1::testing::Canvas hint = qvr1::testing::HubPanelHintLine(kCardHintText);
  return qvr1::testing::BrightLettersCoincidence(
             picture, kCardHint, hint, (static_cast<float>(hint.width()) - kCardHint.width) / 2.0f,
             (static_cast<float>(hint.height()) - kCardHint.height) / 2.0f) >= qvr1::testing::kSameText;
}

// In the opened catalogue: A takes the cursor into the first line's grid, onto skill 5; Y takes it back to the
// lines, and the fifth line's grid (category 4: a reward skill on its first row, skill 2 on its second, skill 7 on
// its third, none of them found) takes it down onto its third row, where the card's hint offers the card of a
// skill found only; Y takes it back to the lines.
bool BrowseTheCataloguesGrid(qvr1::testing::KeyWalk& walk) {
  rex::ui::FrameImage headed;
  if (!walk.Watch(Keeping(ThePanelsHeadings("first", true), headed))) return false;
  EXPECT_LE(qvr1::testing::RowSpread(headed, kGridBackAlone), kFlatGridBack)
      << "the hub's backdrop shows through the grid's back; the picture is "
      << qvr1::testing::WriteWalkPicture(headed, "the grid's back");
  const std::vector<WalkStep> onto_the_owned_skill = {
      {"A takes the cursor into the first line's grid, onto skill 5", {"a"}, "", 60s},
  };
  if (!walk.Walk(onto_the_owned_skill) || !walk.Watch(TheBandNamesTheOwnedSkill())) return false;
  const std::vector<WalkStep> into_the_unknown_line = {
      {"Y takes the cursor back to the lines", {"y"}, "", 60s},
      {"down moves to the third line, whose category a new record does not know", {"down", "down"}, "", 60s},
      {"A takes the cursor into its grid", {"a"}, "", 60s},
  };
  rex::ui::FrameImage seen;
  if (!walk.Walk(into_the_unknown_line) ||
      !walk.Watch(Keeping(TheArrowIs(kPanelNextArrow, false, "the arrow dimmed as the grid takes the pad"), seen)))
    return false;
  EXPECT_GE(NotFoundIconShare(seen), kIconShownShare) << "the third line's grid lists no skill";
  if (::testing::Test::HasFailure()) return false;
  const std::vector<WalkStep> onto_the_third_row = {
      {"Y takes the cursor back to the lines", {"y"}, "", 60s},
      {"down moves to the fifth line", {"down", "down"}, "", 60s},
      {"A takes the cursor into its grid, onto its first row's skill", {"a"}, "", 60s},
      {"down moves onto the second row's skill", {"down"}, "", 60s},
      {"down moves onto the third row's skill", {"down"}, "", 60s},
  };
  rex::ui::FrameImage on_the_third_row;
  if (!walk.Walk(onto_the_third_row) || !walk.Watch(Keeping(TheThirdRowsCursorOverASkillNotFound(), on_the_third_row)))
    return false;
  EXPECT_TRUE(TheHintOffersTheCardOfASkillFound(on_the_third_row))
      << "the card's hint does not say that X shows the card of a skill found only; the picture is "
      << qvr1::testing::WriteWalkPicture(on_the_third_row, "the card's hint");
  const WalkStep back{"Y takes the cursor back to the lines", {"y"}, "", 60s};
  return walk.Walk({&back, 1});
}

// The cell page's seven cells in cell order, the middles of their faces (an empty cell's blue, brighter than the
// grid's back around them while the grid has the pad) and the cursor's gold frame around a cell.
constexpr qvr1::testing::LayoutBox kCells[] = {{584.0f, 168.0f, 40.0f, 30.0f}, {584.0f, 244.0f, 40.0f, 30.0f},
                                               {584.0f, 320.0f, 40.0f, 30.0f}, {680.0f, 320.0f, 40.0f, 30.0f},
                                               {776.0f, 244.0f, 40.0f, 30.0f}, {680.0f, 168.0f, 40.0f, 30.0f},
                                               {680.0f, 244.0f, 40.0f, 30.0f}};
constexpr float kCellCursorWidth = 92.0f, kCellCursorHeight = 72.0f;
constexpr double kCellFaceShown = 0.9, kCellCursorGold = 0.05, kCellCursorGone = 0.005;

bool EmptyCellFace(const uint8_t* p) { return p[2] >= 128 && p[2] - p[0] >= 60; }

double CellFaceShare(const rex::ui::FrameImage& picture, const qvr1::testing::LayoutBox& box) {
  return qvr1::testing::PixelShare(picture, box, EmptyCellFace);
}

double CellCursorGold(const rex::ui::FrameImage& picture, int cell) {
  const qvr1::testing::LayoutBox& at = kCells[cell];
  return qvr1::testing::GoldShare(picture, {at.x, at.y, kCellCursorWidth, kCellCursorHeight});
}

// An owned cell's disc takes this much of its face's middle.
constexpr double kCellDiscShown = 0.1;

// Whether a new record owns the skill of the cell (the cells hold skills 228 to 234 in cell order).
bool ANewRecordOwnsTheCell(int cell) {
  const auto skill = static_cast<uint32_t>(qvr1::testing::kHubDrawEntrySkill + cell);
  return std::ranges::find(kResetProgressBytes, skill) != kResetProgressBytes.end();
}

// The cells and the cursor in the picture in which the grid took the pad: each cell's face, with its disc where a
// new record owns the cell's skill; the cursor's frame on the first cell.
void ExpectTheCellsAndTheCursorOnTheFirst(const rex::ui::FrameImage& picture) {
  for (int cell = 0; cell < static_cast<int>(std::size(kCells)); ++cell) {
    const double face = CellFaceShare(picture, kCells[cell]);
    if (ANewRecordOwnsTheCell(cell)) {
      EXPECT_GE(1.0 - face, kCellDiscShown) << "cell " << cell << " does not show its skill's disc";
    } else {
      EXPECT_GE(face, kCellFaceShown) << "cell " << cell << " does not show";
    }
  }
  EXPECT_GE(CellCursorGold(picture, 0), kCellCursorGold) << "the cursor's frame is not on the first cell";
}

// The row page's skill (skill 235, owned): its icon's gold middle in the grid's first place. An owned skill of three
// digits' caption on the band (skill 231 on the cell page, 235 on the row page): its picture's disc and name and the
// badge "x 1" close enough to read as one group of ink.
constexpr double kIconGold = 0.8;
const std::vector<InkGroup> kOwnedLongSkillCaption = {{419.0f, 537.0f}};

// The band's skill picture keeps its disc apart from the name: read letter by letter, the band's first ink is the
// disc alone, and the name begins a space after it. SKILL 231's and SKILL 235's first letter touched the disc.
constexpr float kLetterGap = 1.0f, kDiscWidth = 16.0f, kDiscClearance = 4.5f;

bool TheDiscStandsApart(const rex::ui::FrameImage& picture) {
  const std::vector<InkGroup> ink = BandInk(picture, kLetterGap);
  return ink.size() >= 2 && ink[0].right - ink[0].left <= kDiscWidth && ink[1].left - ink[0].right >= kDiscClearance;
}

// The skill card that X shows over the dimmed grid: its face's upper left, between its frame and its emblem, in the
// colour of the skill's card kind (every face was red but the cells', which was grey).
constexpr qvr1::testing::LayoutBox kCardFace{438.0f, 174.0f, 30.0f, 22.0f};
constexpr double kCardFaceShown = 0.9;

bool GoldFace(const uint8_t* p) { return p[0] - p[2] >= 80 && p[1] - p[2] >= 50; }
bool SilverFace(const uint8_t* p) {
  return std::min({p[0], p[1], p[2]}) >= 110 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 30;
}

// X on the skill under the grid's cursor shows its card, its face as `face` tells; Y closes it, and `grid_lit`
// finds the grid lit again, which it is as the grid takes the pad once more.
bool TheCardShows(qvr1::testing::KeyWalk& walk, const std::string& what, bool (*face)(const uint8_t*),
                  qvr1::testing::PictureWatch grid_lit) {
  const std::vector<WalkStep> open = {{"X shows the card of " + what, {"x"}, "", 60s}};
  const qvr1::testing::PictureWatch card{"the card's face of " + what,
                                         [face](const rex::ui::FrameImage& picture) {
                                           return qvr1::testing::PixelShare(picture, kCardFace, face) >= kCardFaceShown;
                                         },
                                         "hub: takes input on catalogue"};
  const std::vector<WalkStep> close = {{"Y closes the card of " + what, {"y"}, "", 60s}};
  return walk.Walk(open) && walk.Watch(card) && walk.Walk(close) && walk.Watch(grid_lit);
}

// From the catalogue's lines: right turns to the cell page (the pages between have nothing for a new record), whose
// grid A opens with the cursor's frame on the first cell, and down moves it onto the second; Y takes the cursor back,
// right turns to the row page, whose grid A opens on its skill, which the band names; Y takes the cursor back.
bool BrowseTheCellsAndTheRows(qvr1::testing::KeyWalk& walk) {
  rex::ui::FrameImage seen;
  const auto keep = [&seen](qvr1::testing::PictureWatch watch) { return Keeping(std::move(watch), seen); };
  const std::vector<WalkStep> to_the_cells = {{"right turns to the cell page", {"right"}, "", 60s}};
  if (!walk.Walk(to_the_cells) || !walk.Watch(TheArrowIs(kPanelPreviousArrow, true, "the previous page's arrow")) ||
      !walk.Watch(ThePanelsHeadings("cell", false)))
    return false;
  const std::vector<WalkStep> into_the_cells = {{"A takes the cursor into the cells", {"a"}, "", 60s}};
  if (!walk.Walk(into_the_cells) ||
      !walk.Watch(keep(TheArrowIs(kPanelPreviousArrow, false, "the arrow dimmed as the cells take the pad"))))
    return false;
  ExpectTheCellsAndTheCursorOnTheFirst(seen);
  if (::testing::Test::HasFailure()) return false;
  const std::vector<WalkStep> down = {{"down moves the cursor onto the second cell", {"down"}, "", 60s}};
  const qvr1::testing::PictureWatch moved{
      "the cursor's frame leaving the first cell",
      [](const rex::ui::FrameImage& picture) { return CellCursorGold(picture, 0) <= kCellCursorGone; },
      "hub: takes input on catalogue"};
  if (!walk.Walk(down) || !walk.Watch(keep(moved))) return false;
  EXPECT_GE(CellCursorGold(seen, 1), kCellCursorGold) << "the cursor's frame is not on the second cell";
  const std::vector<WalkStep> to_the_owned_cell = {
      {"down moves the cursor onto the third row", {"down"}, "", 60s},
      {"right moves it onto the cell a new record owns (skill 231)", {"right"}, "", 60s},
  };
  const qvr1::testing::PictureWatch on_the_owned_cell{
      "the cursor's frame on the owned cell, the band naming its skill and its stock",
      [](const rex::ui::FrameImage& picture) {
        return CellCursorGold(picture, 3) >= kCellCursorGold && BandShows(picture, kOwnedLongSkillCaption);
      },
      "hub: takes input on catalogue"};
  if (!walk.Walk(to_the_owned_cell) || !walk.Watch(keep(on_the_owned_cell))) return false;
  EXPECT_TRUE(TheDiscStandsApart(seen)) << "the band's SKILL 231 touches its disc";
  const qvr1::testing::PictureWatch cells_lit{
      "the cells lit again",
      [](const rex::ui::FrameImage& picture) { return CellFaceShare(picture, kCells[0]) >= kCellFaceShown; },
      "hub: takes input on catalogue"};
  if (!TheCardShows(walk, "skill 231, a cell, gold", GoldFace, cells_lit)) return false;
  const std::vector<WalkStep> to_the_rows = {
      {"Y takes the cursor back to the pages", {"y"}, "", 60s},
      {"right turns to the row page", {"right"}, "", 60s},
  };
  if (!walk.Walk(to_the_rows) || !walk.Watch(TheArrowIs(kPanelNextArrow, false, "no next page's arrow")) ||
      !walk.Watch(ThePanelsHeadings("row", false)))
    return false;
  const std::vector<WalkStep> into_the_rows = {{"A takes the cursor into the rows", {"a"}, "", 60s}};
  if (!walk.Walk(into_the_rows) ||
      !walk.Watch(keep(TheArrowIs(kPanelPreviousArrow, false, "the arrow dimmed as the rows take the pad"))))
    return false;
  EXPECT_GE(qvr1::testing::GoldShare(seen, kFirstIconMiddle), kIconGold) << "the row page lists no skill";
  if (::testing::Test::HasFailure()) return false;
  const qvr1::testing::PictureWatch named{"the band's caption of the row page's skill",
                                          [](const rex::ui::FrameImage& picture) { return !BandInk(picture).empty(); },
                                          "hub: takes input on catalogue"};
  if (!walk.Watch(keep(named))) return false;
  EXPECT_TRUE(BandShows(seen, kOwnedLongSkillCaption)) << "the band does not name skill 235 with its badge";
  EXPECT_TRUE(TheDiscStandsApart(seen)) << "the band's SKILL 235 touches its disc";
  const qvr1::testing::PictureWatch rows_lit{"the row page's skill lit again",
                                             [](const rex::ui::FrameImage& picture) {
                                               return qvr1::testing::GoldShare(picture, kFirstIconMiddle) >= kIconGold;
                                             },
                                             "hub: takes input on catalogue"};
  if (!TheCardShows(walk, "skill 235, of kind 4, silver", SilverFace, rows_lit)) return false;
  const WalkStep back{"Y takes the cursor back to the pages", {"y"}, "", 60s};
  return walk.Walk({&back, 1});
}

// The pages' next-page arrow: its light triangle on the dark button right of the page, and the place of the button
// and its glow, where only the backdrop's ground, flat along each line, stands once the arrow is gone.
constexpr qvr1::testing::LayoutBox kNextArrow{832.0f, 232.0f, 24.0f, 28.0f};
constexpr qvr1::testing::LayoutBox kNextArrowPlace{832.0f, 232.0f, 76.0f, 76.0f};
constexpr int kArrowInk = 180;
constexpr double kArrowShown = 0.15, kArrowGone = 0.02;
constexpr int kBareGroundSpread = 8;

double ArrowShare(const rex::ui::FrameImage& picture) {
  return qvr1::testing::PixelShare(picture, kNextArrow, [](const uint8_t* p) {
    return std::min({p[0], p[1], p[2]}) >= kArrowInk;
  });
}

qvr1::testing::PictureWatch TheNextArrow(bool shown) {
  return {shown ? "the next page's arrow" : "no next page's arrow nor anything of it on the last page",
          [shown](const rex::ui::FrameImage& picture) {
            const double share = ArrowShare(picture);
            return shown
                       ? share >= kArrowShown
                       : share <= kArrowGone && qvr1::testing::RowSpread(picture, kNextArrowPlace) <= kBareGroundSpread;
          },
          "hub: takes input on pages"};
}

// The saving page (page 7) says when a save is made: its first line, that a purchase and a draw are saved at once
// (the loadout only as the editor is left), read across the page's panel. The page's thin dark letters, scaled up
// with the page, show no darker than about 90 and mostly between 100 and 170 on its light ground (200 and more).
constexpr const char* kSavingPageShown = "pages: shows page 7 of 8";
constexpr const char* kSavingPageFirstLine = "A purchase and a draw are saved at once,";
const qvr1::testing::LayoutBox kPageLine{480.0f, qvr1::testing::HubPageLineY(0), 560.0f, 24.0f};
constexpr int kPageInk = 180;

qvr1::testing::PictureWatch TheSavingPageSaysAPurchaseIsSavedAtOnce() {
  return TheLineReads("the saving page's line that a purchase and a draw are saved at once", kPageLine,
                      CentredCells(qvr1::testing::HubPageLine(kSavingPageFirstLine), kPageLine),
                      "hub: takes input on pages", kPageInk);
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
    if (step.line == "catalogue: takes input" && !(BrowseTheCataloguesGrid(walk) && BrowseTheCellsAndTheRows(walk)))
      return;
    if (step.line == "shop: takes input" && !walk.Watch(TheStandOffersARedCard())) return;
  }
}

// The card kind each of the shop's rows draws, as its plate names it.
constexpr const char* kShopRowKinds[shop::kRows] = {"RED CARD", "BLUE CARD", "GREEN CARD", "ANY CARD", "SPECIAL"};

// The caption read "THE SKILLS OF ROW n" on every row, naming no card kind; the window shows a line that names
// the kind each row draws.
TEST(WalkHubTest, TheShopsCaptionNamesTheCardKindOfTheRowUnderTheCursor) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> hub = qvr1::testing::WalkIntoTheHub();
  steps.insert(steps.end(), hub.begin(), hub.end());
  const std::vector<WalkStep> shop = {
      {"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      {"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      {"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      {"A cuts the greeting short", {"a"}, "shop: takes input", 120s},
  };
  steps.insert(steps.end(), shop.begin(), shop.end());
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps)) return;
  for (int32_t row = 0; row < shop::kRows; ++row) {
    const std::string text = qvr1::testing::HubCaptionText(shop::kRowCaption + row);
    EXPECT_TRUE(text.starts_with(kShopRowKinds[row]))
        << "row " << row << "'s caption \"" << text << "\" names no " << kShopRowKinds[row];
    if (row > 0) {
      const WalkStep down{"down moves to row " + std::to_string(row),
                          {"down"},
                          "shop: the cursor is on row " + std::to_string(row),
                          60s};
      if (!walk.Walk({&down, 1})) return;
    }
    double coincidence = 0.0;
    if (!walk.Watch(TheRowsCaption(row, coincidence))) return;
    EXPECT_GE(coincidence, qvr1::testing::kSameText) << "row " << row << "'s caption does not read \"" << text << "\"";
  }
}

TEST(WalkHubTest, ANewRecordPutsTheSkillItOwnsIntoItsFightersFirstSlot) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> hub = qvr1::testing::WalkIntoTheHub();
  steps.insert(steps.end(), hub.begin(), hub.end());
  steps.push_back({"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s});
  steps.push_back({"A opens the loadout editor", {"a"}, "loadout: takes input", 120s});
  const std::vector<WalkStep> pick = {
      {"A edits the first fighter's slots", {"a"}, "loadout: edits the slots of character 0", 60s},
      {"A opens the skill chooser", {"a"}, "panel: takes input", 60s},
      {"A puts the skill under the cursor into the slot", {"a"}, "loadout: slot 0 holds skill 5", 60s},
  };
  const WalkStep close{"Y closes the chooser", {"y"}, "loadout: edits the slots of character 0", 60s};
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  if (!walk.Walk(steps) || !walk.Watch(TheBandSaysThatLeftAndRightChooseTheFighter())) return;
  const std::vector<WalkStep> browse = BrowseTheNextFighterAndBack();
  if (!walk.Walk({browse.data(), 1}) || !walk.Watch(TheNextFightersPortrait())) return;
  if (!walk.Walk({browse.data() + 1, browse.size() - 1}) || !walk.Watch(TheEmptySlotsShowTheGaugesSevenUnits())) return;
  if (!walk.Walk(pick) || !walk.Watch(TheSlotsNameShowsBesideTheChooser())) return;
  if (!walk.Walk({&close, 1}) || !walk.Watch(TheFilledSlotLosesTheCursor())) return;
  const WalkStep up{"up moves the cursor back onto the skill's slot", {"up"}, "", 60s};
  if (walk.Walk({&up, 1})) walk.Watch(TheSlotAndTheBandShowTheSkill());
}

// The top menu's closing as A takes an item: the front item's frame turns gold, its top edge gold across, while the
// top band, where the ring's back items stand, shows what it showed in the menu (each channel within kSameBand on
// the whole), no picture of the closing over them.
constexpr qvr1::testing::LayoutBox kChosenFrameTop{qvr1::testing::kTopMenuFrontX, qvr1::testing::kTopMenuFrontY - 29.5f,
                                                   80.0f, 3.0f};
constexpr qvr1::testing::LayoutBox kTopBand{480.0f, 32.0f, 600.0f, 60.0f};
constexpr double kChosenFrameGold = 0.5, kSameBand = 8.0;

double MeanDifference(const rex::ui::FrameImage& a, const rex::ui::FrameImage& b, const qvr1::testing::LayoutBox& box) {
  const qvr1::testing::WindowRect rect = qvr1::testing::InWindow(a, box);
  double total = 0.0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      for (int channel = 0; channel < 3; ++channel) total += std::abs(a.Pixel(x, y)[channel] - b.Pixel(x, y)[channel]);
    }
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? total / (3.0 * pixels) : 0.0;
}

qvr1::testing::PictureWatch TheChosenItemsFrameTurnsGoldUnderTheRingsBackItems(const rex::ui::FrameImage& menu) {
  return {"the chosen item's gold frame, the top band's ring as in the menu",
          [&menu](const rex::ui::FrameImage& picture) {
            return qvr1::testing::GoldShare(picture, kChosenFrameTop) >= kChosenFrameGold &&
                   MeanDifference(picture, menu, kTopBand) <= kSameBand;
          },
          "scene flow: FlowM6HubWait"};
}

TEST(WalkHubTest, TheLastPageShowsNoNextPagesArrowHoweverItIsReached) {
  std::vector<WalkStep> steps = qvr1::testing::WalkToTheTopMenu();
  const std::vector<WalkStep> ring = qvr1::testing::WalkTheRing(0, 4);
  steps.insert(steps.end(), ring.begin(), ring.end());
  const std::vector<WalkStep> into_the_hub = {
      {"A on the hub's item closes the top menu", {"a"}, "screen K: ScreenKExitWait", 60s},
      {"the top menu starts the hub", {}, "scene flow: FlowM6HubWait", 120s},
      {"the first visit shows the pages", {}, "pages: takes input", 300s},
  };
  qvr1::testing::KeyWalk walk(nullptr, qvr1::testing::RunDrawing::kThroughOpenGl);
  rex::ui::FrameImage menu;
  if (!walk.Walk(steps) || !walk.Expect("the top menu on the hub's item", [&menu](const rex::ui::FrameImage& picture) {
        menu = picture;
        return true;
      })) {
    return;
  }
  if (!walk.Walk({into_the_hub.data(), 1}) || !walk.Watch(TheChosenItemsFrameTurnsGoldUnderTheRingsBackItems(menu)) ||
      !walk.Walk({into_the_hub.data() + 1, into_the_hub.size() - 1})) {
    return;
  }
  const auto leaf = [&walk] {
    for (const WalkStep& step : LeafToTheLastPage()) {
      if (!walk.Walk({&step, 1})) return false;
      const bool last = step.line.empty() || step.line == "pages: shows page 8 of 8";
      if (!walk.Watch(TheNextArrow(!last))) return false;
      if (step.line == kSavingPageShown && !walk.Watch(TheSavingPageSaysAPurchaseIsSavedAtOnce())) return false;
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
