// The panel's main task: the fade of both colour groups, the page view in
// which the pad chooses a page and a line, and the grid in which the cursor
// moves over the entries and the user picks a skill, backs out or asks for
// the skill's card.
#include <iterator>

#include "game/core/math/guest_float.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kPanelKindChooserStates = 3;
constexpr int32_t kPanelCardFileBase = 2045;  // the card of skill n is archive entry 2045 + n
constexpr int32_t kPanelLastColumn = kPanelGridColumns - 1;
constexpr int32_t kPanelLastRow = kPanelGridRows - 1;
constexpr int32_t kPanelUnknownCaption = 62;  // the line caption of a category the side does not know
constexpr int32_t kPanelPageCaptionBase = 33;
constexpr uint16_t kPanelSideBits = PadBtnRight | PadBtnLeft;
constexpr uint16_t kPanelUpDownBits = PadBtnUp | PadBtnDown;
// Sprites of the cursor: on the cell page over an owned skill and over -2, on the row page, on rows 0 and 1 and below.
constexpr int32_t kPanelCursorCell = 48;
constexpr int32_t kPanelCursorCellNotOwned = 49;
constexpr int32_t kPanelCursorUpper = 19;
constexpr int32_t kPanelCursorLower = 20;
// The cell-page layout position of a cell by 3 x row + column.
constexpr int32_t kPanelCellPlaces[9] = {0, 5, 0, 1, 6, 4, 2, 3, 0};

// The words the states read: nothing while the owner keeps the pad.
uint16_t PanelPressed() { return *gPanelMode == 0 ? static_cast<uint16_t>(PanelPad().pressed) : 0; }
uint16_t PanelRepeat(bool with_stick) {
  if (*gPanelMode != 0) return 0;
  const PadRecord& pad = PanelPad();
  return with_stick ? static_cast<uint16_t>(pad.repeat | pad.stick_repeat) : static_cast<uint16_t>(pad.repeat);
}

int16_t PanelEntryAt(int32_t row, int32_t column) { return (*gPanelGrid)[row][column]; }

// The cursor's sprite for the page, the row and the entry under it.
int32_t PanelCursorSprite(int32_t row, int32_t entry) {
  const int32_t page = *gPanelPage;
  if (page == kPanelCellPage) return entry == kPanelEntryNotOwned ? kPanelCursorCellNotOwned : kPanelCursorCell;
  if (page == kPanelRowPage) return kPanelCursorUpper;
  return row <= 1 ? kPanelCursorUpper : kPanelCursorLower;
}

// Shows the cursor on cell (row, column): on the cell page at the place frame
// k of the cell sprite keeps, elsewhere by the grid's layout.
void PanelCursorPlace(int32_t row, int32_t column) {
  const uint32_t item = PanelSlotTask(kPanelSlotCursor);
  const uint32_t sprite = PanelSpriteTaskOf(item);
  if (sprite == 0) return;
  PanelSlotShow(item, PanelCursorSprite(row, PanelEntryAt(row, column)), 1, 0);
  Vec4& position = rex::GuestPtr<SpriteElementWork>(sprite + kSpriteTaskWorkOffset)->position;
  if (*gPanelPage != kPanelCellPage) {
    const int32_t p5 = *gPanelPage == kPanelRowPage ? 1 : 0;
    position.x = qvr1::gf::Fma(static_cast<float>(column), *gPanelGridStep, (*gPanelGridX)[p5]);
    position.y = (*gPanelGridRowY)[kPanelGridRows * p5 + row];
    return;
  }
  const int32_t place = 3 * row + column;
  if (place >= static_cast<int32_t>(std::size(kPanelCellPlaces))) {
    rex::log::Get("frontend").error("the panel's cell page has no cell at row {}, column {}", row, column);
    return;
  }
  const int32_t k = kPanelCellPlaces[place];
  const uint32_t sheet = (*gPanelSheets)[0];
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(rex::GuestPtr<SpriteSheet>(sheet)->image_table +
                                                       kPanelCellSprite * static_cast<uint32_t>(sizeof(ShapeEntry)));
  if (k >= entry.frame_key_count) {
    rex::log::Get("frontend").error("the panel's cell sprite places no cell {}", k);
    return;
  }
  const ShapeFrameKey& key = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)[k];
  position.x = key.position.x;
  position.y = key.position.y;
}

