// The panel's page layout: PanelWidgetDraw records how the panel is used, fills
// the grid, puts the cursor on an entry and gives the fourteen slots 1 to 14
// their sprites, fields and states before the main task fades the panel in.
#include <algorithm>
#include <iterator>

#include "game/core/math/guest_float.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kPanelKindChooserLayout = 3;
constexpr int32_t kPanelKindPageView = 1;
constexpr int32_t kPanelItemBasePageView = 53;
constexpr int32_t kPanelItemBaseOther = 56;
constexpr int32_t kPanelPageCaptionImage = 33;  // the caption of page p is image 33 + p
// The number of lines of each page as the layout counts them.
constexpr int32_t kPanelLayoutLineCounts[widgets::kPanelPages] = {8, 4, 6, 5, 0, 0};
constexpr uint32_t kPanelCaptionFlags = 1;      // centred, colour B
constexpr uint32_t kPanelLineCaptionFlags = 5;  // centred, white with colour B's alpha

// The layout's slots in order: the first six form the selector group, drawn in
// colour B; the others the grid group, drawn in colour A. Sprite -1: a plain slot.
struct PanelLayoutRow {
  int32_t slot, sprite;
};
constexpr PanelLayoutRow kPanelLayoutRows[] = {
    {1, 6},   {2, -1}, {3, 8},  {4, 9},   {5, 4},   {6, -1},  {7, 2},
    {14, -1}, {8, 14}, {9, -1}, {10, 16}, {11, 17}, {12, 18}, {13, 19},
};
constexpr int32_t kPanelSelectorRows = 6;

// The sprite a slot shows for the side: sprites up to 11 are the side's own
// (the page arrows twice over), and slot 8's follows the side too.
int32_t PanelLayoutSprite(const PanelLayoutRow& row, int32_t side) {
  if (row.sprite > 11) return row.slot == 8 ? row.sprite + side : row.sprite;
  return row.sprite + (row.slot == 3 || row.slot == 4 ? 2 * side : side);
}

// The first position key of a sprite slot's picture, which places the plain slot after it.
Vec4 PanelFirstKeyPosition(uint32_t item) {
  const ShapeEntry& entry =
      *rex::GuestPtr<ShapeEntry>(rex::GuestPtr<SpriteAnimWork>(item + kSpriteTaskWorkOffset)->entry);
  return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)->position;
}

// The cursor's place on a cell by the grid's layout (page 5 has its own x and rows).
void PanelLayoutCursorAt(uint32_t sprite_task, int32_t row, int32_t column) {
  const int32_t p5 = *gPanelPage == kPanelRowPage ? 1 : 0;
  Vec4& position = rex::GuestPtr<SpriteElementWork>(sprite_task + kSpriteTaskWorkOffset)->position;
  position.x = qvr1::gf::Fma(static_cast<float>(column), *gPanelGridStep, (*gPanelGridX)[p5]);
  position.y = (*gPanelGridRowY)[kPanelGridRows * p5 + row];
}

void PanelFillPage() {
  const int32_t page = *gPanelPage;
  if (page == kPanelCellPage) {
    PanelWidgetGridFillCells();
  } else if (page == kPanelRowPage) {
    PanelWidgetGridFillRows();
  } else {
    PanelWidgetGridFillByCategory(PanelLineCategory(page, *gPanelHighlight));
  }
}

// Puts the cursor on the first cell holding `entry`, searching the rows in
// order up to the first that starts empty; (0, 0) when none holds it.
void PanelCursorFind(int32_t entry) {
  *gPanelGridColumn = 0;
  *gPanelGridRow = 0;
  if (entry == kPanelEntryEnd) return;
  for (int32_t r = 0; r < kPanelGridRows && (*gPanelGrid)[r][0] != kPanelEntryEnd; ++r) {
    for (int32_t c = 0; c < kPanelGridColumns && (*gPanelGrid)[r][c] != kPanelEntryEnd; ++c) {
      if ((*gPanelGrid)[r][c] == entry) {
        *gPanelGridColumn = c;
        *gPanelGridRow = r;
        return;
      }
    }
  }
}

// Sets a plain slot up to draw one image of its data block at `position`.
void PanelImageSlotSet(uint32_t task, uint32_t flags, int32_t image, const Vec4& position) {
  PanelImageWork& w = *rex::GuestPtr<PanelImageWork>(task + kSpriteTaskWorkOffset);
  w.flags = flags;
  w.image = image;
  w.x = position.x;
  w.y = position.y;
  w.z = position.z;
  w.w = position.w;
  w.offset = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  PanelSetState<&PanelItemStateDrawImage>(task);
}

}  // namespace

