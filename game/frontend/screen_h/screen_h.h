// Screen H: the front-end list of 29 entries in three pages, five rows shown
// at a time, with a cursor marker, a picture and a detail frame for the entry
// under the cursor, a page header, page tabs, scroll arrows and a mark on the
// entries that are available but not looked at yet. The scene flow loads,
// starts, closes and resets it; choosing an entry queues scene 7 or 8, and
// leaving after a choice opens the save dialog (kind 4).
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_globals.h"

// The module's globals; a word is 0 while it holds nothing.
using ScreenHWords2 = rex::be<uint32_t>[2];
using ScreenHWords4 = rex::be<uint32_t>[4];
using ScreenHWords39 = rex::be<uint32_t>[39];
REX_DECLARE_GLOBAL(ScreenHWords4, gScreenHRequests);      // files 919, 920, 1328, 2572
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenHSheet);     // the sprite-set table: set 0, the relocated sheet
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenHTextures);  // file 920, current while an element draws
REX_DECLARE_GLOBAL(ScreenHWords2, gScreenHDialogData);    // files 1328 and 2572, handed to the dialog
REX_DECLARE_GLOBAL(ScreenHWords39, gScreenHElements);     // the element table (a pair's animation task)
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenHTop);        // the page row shown in the window's top slot
// 1 once an entry has been chosen; it keeps its value from one visit to the next.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenHChanged);
REX_DECLARE_GLOBAL(rex::be<float>, gScreenHClipTop);  // the band in which rows are shown
REX_DECLARE_GLOBAL(rex::be<float>, gScreenHClipBottom);

// The main task's work area from +48 on.
struct ScreenHWork {
  rex::be<int32_t> page;    // +48 0 to 2
  rex::be<int32_t> step;    // +52 the cursor step, the scroll direction or the pending page
  rex::be<int32_t> timer;   // +56
  rex::be<int32_t> cursor;  // +60 the row within the page
  rex::be<int32_t> rows;    // +64 the row count of the page
};
REX_CHECK_OFFSET(ScreenHWork, cursor, 12);
REX_CHECK_SIZE(ScreenHWork, 20);

// A row task's work area from +48 on: the SpriteAnimWork layout with the row, the image word and a counter.
struct ScreenHRowWork {
  rex::be<int32_t> row;         // +48 the page row; for the new-entry mark the row it marks
  rex::be<int32_t> next_image;  // +52 at the end of the frames: 2 or more switch to it, -2 or less hold
  rex::be<int32_t> counter;     // +56 frames left of a transition
  uint8_t unused_12[8];         //
  rex::be<uint32_t> entry;      // +68
  rex::be<float> length_a;      // +72
  rex::be<float> clock_a;       // +76
  rex::be<float> step_a;        // +80
  rex::be<float> length_b;      // +84
  rex::be<float> clock_b;       // +88
  rex::be<float> step_b;        // +92
  rex::be<uint32_t> target;     // +96 the draw task
};
REX_CHECK_OFFSET(ScreenHRowWork, entry, 20);
REX_CHECK_OFFSET(ScreenHRowWork, target, 48);

// The flow's entries. ScreenHRelease [ScreenHLoad] lets go of what the screen holds and asks for its four
// files (a refused request stays 0, logged); ScreenHClose ends every task of group 2 and class 0x80000 and lets
// go of the files; ScreenHReset only forgets them.
void ScreenHRelease();
uint32_t ScreenHStart();
void ScreenHClose();
void ScreenHReset();
// The module's sprite routines over gScreenHSheet.
void ScreenHSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenHSpriteAnimTask(uint32_t task);

// The main task's states.
void ScreenHOpenState(uint32_t task);
void ScreenHIntroState(uint32_t task);
void ScreenHArrowSetup(uint32_t task);
void ScreenHArrowWait(uint32_t task);
void ScreenHArrowWaitPad(uint32_t task);
void ScreenHListState(uint32_t task);
void ScreenHCursorMoveState(uint32_t task);
void ScreenHPageState(uint32_t task);

// The effect tasks.
void ScreenHDrawListTask(uint32_t task);
void ScreenHCoverTask(uint32_t task);
void ScreenHDialogWaitTask(uint32_t task);
void ScreenHDetailFadeOut(uint32_t task);
void ScreenHDetailFadeIn(uint32_t task);
void ScreenHPictureFadeIn(uint32_t task);
// The row tasks.
void ScreenHRowTask(uint32_t task);
void ScreenHRowUnfold(uint32_t task);
void ScreenHRowFold(uint32_t task);
void ScreenHRowSlide(uint32_t task);

// Shared by the screen's files.
ScreenHWork& ScreenHWorkOf(uint32_t task);
ScreenHRowWork& ScreenHRowWorkOf(uint32_t task);
// The image entry of image `image` of the sheet.
uint32_t ScreenHImageEntry(int32_t image);
// The draw task an element's animation task drives.
uint32_t ScreenHDrawOf(uint32_t anim);
// A draw task at `priority` showing `image` at the origin, running `update`.
uint32_t ScreenHDrawCreate(uint32_t update, uint32_t priority, int32_t image);
// An animation task at `priority` driving `draw` with the defaults of `image`.
uint32_t ScreenHAnimCreate(uint32_t update, uint32_t priority, uint32_t draw, int32_t image, int32_t mode,
                           int32_t pending_image);
// An animation task's defaults for `image`: its entry, both lengths, clocks 0.0 and steps 1.0.
void ScreenHAnimDefaults(uint32_t anim, int32_t image);
// The element's draw task shows `image` from its start; its animation task takes the image's defaults.
void ScreenHElementShow(uint32_t anim, int32_t image, int32_t mode, int32_t pending_image);
void ScreenHSetUpdate(uint32_t task, uint32_t update);
template <auto F>
void ScreenHGoTo(uint32_t task) {
  ScreenHSetUpdate(task, rex::GuestAddressOfFunction<F>());
}
uint32_t ScreenHNoOp();
// The page model: the page word of page g, whether row r is available or new, and the row count of a page word
// (0 when no bit below the page size is set).
uint32_t ScreenHPageWord(int32_t page);
bool ScreenHRowAvailable(int32_t page, int32_t row);
bool ScreenHRowNew(int32_t page, int32_t row);
int32_t ScreenHRowCount(uint32_t page_word, int32_t page);
// The row and the window that keep the cursor on an available row of a page of `rows` rows.
struct ScreenHCursorPlace {
  int32_t cursor;
  int32_t top;
};
ScreenHCursorPlace ScreenHPlaceCursor(uint32_t page_word, int32_t rows, int32_t cursor, int32_t top);
// The y of the first frame record of `image`, and its position vector's address.
float ScreenHImageY(int32_t image);
uint32_t ScreenHImagePosition(int32_t image);
// The picture and detail that follow the cursor.
void ScreenHPictureSpawn(int32_t value);
uint32_t ScreenHDetailSpawn(uint32_t task, int32_t frame);
void ScreenHDetailFadeOutStart();
// The buttons of the flow's player: pressed, repeat, stick pressed, stick repeat.
struct ScreenHPad {
  uint16_t pressed, repeat, stick_pressed, stick_repeat;
};
ScreenHPad ScreenHReadPad();
