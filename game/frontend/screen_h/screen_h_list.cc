// Screen H's list: the page model, the intro that uncovers and builds the
// page of the selected entry, the cursor marker and the scroll arrows, the
// page rebuild after a page change, and the picture and detail that follow
// the cursor.
#include <algorithm>
#include <bit>

#include "game/core/math/math_types.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// An element is shown by giving its draw task this update and hidden by giving it ScreenHNoOp.
// Hiding keeps the task and its work, so it can be shown again without being created anew.
uint32_t ScreenHDrawState() { return rex::GuestAddressOfFunction<&SpriteDescDrawTask>(); }

SpriteElementWork& ScreenHElementWorkOf(uint32_t draw) {
  return *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
}

// The reference leads into the loaded shape data, not to a copy, so a write changes the image for
// everything that draws it.
ShapePartKey& ScreenHImageFirstPart(int32_t image) {
  return *rex::GuestPtr<ShapePartKey>(rex::GuestPtr<ShapeEntry>(ScreenHImageEntry(image))->part_keys);
}

// A row element of the list: its draw task at the row point less its image's own position, its row task
// unfolding from the next frame.
uint32_t ScreenHRowCreate(int32_t image, int32_t row, uint32_t row_point) {
  const uint32_t draw = ScreenHDrawCreate(ScreenHDrawState(), screen_h::kDrawPriority, image);
  const uint32_t anim =
      ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHRowUnfold>(), screen_h::kAnimPriority, draw, image, 0, 0);
  if (anim == 0) return 0;
  // The row point starts as the first label image's own position. With the window at the top, row
  // 0's label therefore gets offset 0, and later rows get their distance from it.
  VecSubTo(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position), row_point,
           ScreenHImagePosition(image));
  ScreenHRowWork& w = ScreenHRowWorkOf(anim);
  w.row = row;
  w.next_image = 0;
  w.counter = screen_h::kSteps;
  return anim;
}

// Re-lays an existing row element for a page: its position, its unfold from the next frame.
void ScreenHRowRelay(uint32_t anim, int32_t image, uint32_t row_point) {
  // A slot stays 0 when its element could not be created, and such a row is passed over.
  if (anim == 0) return;
  const uint32_t draw = ScreenHDrawOf(anim);
  VecSubTo(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position), row_point,
           ScreenHImagePosition(image));
  ScreenHRowWorkOf(anim).counter = screen_h::kSteps;
  ScreenHGoTo<&ScreenHRowUnfold>(anim);
}

// The tint is written into the shape data, and label images are numbered by row alone, so the
// pages share them. It must be set again whenever the page changes. Alpha is left as it is.
void ScreenHLabelColour(int32_t page, int32_t row) {
  const float c = ScreenHRowAvailable(page, row) ? 1.0f : screen_h::kDim;
  Vec4& colour = ScreenHImageFirstPart(screen_h::kLabelImageBase + row).colour;
  colour.x = c;
  colour.y = c;
  colour.z = c;
}

// There is a single mark for the list. Callers go through the rows upwards, so with several new
// entries on a page the mark ends on the last of them.
void ScreenHMarkRow(int32_t row, float y) {
  const uint32_t mark = (*gScreenHElements)[screen_h::kMarkElement];
  if (mark == 0) return;
  ScreenHRowWorkOf(mark).row = row;
  ScreenHRowWorkOf(mark).counter = screen_h::kSteps;
  const uint32_t draw = ScreenHDrawOf(mark);
  // The mark's draw task is idle until a new row is found, so it has to be switched on here.
  ScreenHSetUpdate(draw, ScreenHDrawState());
  ScreenHElementWorkOf(draw).position.y = y;
}

// The page and row of entry V.
void ScreenHSplitEntry(int32_t entry, int32_t& page, int32_t& row) {
  // The bases must ascend. If page 1 began at entry 10 and page 2 at 20, entry 13 would be page 1,
  // row 3.
  page = entry < screen_h::kPageBase[1] ? 0 : entry < screen_h::kPageBase[2] ? 1 : 2;
  row = entry - screen_h::kPageBase[static_cast<size_t>(page)];
}

