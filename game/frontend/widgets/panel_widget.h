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

// Builds the 27 tasks, all idle (StubNoOp), over the two sprite sets and their
// data blocks at base priority P: main task P, item tasks P + 1 + i, sprite and
// plain slot tasks P + 17 + i. Both colours (1, 1, 1, 0), mode 0, both answers
// -1. A panel still there is ended first.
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
};
REX_CHECK_OFFSET(PanelImageWork, image, 16);
REX_CHECK_OFFSET(PanelImageWork, x, 32);
REX_CHECK_SIZE(PanelImageWork, 44);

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