// The changes of page and line: the line caption and the grid follow the new page and line.
void PanelPageRefresh() {
  MenuSoundPlay(kPanelSoundMove);
  const int32_t page = *gPanelPage;
  const int32_t category = PanelLineCategory(page, *gPanelHighlight);
  const uint32_t caption = PanelSlotTask(9);
  const int32_t first = widgets::kPanelPageCaptions[page].first_line_image;
  if (first == -1) {
    PanelSetState<&StubNoOp>(caption);
  } else if (caption != 0) {
    const SaveRecord* side = PanelSideRecord(*gPanelSide);
    const bool known = side != nullptr && category >= 0 && (side->fighter_mask & (1u << category)) != 0;
    rex::GuestPtr<PanelImageWork>(caption + kSpriteTaskWorkOffset)->image =
        known ? first + *gPanelHighlight : kPanelUnknownCaption;
    PanelSetState<&PanelItemStateDrawImage>(caption);
  }
  const uint32_t decoration = page >= kPanelCellPage ? rex::GuestAddressOfFunction<&StubNoOp>()
                                                     : rex::GuestAddressOfFunction<&PanelSpriteStateDrawA>();
  if (page == kPanelCellPage) {
    PanelWidgetGridFillCells();
    PanelSetState<&PanelItemStateDrawCells>(PanelSlotTask(14));
  } else {
    if (page == kPanelRowPage) {
      PanelWidgetGridFillRows();
    } else {
      PanelWidgetGridFillByCategory(category);
    }
    PanelSetState<&PanelItemStateDrawGrid>(PanelSlotTask(14));
  }
  for (int32_t slot : {10, 11, 12}) PanelSetUpdate(PanelSpriteTaskOf(PanelSlotTask(slot)), decoration);
}

void PanelPageChange(int32_t page) {
  *gPanelPage = page;
  const int32_t count = widgets::kPanelPageCaptions[page].line_count;
  *gPanelLineCount = count;
  if (*gPanelHighlight >= count) *gPanelHighlight = count < 1 ? 0 : count - 1;
  if (const uint32_t caption = PanelSlotTask(2); caption != 0) {
    rex::GuestPtr<PanelImageWork>(caption + kSpriteTaskWorkOffset)->image = page + kPanelPageCaptionBase;
  }
  const uint32_t stub = rex::GuestAddressOfFunction<&StubNoOp>();
  const uint32_t arrow = rex::GuestAddressOfFunction<&PanelSpriteStateDrawB>();
  PanelSetUpdate(PanelSpriteTaskOf(PanelSlotTask(3)), page > 0 ? arrow : stub);
  PanelSetUpdate(PanelSpriteTaskOf(PanelSlotTask(4)), page < kPanelRowPage ? arrow : stub);
  PanelPageRefresh();
}

// A side move of the page view: the page it goes to, or -1 for none.
int32_t PanelPageTarget(uint16_t side) {
  const int32_t page = *gPanelPage;
  if (side == PadBtnRight && page <= kPanelCellPage) {
    int32_t p = page + 1;
    while (PanelWidgetPageStatus(p) == 0 && p < kPanelCellPage) ++p;
    return p;
  }
  if (side == PadBtnLeft) {
    for (int32_t p = page - 1; p >= 0; --p) {
      if (PanelWidgetPageStatus(p) != 0 || p >= kPanelCellPage) return p;
    }
  }
  return -1;
}

// The last column of the row that holds an entry; -1 for an empty row.
int32_t PanelRowLast(int32_t row) {
  int32_t column = kPanelLastColumn;
  while (column >= 0 && PanelEntryAt(row, column) == kPanelEntryEnd) --column;
  return column;
}

// A cursor move: the cell it goes to, or false when it stays (no direction,
// or a move that would end on a row without entries).
bool PanelGridTarget(uint16_t repeat, int32_t& row, int32_t& column) {
  const uint16_t side = repeat & kPanelSideBits;
  const uint16_t vertical = repeat & kPanelUpDownBits;
  if (side == PadBtnRight) {
    column = column < kPanelLastColumn && PanelEntryAt(row, column + 1) != kPanelEntryEnd ? column + 1 : 0;
  } else if (side == PadBtnLeft) {
    column = column > 0 ? column - 1 : PanelRowLast(row);
  } else if (vertical == PadBtnUp) {
    if (row > 0) {
      --row;
    } else {
      row = kPanelLastRow;
      while (row >= 0 && PanelEntryAt(row, 0) == kPanelEntryEnd) --row;
    }
  } else if (vertical == PadBtnDown) {
    row = row < kPanelLastRow && PanelEntryAt(row + 1, 0) != kPanelEntryEnd ? row + 1 : 0;
  } else {
    return false;
  }
  if (row < 0 || column < 0 || PanelEntryAt(row, 0) == kPanelEntryEnd) return false;
  if (side != PadBtnRight && side != PadBtnLeft) {
    while (PanelEntryAt(row, column) == kPanelEntryEnd) --column;  // onto a shorter row: its last entry
  }
  return true;
}

// Y in the grid: the skill chooser reports the back-out, the page view takes the focus back.
void PanelGridBack(uint32_t task) {
  MenuSoundPlay(kPanelSoundBack);
  PanelWidgetItemSet();
  if (*gPanelKind == kPanelKindChooserStates) {
    *gPanelResult = kPanelBack;
    PanelSetState<&StubNoOp>(task);
    return;
  }
  PanelRgbSet(*gPanelColourB, 1.0f);
  PanelRgbSet(*gPanelColourA, widgets::kPanelDim);
  PanelSetState<&StubNoOp>(PanelSpriteTaskOf(PanelSlotTask(kPanelSlotCursor)));
  *gPanelChoice = kPanelBack;
  PanelSetState<&PanelWidgetStatePage>(task);
}