// The window that shows the cursor row of a page of `rows` rows.
int32_t ScreenHIntroTop(int32_t cursor, int32_t rows) {
  // With more than four rows from the cursor to the end, the cursor row becomes the top; otherwise
  // the last window is shown. For 10 rows, cursor 5 gives top 5, while cursor 6 gives 10 -
  // kWindowRows. A short page gives 0.
  if (cursor + 4 < rows) return cursor;
  return std::max(rows - screen_h::kWindowRows, 0);
}

// The detail task of frame `frame`: its data, position, depth and descriptor.
void ScreenHDetailPrepare(uint32_t task, int32_t frame) {
  *rex::GuestPtr<rex::be<uint16_t>>(task + 50) = static_cast<uint16_t>(screen_h::kSteps);
  *rex::GuestPtr<rex::be<int16_t>>(task + 48) = static_cast<int16_t>(frame);
  SpriteElementWork& work = ScreenHElementWorkOf(task);
  work.desc.package = *gScreenHTextures;
  work.desc.package_param = screen_h::kDataParam;
  VecSetZero(task + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  // The depth follows the zeroing of the whole position, which would otherwise wipe it.
  work.position.z = screen_h::kDetailDepth;
  ScreenHSpriteDescInit(task + kSpriteTaskWorkOffset, 0, screen_h::kDetailImage);
  // The frame is written after the descriptor is initialised, so that step cannot replace it. The
  // copy at offset 48 is what ScreenHDetailRefresh reads when it gives up a detail that is still
  // fading in.
  work.desc.clock_b = static_cast<float>(frame);
}

rex::log::Logger& ScreenHListLog() { return rex::log::Get("frontend"); }

}  // namespace

// Bit r of a page's word says that row r is available. A word of 0 means the page has nothing to
// show, which the callers use to leave out the second or third page.
uint32_t ScreenHPageWord(int32_t page) { return static_cast<uint32_t>(gSceneParams->words[page].Get()); }

bool ScreenHRowAvailable(int32_t page, int32_t row) {
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. For a word of binary 101, rows 0 and 2 are available.
  return row >= 0 && row < 32 && ((ScreenHPageWord(page) >> row) & 1u) != 0;
}

// A second group of words, kPages further on, has one bit per row that is set once the entry is no
// longer new. An unavailable row does not count as new, whatever its bit there.
bool ScreenHRowNew(int32_t page, int32_t row) {
  return ScreenHRowAvailable(page, row) &&
         ((static_cast<uint32_t>(gSceneParams->words[screen_h::kPages + page].Get()) >> row) & 1u) == 0;
}

// The count runs to the highest available row, so gaps below it are included. Binary 1011 gives 4
// rows, although row 2 is unavailable. Bits beyond the page's own length are ignored.
int32_t ScreenHRowCount(uint32_t page_word, int32_t page) {
  int32_t rows = screen_h::kPageRows[static_cast<size_t>(page)];
  while (rows > 0 && ((page_word >> (rows - 1)) & 1u) == 0) --rows;
  return rows;
}

// Fits a cursor and window from another page to this one. The row count must come from
// ScreenHRowCount for the same word, which makes the last row available. For binary 111, 3 rows,
// cursor 6 and top 4, the cursor drops to 2 and the top to 0.
ScreenHCursorPlace ScreenHPlaceCursor(uint32_t page_word, int32_t rows, int32_t cursor, int32_t top) {
  // An empty page leaves here, before the bit search below, which would return 32 for a zero word.
  if (rows == 0) return {0, 0};
  if (cursor >= rows) {
    // A cursor carried over from a longer page starts its search at the last row of this one.
    top -= cursor - (rows - 1);
    cursor = rows - 1;
  }
  // The search goes upwards on the screen past unavailable rows. The top moves along with the
  // cursor, so the marker keeps its place in the window where the limits below allow it.
  while (cursor >= 0 && ((page_word >> cursor) & 1u) == 0) {
    --cursor;
    --top;
  }
  if (cursor < 0) {
    // No available row at or below the cursor: it takes the first available row, at the window's top.
    cursor = std::countr_zero(page_word);
    top = cursor;
  }
  // The top is kept from going above row 0 or leaving blank space under the last row. A page of
  // four rows or fewer starts at 0.
  if (top < 0) {
    top = 0;
  } else if (rows <= top + screen_h::kWindowRows) {
    top = rows > 4 ? rows - screen_h::kWindowRows : 0;
  }
  return {cursor, top};
}