void PanelWidgetDraw(int32_t kind, int32_t side, int32_t page, int32_t line, int32_t entry) {
  const int32_t shown_page = page == -1 ? static_cast<int32_t>(*gPanelPage) : page;
  if (side < 0 || side >= kHubSides || shown_page < 0 || shown_page >= widgets::kPanelPages) {
    rex::log::Get("frontend").error("the panel has no page {} for side {}", shown_page, side);
    return;
  }
  // A page without lines still shows its line 0.
  if (line < -1 || line >= std::max(kPanelLayoutLineCounts[shown_page], 1)) {
    rex::log::Get("frontend").error("the panel's page {} has no line {}", shown_page, line);
    return;
  }
  if (PanelSlotTask(0) == 0) {
    rex::log::Get("frontend").error("the panel draws no page: it has not been created");
    return;
  }
  *gPanelKind = kind;
  *gPanelSide = side;
  *gPanelPage = shown_page;
  if (line != -1) *gPanelHighlight = line;
  *gPanelLineCount = kPanelLayoutLineCounts[shown_page];
  PanelFillPage();
  PanelCursorFind(entry);
  *gPanelItem15Base = kind == kPanelKindPageView ? kPanelItemBasePageView : kPanelItemBaseOther;

  const bool chooser = kind == kPanelKindChooserLayout;
  const uint32_t stub = rex::GuestAddressOfFunction<&StubNoOp>();
  int32_t first = 0;
  if (chooser) {  // no selector group: straight into the grid
    for (int32_t i = 0; i < kPanelSelectorRows; ++i) PanelSetUpdate(PanelSlotTask(kPanelLayoutRows[i].slot), stub);
    first = kPanelSelectorRows;
  }
  Vec4 placed{0.0f, 0.0f, 0.0f, 0.0f};  // the first key of the last sprite slot that places a plain one
  for (int32_t i = first; i < static_cast<int32_t>(std::size(kPanelLayoutRows)); ++i) {
    const PanelLayoutRow& row = kPanelLayoutRows[i];
    const uint32_t task = PanelSlotTask(row.slot);
    if (task == 0) continue;
    if (row.sprite < 0) {
      switch (row.slot) {
        case 2:
          PanelImageSlotSet(task, kPanelCaptionFlags, shown_page + kPanelPageCaptionImage, placed);
          break;
        case 6: {
          Vec4& position = rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset)->position;
          position = Vec4{placed.x, placed.y + widgets::kPanelMarkerOffsetY, 0.0f, 1.0f};
          PanelSetState<&PanelItemStateDrawMarkers>(task);
          break;
        }
        case 9:
          PanelImageSlotSet(task, kPanelLineCaptionFlags,
                            widgets::kPanelPageCaptions[shown_page].first_line_image + *gPanelHighlight, placed);
          break;
        default:
          PanelSetState<&PanelItemStateDrawGrid>(task);
          break;
      }
      continue;
    }
    const uint32_t sprite = PanelSpriteTaskOf(task);
    rex::GuestPtr<SpriteElementWork>(sprite + kSpriteTaskWorkOffset)->position = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    PanelSlotShow(task, PanelLayoutSprite(row, side), 0, 0);
    SpriteAnimWork& anim = *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
    anim.word = 0;
    PanelSetState<&PanelItemStateAnimate>(task);
    if (i < kPanelSelectorRows) {
      PanelSetState<&PanelSpriteStateDrawB>(sprite);
    } else {
      PanelSetState<&PanelSpriteStateDrawA>(sprite);
    }
    switch (row.slot) {
      case 1:
      case 5:
      case 7:
      case 8:
        placed = PanelFirstKeyPosition(task);
        break;
      case 3:
        anim.mode = 1;
        if (shown_page <= 0) PanelSetUpdate(sprite, stub);
        break;
      case 4:
        anim.mode = 1;
        if (shown_page >= kPanelRowPage) PanelSetUpdate(sprite, stub);
        break;
      case kPanelSlotCursor:
        if (!chooser) {
          PanelSetUpdate(sprite, stub);  // the page view hides the cursor
          break;
        }
        PanelLayoutCursorAt(sprite, *gPanelGridRow, *gPanelGridColumn);
        anim.mode = 1;
        anim.queued_set = 0;
        anim.queued_image = 0;
        break;
      default:
        break;
    }
  }
  if (shown_page >= kPanelCellPage) {
    for (int32_t slot : {10, 11, 12}) PanelSetUpdate(PanelSpriteTaskOf(PanelSlotTask(slot)), stub);
    if (shown_page == kPanelCellPage) PanelSetState<&PanelItemStateDrawCells>(PanelSlotTask(14));
  }

  PanelMainWork& main = PanelMain();
  main.fade_step = widgets::kPanelFadeInStep;
  main.kind = kind;
  main.next_state = chooser ? rex::GuestAddressOfFunction<&PanelWidgetStateGrid>()
                            : rex::GuestAddressOfFunction<&PanelWidgetStatePage>();
  const float grid = chooser ? 1.0f : widgets::kPanelDim;
  *gPanelColourA = Vec4{grid, grid, grid, 0.0f};
  *gPanelColourB = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  if (chooser) *gPanelChoice = (*gPanelGrid)[*gPanelGridRow][*gPanelGridColumn];
  PanelSetState<&PanelWidgetStateFade>(PanelSlotTask(0));
}

REX_FUNC(PanelWidgetDraw);