// X on an owned skill: its card's file is asked for.
void PanelCardRequest(uint32_t task, int32_t skill) {
  const uint32_t request = LoaderRequest(kPanelCardFileBase + skill, 0, 1);
  if (request == kLoaderNoRecord) {
    rex::log::Get("frontend").error("the panel's card of skill {} was refused by the loader", skill);
    *gPanelCardRequest = 0;
    return;
  }
  *gPanelCardRequest = request;
  PanelSetState<&PanelWidgetStateCardLoad>(task);
  PanelWidgetItemSet();
}

}  // namespace

void PanelWidgetFadeSet() {
  const uint32_t main = PanelSlotTask(0);
  if (main == 0) return;
  PanelMain().fade_step = widgets::kPanelFadeOutStep;
  PanelSetState<&PanelWidgetStateFade>(main);
}

void PanelWidgetStateFade(uint32_t task) {
  PanelMainWork& w = *rex::GuestPtr<PanelMainWork>(task + kSpriteTaskWorkOffset);
  const float step = w.fade_step;
  float level = w.fade_level + step;
  if (step > 0.0f && level >= 1.0f) {
    level = 1.0f;
    w.fade_step = 0.0f;
    PanelSetUpdate(task, w.next_state);
    if (*gPanelKind == kPanelKindChooserStates) PanelWidgetItemRefresh();
    rex::log::Get("frontend").info("panel: takes input");
  } else if (step < 0.0f && level <= 0.0f) {
    level = 0.0f;
    w.fade_step = 0.0f;
    PanelSetState<&StubNoOp>(task);
  }
  w.fade_level = level;
  gPanelColourA->w = level;
  gPanelColourB->w = level;
}

void PanelWidgetStatePage(uint32_t task) {
  const uint16_t pressed = PanelPressed();
  if ((pressed & kPanelButtonBack) != 0) {
    MenuSoundPlay(kPanelSoundBack);
    *gPanelResult = kPanelBack;
    PanelSetState<&StubNoOp>(task);
    return;
  }
  if ((pressed & kPanelButtonPick) != 0) {  // the focus moves to the grid
    PanelRgbSet(*gPanelColourB, widgets::kPanelDim);
    PanelRgbSet(*gPanelColourA, 1.0f);
    *gPanelGridColumn = 0;
    *gPanelGridRow = 0;
    *gPanelChoice = PanelEntryAt(0, 0);
    MenuSoundPlay(kPanelSoundGrid);
    PanelCursorPlace(0, 0);
    PanelSetState<&PanelSpriteStateDrawA>(PanelSpriteTaskOf(PanelSlotTask(kPanelSlotCursor)));
    PanelWidgetItemRefresh();
    PanelSetState<&PanelWidgetStateGrid>(task);
    return;
  }
  const uint16_t repeat = PanelRepeat(true);
  if (const int32_t page = PanelPageTarget(repeat & kPanelSideBits); page >= 0) {
    PanelPageChange(page);
    return;
  }
  const uint16_t vertical = repeat & kPanelUpDownBits;
  if (vertical == PadBtnUp && *gPanelHighlight >= 1) {
    *gPanelHighlight = *gPanelHighlight - 1;
    PanelPageRefresh();
  } else if (vertical == PadBtnDown && *gPanelHighlight < *gPanelLineCount - 1) {
    *gPanelHighlight = *gPanelHighlight + 1;
    PanelPageRefresh();
  }
}

void PanelWidgetStateGrid(uint32_t task) {
  if (*gPanelResult != kPanelNothing) return;  // the owner has not acted on the last result yet
  const uint16_t pressed = PanelPressed();
  const uint16_t repeat = PanelRepeat(*gPanelKind != kPanelKindChooserStates);
  if ((pressed & kPanelButtonBack) != 0) {
    PanelGridBack(task);
    return;
  }
  int32_t row = *gPanelGridRow, column = *gPanelGridColumn;
  const int32_t v = PanelEntryAt(row, column);
  if ((pressed & kPanelButtonPick) != 0 && v >= 0) {
    *gPanelResult = v;
    return;
  }
  if ((pressed & kPanelButtonCard) != 0 && v >= 0) {
    PanelCardRequest(task, v);
    return;
  }
  if (!PanelGridTarget(repeat, row, column)) return;
  *gPanelGridRow = row;
  *gPanelGridColumn = column;
  *gPanelChoice = PanelEntryAt(row, column);
  MenuSoundPlay(*gPanelPage == kPanelCellPage ? kPanelSoundCellMove : kPanelSoundMove);
  PanelCursorPlace(row, column);
}

REX_FUNC(PanelWidgetFadeSet);
REX_FUNC(PanelWidgetStateFade);
REX_FUNC(PanelWidgetStatePage);
REX_FUNC(PanelWidgetStateGrid);