// Returns the guest address of the position in the image's first frame key, not its value, because
// the vector helpers take guest addresses.
uint32_t ScreenHImagePosition(int32_t image) {
  const uint32_t frames = rex::GuestPtr<ShapeEntry>(ScreenHImageEntry(image))->frame_keys;
  return frames + static_cast<uint32_t>(offsetof(ShapeFrameKey, position));
}

float ScreenHImageY(int32_t image) { return rex::GuestPtr<Vec4>(ScreenHImagePosition(image))->y; }

// The sign of the value carries a second meaning. An entry passed as its complement becomes the
// resident picture at once; a plain one is not recorded here. The complement works for entry 0
// too: ~0 is -1, whereas -0 could not be told from 0. For -6 the picture is 5.
void ScreenHPictureSpawn(int32_t value) {
  const int32_t picture = value >= 0 ? value : ~value;
  const uint32_t task = ScreenHDrawCreate(rex::GuestAddressOfFunction<&ScreenHPictureFadeIn>(), screen_h::kDrawPriority,
                                          screen_h::kPictureImageBase + picture);
  if (task == 0) return;
  *rex::GuestPtr<rex::be<int16_t>>(task + 48) = static_cast<int16_t>(value);
  *rex::GuestPtr<rex::be<uint16_t>>(task + 50) = static_cast<uint16_t>(screen_h::kSteps);
  if (value < 0) (*gScreenHElements)[screen_h::kPictureElement] = task;
}

// A zero handle creates a new task, while an existing one is prepared again, which restarts its
// count with the new frame. The result may still be 0 if creation failed.
uint32_t ScreenHDetailSpawn(uint32_t task, int32_t frame) {
  if (task == 0) {
    task = ScreenHDrawCreate(rex::GuestAddressOfFunction<&ScreenHDetailFadeIn>(), screen_h::kDrawPriority,
                             screen_h::kDetailImage);
  }
  if (task != 0) ScreenHDetailPrepare(task, frame);
  return task;
}

void ScreenHDetailFadeOutStart() {
  const uint32_t detail = (*gScreenHElements)[screen_h::kDetailElement];
  const uint32_t draw = ScreenHDrawOf(detail);
  // A hidden detail must be left alone, since the fade update would replace its idle one and bring
  // it back. A fade already under way just starts its count again.
  if (draw == 0 || rex::GuestPtr<TaskRecord>(draw)->update == ScreenHNoOp()) return;
  *rex::GuestPtr<rex::be<uint16_t>>(draw + 50) = static_cast<uint16_t>(screen_h::kSteps);
  ScreenHGoTo<&ScreenHDetailFadeOut>(draw);
  // The animation task goes idle while the draw task alone carries out the fade.
  ScreenHSetUpdate(detail, ScreenHNoOp());
}

