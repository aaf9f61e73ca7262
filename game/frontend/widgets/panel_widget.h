// The panel widget: the overlay with which the menu hub's sub-screens let the
// user pick a skill. Pages of skill categories, each a list of lines with
// markers and captions, and for the selected line a grid of skill icons (up to
// five rows of nine) or, on one page, seven fixed cells, with a cursor the pad
// moves; the skill under the cursor can be shown on the skill card. The widget
// leaves the entry under the cursor in gPanelChoice and the user's decision in
// gPanelResult; -1 in either means nothing new, and the caller writes -1 back
// into a word it has acted on.
//
// It is one static set of globals and 27 tasks: the main task, eleven sprite
// slots (an item task animating a sprite task) and four plain slots.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kPanelGridRows = 5;
inline constexpr int32_t kPanelGridSlots = 10;  // a row holds up to nine entries and ends at the first -1
inline constexpr int32_t kPanelItemCount = 16;  // [0] the main task, [1..15] the slots
inline constexpr int16_t kPanelEntryEnd = -1;
inline constexpr int16_t kPanelEntryNotOwned = -2;

// Answers in gPanelResult and gPanelChoice.
inline constexpr int32_t kPanelNothing = -1;
inline constexpr int32_t kPanelNotOwned = -2;
inline constexpr int32_t kPanelBack = -3;  // gPanelResult: backed out; gPanelChoice: the cursor left the grid

// The slots with a role of their own.
inline constexpr int32_t kPanelSlotCursor = 13;
inline constexpr int32_t kPanelSlotItem = 15;

REX_DECLARE_GLOBAL(rex::be<int16_t>[kPanelGridRows][kPanelGridSlots], gPanelGrid);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelGridRow);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelGridColumn);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelHighlight);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelLineCount);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelPage);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPanelBasePriority);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelMode);  // non-zero: the widget's states leave the pad alone
REX_DECLARE_GLOBAL(Vec4, gPanelColourA);           // the grid group's colour; alpha = the fade level
REX_DECLARE_GLOBAL(Vec4, gPanelColourB);           // the selector group's colour
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelItem15Base);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelSide);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelKind);
REX_DECLARE_GLOBAL(rex::be<uint32_t>[2], gPanelDataBlocks);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPanelCardData);
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kPanelItemCount], gPanelItems);
REX_DECLARE_GLOBAL(rex::be<uint32_t>[2], gPanelSheets);  // the sprite-set table of the panel's sprites
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPanelCardHandle);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPanelCardRequest);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelResult);  // [gPanelWidgetChoice] -1, a picked skill id, or -3
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPanelChoice);  // [gPanelWidgetCursorSkill] -1, a skill id, -2 or -3

// The grid's layout, writable data whose first values come with the game
// image: the x of column 0 for page group 0 (pages below 4) and 1, the y of
// rows 0 to 4 of group 0 and then of group 1, and the distance between columns.
REX_DECLARE_GLOBAL(rex::be<float>[2], gPanelGridX);
REX_DECLARE_GLOBAL(rex::be<float>[2 * kPanelGridRows], gPanelGridRowY);
REX_DECLARE_GLOBAL(rex::be<float>, gPanelGridStep);

// The main task's work area (task +48).
struct PanelMainWork {
  rex::be<int32_t> kind;         // +0 a copy of gPanelKind
  rex::be<uint32_t> word;        // +4
  rex::be<int32_t> frames_left;  // +8 until the card is torn down
  uint8_t unused_12[8];
  rex::be<uint32_t> next_state;  // +20 the state a fade-in ends in
  uint8_t unused_24[4];
  rex::be<float> fade_level;  // +28 0.0 (invisible) to 1.0
  rex::be<float> fade_step;   // +32 added every frame of a fade
};
REX_CHECK_OFFSET(PanelMainWork, frames_left, 8);
REX_CHECK_OFFSET(PanelMainWork, next_state, 20);
REX_CHECK_OFFSET(PanelMainWork, fade_level, 28);
REX_CHECK_SIZE(PanelMainWork, 36);

// Builds the 27 tasks, all idle (StubNoOp), over the two sprite sets and their
// data blocks at base priority P: main task P, item tasks P + 1 + i, sprite and
// plain slot tasks P + 17 + i. Both colours (1, 1, 1, 0), mode 0, both answers
// -1. A panel still there is not ended: its tasks run on beside the new
// panel's until PanelWidgetEnd ends both.
void PanelWidgetCreate(uint32_t sheet0, uint32_t data0, uint32_t sheet1, uint32_t data1, uint32_t base_priority);
// Ends every task of group 2 and class 0x200000, forgets them, and closes or
// releases the card's file.
void PanelWidgetEnd();
// Forgets the tasks and the card's file without touching either (the scene dispatcher has stopped both).
void PanelWidgetReset();
void PanelWidgetModeSet(int32_t mode);
// Stops the main task and hides the cursor's sprite.
void PanelWidgetIdle();
// Shows sprite gPanelItem15Base + 2 on item 15 once; an item still playing
// the refresh's first sprite (play mode -1) is hidden instead of switching.
void PanelWidgetItemSet();
// Restarts item 15 on sprite gPanelItem15Base, played once and then followed
// by base + 1 in a loop, and shows it.
void PanelWidgetItemRefresh();
// Fades the panel out; its input stops at once and the main task stops when it is invisible.
void PanelWidgetFadeSet();