// Counts down while the screen is still covered, starts the uncover and the music on the way, and
// builds the whole page in the single frame where the timer reaches 0. The timer must begin above
// 0, since the test is for equality.
void ScreenHIntroState(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  // The timer drops by one per call, so this equality holds for one frame and the music starts
  // once.
  if (work.timer == screen_h::kUncoverAt) {
    ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
    SoundCalls().StreamSetVolume(screen_h::kMusicChannel, gGameState->settings.volumes[0].Get());
    SoundCalls().StreamPlay(screen_h::kMusicChannel, screen_h::kMusicStream, 0);
  }
  work.timer = work.timer - 1;
  if (work.timer != 0) return;

  int32_t entry = gGameState->save_index;
  // The index is used below for table lookups, so a value out of range is replaced first. Only the
  // local copy changes; save_index keeps its value.
  if (entry < 0 || entry >= screen_h::kEntries) {
    ScreenHListLog().error("screen H: the selected entry {} is none of the 29; entry 0 is shown", entry);
    entry = 0;
  }
  // The complement makes this first picture the resident one straight away.
  ScreenHPictureSpawn(~entry);
  int32_t page = 0;
  int32_t cursor = 0;
  ScreenHSplitEntry(entry, page, cursor);
  const int32_t rows = ScreenHRowCount(ScreenHPageWord(page), page);
  work.page = page;
  work.cursor = cursor;
  work.rows = rows;

  // Each page has three header images in a row. This one plays once and then gives way to the
  // next, the loop; ScreenHPageChange uses the third.
  const int32_t header = screen_h::kHeaderImageBase + 3 * page;
  (*gScreenHElements)[screen_h::kHeaderElement] =
      ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority,
                        ScreenHDrawCreate(ScreenHDrawState(), screen_h::kDrawPriority, header), header,
                        screen_h::kModeOnceThenSwitch, header + 1);
  // The tabs are created only when there is a second page to switch to.
  if (ScreenHPageWord(1) != 0) {
    for (int32_t tab = 0; tab < 2; ++tab) {
      const int32_t image = screen_h::kTabImages[static_cast<size_t>(2 * tab)];
      (*gScreenHElements)[screen_h::kTabElementA + tab] =
          ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority,
                            ScreenHDrawCreate(ScreenHDrawState(), screen_h::kDrawPriority, image), image,
                            screen_h::kModeOnceThenSwitch, image + 1);
    }
  }

  // The mark starts hidden, and ScreenHMarkRow shows it if the page has a new entry. Its
  // horizontal place is set once from the name column, so later only its height changes.
  const uint32_t mark_draw = ScreenHDrawCreate(ScreenHNoOp(), screen_h::kDrawPriority, screen_h::kMarkImage);
  if (mark_draw != 0) {
    ScreenHElementWorkOf(mark_draw).position.x =
        rex::GuestPtr<Vec4>(ScreenHImagePosition(screen_h::kNameImageBase))->x + screen_h::kMarkOffsetX;
  }
  const uint32_t mark = ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHRowTask>(), screen_h::kAnimPriority,
                                          mark_draw, screen_h::kMarkImage, 0, 0);
  (*gScreenHElements)[screen_h::kMarkElement] = mark;
  if (mark != 0) {
    ScreenHRowWorkOf(mark).row = 0;
    ScreenHRowWorkOf(mark).next_image = screen_h::kMarkLoopImage;
    ScreenHRowWorkOf(mark).counter = screen_h::kSteps;
  }

  const int32_t frame = screen_h::kDetailFrames[static_cast<size_t>(entry)];
  const uint32_t detail_draw = ScreenHDrawCreate(ScreenHDrawState(), screen_h::kDrawPriority, screen_h::kDetailImage);
  const uint32_t detail =
      ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority, detail_draw,
                        screen_h::kDetailImage, screen_h::kModeLoop, 0);
  (*gScreenHElements)[screen_h::kDetailElement] = detail;
  if (detail != 0) {
    SpriteDesc& desc = ScreenHElementWorkOf(detail_draw).desc;
    // As there is one frame per detail, the clocks are set to that frame in both the descriptor
    // and the animation work, and the zero steps hold them there.
    desc.clock_a = static_cast<float>(frame);
    desc.clock_b = static_cast<float>(frame);
    ScreenHRowWork& w = ScreenHRowWorkOf(detail);
    w.clock_a = static_cast<float>(frame);
    w.clock_b = static_cast<float>(frame);
    w.step_a = 0.0f;
    w.step_b = 0.0f;
    // The elements exist even when this entry has no detail, because later cursor moves hand a
    // detail to them. Until then both are idle, so the negative frame is not drawn.
    if (frame < 0) {
      ScreenHSetUpdate(detail, ScreenHNoOp());
      ScreenHSetUpdate(detail_draw, ScreenHNoOp());
    }
  }

  const int32_t top = ScreenHIntroTop(cursor, rows);
  *gScreenHTop = top;
  // The vector helpers work on guest addresses, so the running row point has to live on the guest
  // stack.
  rex::GuestLocal<Vec4> row_point;
  VecCopy(row_point.address(), ScreenHImagePosition(screen_h::kLabelImageBase));
  *gScreenHClipTop = row_point->y;
  *gScreenHClipBottom = row_point->y + screen_h::kClipHeight;
  // The clip bounds were taken before this shift, so they stay with the window while the rows
  // move. With top 2, everything starts two row units higher and the first two rows begin above
  // the clip top.
  row_point->y = row_point->y - static_cast<float>(screen_h::kRowUnits * top);
  const int32_t base = screen_h::kPageBase[static_cast<size_t>(page)];
  // All kRows rows are created, even those past the end of this page, so that a page change can
  // lay out the same elements again.
  for (int32_t r = 0; r < screen_h::kRows; ++r) {
    const int32_t label_image = screen_h::kLabelImageBase + r;
    ScreenHLabelColour(page, r);
    const uint32_t label = ScreenHRowCreate(label_image, r, row_point.address());
    // Labels are hidden only past the last row. A gap inside the list keeps its dimmed label but
    // loses its name, as the availability test below decides. Labels take the even slots and names
    // the odd ones.
    if (r >= rows) ScreenHSetUpdate(ScreenHDrawOf(label), ScreenHNoOp());
    (*gScreenHElements)[screen_h::kFirstRowElement + 2 * r] = label;
    const uint32_t name = ScreenHRowCreate(screen_h::kNameImageBase + base + r, r, row_point.address());
    if (!ScreenHRowAvailable(page, r)) ScreenHSetUpdate(ScreenHDrawOf(name), ScreenHNoOp());
    // The mark needs this row's height, so it is placed before the row point moves on.
    if (ScreenHRowNew(page, r)) ScreenHMarkRow(r, row_point->y);
    row_point->y = row_point->y + screen_h::kRowPitch;
    (*gScreenHElements)[screen_h::kFirstRowElement + 2 * r + 1] = name;
  }
  work.timer = screen_h::kSteps;
  ScreenHGoTo<&ScreenHArrowSetup>(task);
}

// Waits out the rows' unfolding, then creates the marker and the arrows. The next wait lasts as
// long as the marker's entrance.
void ScreenHArrowSetup(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  work.timer = work.timer - 1;
  if (work.timer != 0) return;
  const uint32_t cursor_draw = ScreenHDrawCreate(ScreenHDrawState(), screen_h::kDrawPriority, screen_h::kCursorImage);
  if (cursor_draw != 0) {
    // The marker's height counts from the top of the window, not of the page: cursor 6 with top 4
    // lies two row units down.
    ScreenHElementWorkOf(cursor_draw).position.y =
        static_cast<float>(screen_h::kRowUnits * (work.cursor - *gScreenHTop));
  }
  (*gScreenHElements)[screen_h::kCursorElement] =
      ScreenHAnimCreate(rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority, cursor_draw,
                        screen_h::kCursorImage, screen_h::kModeOnceThenSwitch, screen_h::kCursorLoopImage);
  work.timer = 0;
  if (cursor_draw != 0) {
    const SpriteDesc& desc = ScreenHElementWorkOf(cursor_draw).desc;
    // Taking the longer of the two tracks lets the entrance finish. Without a draw task the wait
    // is 0 and is raised to one frame below, since a timer that starts at 0 would count past it.
    work.timer = static_cast<int32_t>(std::max(desc.length_a.Get(), desc.length_b.Get()));
  }
  // The down arrow's slot must directly follow the up arrow's, because the loop index is added to
  // the first. Both start hidden until the wait ends.
  for (int32_t arrow = 0; arrow < 2; ++arrow) {
    const int32_t image = arrow == 0 ? screen_h::kUpArrowImage : screen_h::kDownArrowImage;
    (*gScreenHElements)[screen_h::kUpArrowElement + arrow] = ScreenHAnimCreate(
        rex::GuestAddressOfFunction<&ScreenHSpriteAnimTask>(), screen_h::kAnimPriority,
        ScreenHDrawCreate(ScreenHNoOp(), screen_h::kDrawPriority, image), image, screen_h::kModeLoop, 0);
  }
  // A marker that is no frame long leaves the wait after one frame.
  if (work.timer < 1) work.timer = 1;
  ScreenHGoTo<&ScreenHArrowWait>(task);
}