// Opens a page for a side: kind (3: the skill chooser, straight into the grid
// with the cursor on; 1: the page view, item 15 on sprites 53 to 55), side 0
// or 1, page 0 to 5 (-1 keeps the page), line (-1 keeps it) and the entry to
// put the cursor on (-1: none). Fills the grid, gives every slot its sprite,
// fields and state, and starts the fade-in. A side or page outside its range
// is refused, logged.
void PanelWidgetDraw(int32_t kind, int32_t side, int32_t page, int32_t line, int32_t entry);
// -1 when the side knows a category of the page's lines, else 1 when it owns
// a skill of one of them, else 0.
int32_t PanelWidgetPageStatus(int32_t page);
// The grid fills: every slot -1, then the skills in ascending id, owned ones
// as their id and the others as -2. By category (pages 0 to 3): a skill's kind
// is its row, a full row of nine spilling into the next; the seven cells of
// page 4 take the skills of kind 3; the rows of page 5 the skills of kind 4,
// nine a row. A skill that finds no place (past row 4, a kind above 4, an
// eighth kind-3 skill) is left out, logged.
void PanelWidgetGridFillByCategory(int32_t bit);
void PanelWidgetGridFillCells();
void PanelWidgetGridFillRows();

// The panel's own sprite descriptor helper over gPanelSheets.
void PanelSpriteDescInit(uint32_t desc, int32_t set, int32_t image);

// A plain slot's work area when it draws one image of its data block (task +48).
struct PanelImageWork {
  uint8_t unused_0[4];
  rex::be<uint32_t> flags;       // +4 bit 0: centred on (x, y); flags & 6: the colour (kPanelImage...)
  rex::be<uint32_t> data;        // +8
  rex::be<uint32_t> data_param;  // +12
  rex::be<int32_t> image;        // +16 -1: none (image 0, transparent)
  uint8_t unused_20[12];
  rex::be<float> x;  // +32
  rex::be<float> y;  // +36
  rex::be<float> z;  // +40
  rex::be<float> w;  // +44
  Vec4 offset;       // +48 zero (where a sprite slot keeps its position)
};
REX_CHECK_OFFSET(PanelImageWork, image, 16);
REX_CHECK_OFFSET(PanelImageWork, x, 32);
REX_CHECK_OFFSET(PanelImageWork, offset, 48);
REX_CHECK_SIZE(PanelImageWork, 64);

inline constexpr uint32_t kPanelImageCentred = 1;
inline constexpr uint32_t kPanelImageColourA = 2;  // colour A instead of B
inline constexpr uint32_t kPanelImageWhite = 4;    // white, with the chosen colour's alpha

// The task states of the slots. An item task plays its sprite's two tracks
// (loop, play once and hold, or play once then switch to the queued sprite,
// the longer track deciding when the play ends) into its sprite task; a sprite
// task draws in colour A or B; plain slots draw one image, or the marker
// column of the page's lines with the selected line highlighted.
void PanelItemStateAnimate(uint32_t task);
void PanelSpriteStateDrawA(uint32_t task);
void PanelSpriteStateDrawB(uint32_t task);
void PanelItemStateDrawImage(uint32_t task);
void PanelItemStateDrawMarkers(uint32_t task);
// The entries of the grid: up to five rows of up to nine icons, or the seven
// cells of page 4. The skill chooser (kind 3) dims the skills the placement
// check refuses for sub-screen B's slot; kind 2 dims every skill but those the
// other side does not own, that carry the grid mark and that the side has not
// listed.
void PanelItemStateDrawGrid(uint32_t task);
void PanelItemStateDrawCells(uint32_t task);

// The main task's states: the fade (in to the state kept in its work, or out
// to rest), the page view (pages and lines), the grid (cursor, pick, back,
// card), the card's load, input and close.
void PanelWidgetStateFade(uint32_t task);
void PanelWidgetStatePage(uint32_t task);
void PanelWidgetStateGrid(uint32_t task);
void PanelWidgetStateCardLoad(uint32_t task);
void PanelWidgetStateCardInput(uint32_t task);
void PanelWidgetStateCardClose(uint32_t task);