// Shows the arrows that apply and opens the list to the keys. It hides nothing, so it relies on
// arriving with both arrows hidden, as they are after the intro and after a page change.
void ScreenHArrowWait(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  work.timer = work.timer - 1;
  if (work.timer != 0) return;
  if (*gScreenHTop > 0)
    ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kUpArrowElement]), ScreenHDrawState());
  // On a page shorter than the window the right side is negative, so the arrow stays hidden.
  if (*gScreenHTop < work.rows - screen_h::kWindowRows) {
    ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kDownArrowElement]), ScreenHDrawState());
  }
  ScreenHListLog().info("screen H: the list of page {} takes the player's keys", int32_t{work.page});
  ScreenHGoTo<&ScreenHListState>(task);
}

// The wait after a scroll. Unlike ScreenHArrowWait it sets both arrows either way, because one
// that was visible may no longer apply once the window has moved.
void ScreenHArrowWaitPad(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  // A fresh press cuts the wait short, except on its first frame, where the press that caused the
  // scroll may still be seen.
  if ((ScreenHReadPad().pressed & (screen_h::kPadUp | screen_h::kPadDown)) != 0 && work.timer != screen_h::kSteps) {
    work.timer = 1;
  }
  work.timer = work.timer - 1;
  if (work.timer != 0) return;
  const int32_t top = *gScreenHTop;
  ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kUpArrowElement]),
                   top > 0 ? ScreenHDrawState() : ScreenHNoOp());
  ScreenHSetUpdate(ScreenHDrawOf((*gScreenHElements)[screen_h::kDownArrowElement]),
                   top < work.rows - screen_h::kWindowRows ? ScreenHDrawState() : ScreenHNoOp());
  // The list state is entered before its keys are read, so that any state chosen in the call below
  // stands.
  ScreenHGoTo<&ScreenHListState>(task);
  ScreenHListState(task);
}

// Runs once the old page has folded away. It fits the cursor to the new page and lays out the
// existing row elements again instead of creating new ones, then leaves the arrows to
// ScreenHArrowWait.
void ScreenHPageState(uint32_t task) {
  ScreenHWork& work = ScreenHWorkOf(task);
  work.timer = work.timer - 1;
  if (work.timer != 0) return;
  const int32_t page = work.page;
  const uint32_t word = ScreenHPageWord(page);
  const int32_t rows = ScreenHRowCount(word, page);
  work.rows = rows;
  // The cursor and top still come from the old page here, so they may lie past this page's end or
  // on an unavailable row.
  const ScreenHCursorPlace place = ScreenHPlaceCursor(word, rows, work.cursor, *gScreenHTop);
  work.cursor = place.cursor;
  *gScreenHTop = place.top;

  const uint32_t mark = (*gScreenHElements)[screen_h::kMarkElement];
  // The mark is switched off first and comes back only if the loop finds a new entry, so it cannot
  // linger from the old page.
  ScreenHSetUpdate(mark, ScreenHNoOp());
  ScreenHSetUpdate(ScreenHDrawOf(mark), ScreenHNoOp());
  rex::GuestLocal<Vec4> row_point;
  VecCopy(row_point.address(), ScreenHImagePosition(screen_h::kLabelImageBase));
  row_point->y = row_point->y - static_cast<float>(screen_h::kRowUnits * place.top);
  const int32_t base = screen_h::kPageBase[static_cast<size_t>(page)];
  for (int32_t r = 0; r < screen_h::kRows; ++r) {
    const uint32_t label = (*gScreenHElements)[screen_h::kFirstRowElement + 2 * r];
    const int32_t label_image = screen_h::kLabelImageBase + r;
    ScreenHRowRelay(label, label_image, row_point.address());
    ScreenHLabelColour(page, r);
    ScreenHSetUpdate(ScreenHDrawOf(label), r < rows ? ScreenHDrawState() : ScreenHNoOp());

    const uint32_t name = (*gScreenHElements)[screen_h::kFirstRowElement + 2 * r + 1];
    const int32_t name_image = screen_h::kNameImageBase + base + r;
    // Name images differ from page to page, so the animation and descriptor are set up for the new
    // image before the row is placed. Labels keep their image and need only the new position and
    // tint.
    if (name != 0) {
      ScreenHAnimDefaults(name, name_image);
      ScreenHSpriteDescInit(ScreenHDrawOf(name) + kSpriteTaskWorkOffset, 0, name_image);
      ScreenHRowRelay(name, name_image, row_point.address());
    }
    if (ScreenHRowAvailable(page, r)) {
      // The name may have been hidden on the old page, so both branches set its draw state
      // outright.
      ScreenHSetUpdate(ScreenHDrawOf(name), ScreenHDrawState());
      if (ScreenHRowNew(page, r) && mark != 0) {
        // The page change gave the mark its exit image, so its entrance and following loop are set
        // up again, and its task is woken from the idle state set above.
        ScreenHRowWorkOf(mark).next_image = screen_h::kMarkLoopImage;
        ScreenHAnimDefaults(mark, screen_h::kMarkImage);
        ScreenHSpriteDescInit(ScreenHDrawOf(mark) + kSpriteTaskWorkOffset, 0, screen_h::kMarkImage);
        ScreenHGoTo<&ScreenHRowTask>(mark);
        ScreenHMarkRow(r, row_point->y);
      }
    } else {
      ScreenHSetUpdate(ScreenHDrawOf(name), ScreenHNoOp());
    }
    row_point->y = row_point->y + screen_h::kRowPitch;
  }
  ScreenHElementShow((*gScreenHElements)[screen_h::kOpeningElement4], screen_h::kOpeningReplayImage,
                     screen_h::kModeOnceThenSwitch, screen_h::kOpeningLoopImage);
  // The new page's header entrance replaces the old page's exit image and then passes to its loop.
  const int32_t header = screen_h::kHeaderImageBase + 3 * page;
  ScreenHElementShow((*gScreenHElements)[screen_h::kHeaderElement], header, screen_h::kModeOnceThenSwitch, header + 1);
  const uint32_t cursor = (*gScreenHElements)[screen_h::kCursorElement];
  ScreenHElementShow(cursor, screen_h::kCursorImage, screen_h::kModeOnceThenSwitch, screen_h::kCursorLoopImage);
  if (cursor != 0) {
    ScreenHElementWorkOf(ScreenHDrawOf(cursor)).position.y =
        static_cast<float>(screen_h::kRowUnits * (place.cursor - place.top));
  }
  const int32_t entry = base + place.cursor;
  ScreenHPictureSpawn(entry);
  const int32_t frame = screen_h::kDetailFrames[static_cast<size_t>(entry)];
  // A detail is created only for an available row whose entry has a frame. The old one fades out
  // below in either case.
  if (frame >= 0 && ScreenHRowAvailable(page, place.cursor)) ScreenHDetailSpawn(0, frame);
  ScreenHDetailFadeOutStart();
  work.timer = screen_h::kSteps;
  ScreenHGoTo<&ScreenHArrowWait>(task);
}

REX_FUNC(ScreenHIntroState);
REX_FUNC(ScreenHArrowSetup);
REX_FUNC(ScreenHArrowWait);
REX_FUNC(ScreenHArrowWaitPad);
REX_FUNC(ScreenHPageState);
