// The grid: the movement table, the cursors and the cell tasks' animation.
#include <cmath>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The kind of move decides how the cursor travels: a jump places it at once, an adjacent move
// slides it. FrontMenuCellStep returns 0 for no move.
constexpr uint8_t kGridJump = 1;
constexpr uint8_t kGridAdjacent = 2;
constexpr uint8_t kGridFromAbove = 24;  // the random cell's prevPosition after Up from position 4
constexpr int32_t kCursorSound = 2;

struct GridMove {
  uint8_t position, result;
};
// Per position: Right, Left, Up, Down. Rows 0..8, 9..16 and 17..20 wrap; columns wrap from the
// bottom row to the top; every move into or out of the random cell (21) is a jump.
constexpr GridMove kGridMoves[front_menu::kPositions][4] = {
    {{1, 2}, {8, 1}, {9, 1}, {9, 2}},    {{2, 2}, {0, 2}, {10, 1}, {10, 2}},  {{3, 2}, {1, 2}, {17, 1}, {11, 2}},
    {{4, 2}, {2, 2}, {18, 1}, {12, 2}},  {{5, 2}, {3, 2}, {21, 1}, {21, 1}},  {{6, 2}, {4, 2}, {19, 1}, {13, 2}},
    {{7, 2}, {5, 2}, {20, 1}, {14, 2}},  {{8, 2}, {6, 2}, {15, 1}, {15, 2}},  {{0, 1}, {7, 2}, {16, 1}, {16, 2}},
    {{10, 2}, {16, 1}, {0, 2}, {0, 1}},  {{11, 2}, {9, 2}, {1, 2}, {1, 1}},   {{12, 2}, {10, 2}, {2, 2}, {17, 2}},
    {{21, 1}, {11, 2}, {3, 2}, {18, 2}}, {{14, 2}, {21, 1}, {5, 2}, {19, 2}}, {{15, 2}, {13, 2}, {6, 2}, {20, 2}},
    {{16, 2}, {14, 2}, {7, 2}, {7, 1}},  {{9, 1}, {15, 2}, {8, 2}, {8, 1}},   {{18, 2}, {20, 1}, {11, 2}, {2, 1}},
    {{21, 1}, {17, 2}, {12, 2}, {3, 1}}, {{20, 2}, {21, 1}, {13, 2}, {5, 1}}, {{17, 1}, {19, 2}, {14, 2}, {6, 1}},
    {{13, 1}, {12, 1}, {4, 1}, {4, 1}},
};
// Must keep the column order of kGridMoves, since one index serves both. It also sets priority:
// with Right and Up both held, Right wins.
constexpr uint16_t kGridDirections[4] = {PadBtnRight, PadBtnLeft, PadBtnUp, PadBtnDown};
// Directions below this index are the horizontal ones, Right and Left.
constexpr int32_t kGridUp = 2;

int32_t CellElement(uint32_t position) { return front_menu::kFirstCellElement + static_cast<int32_t>(position); }

// The sprite call writes its result through a guest address, so the rectangle lives on the guest
// stack and is copied out.
Vec4 FramePos(int32_t element, int32_t frame) {
  rex::GuestLocal<Vec4> rect;
  SpriteGetFramePos(rect.address(), element, frame);
  return *rect;
}

// With both slots on the same item this cursor is put in front of the other.
void SameItemDepthStep(int32_t element) {
  if (gFrontMenu->current_item[0] != gFrontMenu->current_item[1]) return;
  SpriteSetDepth(element, FramePos(element, 0).z - 1.0f);
}

// A task other than the second side's gives 0.
int32_t SideTaskIndex(uint32_t task) { return gFrontMenu->side_task[1] == task ? 1 : 0; }

void RestColour(int32_t element) {
  SpriteSetRgba(element, front_menu::kRestShade, front_menu::kRestShade, front_menu::kRestShade, 1.0f);
}

}  // namespace

// Takes the first held direction and looks the move up. Right from position 8 gives 0 with a jump,
// the wrap of the top row. With no direction held or a position outside the table it returns 0 and
// changes neither position.
int32_t FrontMenuCellStep(uint8_t& position, uint8_t& prev_position, uint16_t repeat) {
  int32_t direction = 0;
  while (direction < 4 && (repeat & kGridDirections[direction]) == 0) ++direction;
  if (direction == 4 || position >= front_menu::kPositions) return 0;
  // The overwrite on the next line would lose where the cursor came from, which the random cell's
  // exits depend on.
  const uint8_t old_prev = prev_position;
  prev_position = position;
  GridMove move = kGridMoves[position][direction];
  if (position == front_menu::kRandomPosition && direction < kGridUp) {
    // The table sends Right and Left from the random cell to 13 and 12 in the middle row. A cursor
    // that came from the bottom row, or wrapped up from position 4, goes to 19 or 18 instead.
    const bool from_below = old_prev == 18 || old_prev == 19 || old_prev == kGridFromAbove;
    if (from_below) move.position = direction == 0 ? 19 : 18;
  }
  // Both Up and Down lead from 4 to the random cell, so a previous position of 4 could not tell
  // them apart. The value 24 lies outside the grid and marks Up: a following Right then reaches
  // 19, while after Down it reaches 13.
  if (position == 4 && direction == kGridUp) prev_position = kGridFromAbove;
  position = move.position;
  return move.result;
}

void FrontMenuCursorMove(uint32_t task, uint16_t repeat) {
  FrontMenuBlock& menu = *gFrontMenu;
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t s = work.slot & 1;
  const uint8_t prev = work.position;
  const int32_t result = FrontMenuCellStep(work.position, work.prev_position, repeat);
  if (result == 0) return;
  MenuSoundPlay(kCursorSound);
  const uint8_t now = work.position;
  uint8_t item = front_menu::kPosToItem[now];
  if (now == front_menu::kFormPosition) {
    const uint8_t saved = (*gFrontMenuSavedSelection)[s];
    // One cell stands for three items. The form confirmed last is shown again if it was 2 or 24;
    // anything else shows item 1.
    item = saved == 2 || saved == 24 ? saved : 1;
  }
  // Set before the cursor is placed or slid, because both compare the two sides' items to decide
  // the cursor's depth.
  menu.current_item[s] = item;
  FrontFxSpawn(work.side, item);
  if (result == kGridJump) FrontMenuCursorPlace(task, 1);
  if (result == kGridAdjacent) FrontMenuCursorSlideStart(task, prev, s);
  FrontMenuCellState(now, rex::GuestAddressOfFunction<&FrontMenuCellHighlight>());
  // Runs after the position has changed, so this side no longer counts as standing on the old
  // cell; the other side may still keep it lit.
  FrontMenuCellMark(prev, 0);
}

// Puts the cursor on its cell at once. Despite its name, direction picks the look: 0 gives the
// still cursor shown after a confirmation, nonzero the animated one.
void FrontMenuCursorPlace(uint32_t task, int32_t direction) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const uint8_t arrangement = gFrontMenu->arrangement;
  // The second image set is used in arrangement 3, and in arrangements 1 and 2 when a side's slot
  // is not the number of its pad.
  const bool alternative = arrangement == 3 || (arrangement != 0 && work.slot != work.pad_index);
  // The second side's images lie two further on: its animated alternative cursor on the random
  // cell is 88 + 2 = 90.
  const int32_t offset = 2 * SideTaskIndex(task);
  const bool random = work.position == front_menu::kRandomPosition;
  int32_t image = 0;
  if (direction == 0) image = random ? (alternative ? 89 : 85) : (alternative ? 7 : 3);
  if (direction != 0) image = random ? (alternative ? 88 : 84) : (alternative ? 6 : 2);
  const auto element = static_cast<int32_t>(work.cursor_element.Get());
  SpriteCreate(element, image + offset, direction == 0 ? -1 : 1, 0);
  const Vec4 cell = FramePos(CellElement(work.position), 0);
  SpriteSetValueA(element, cell.x, cell.y);
  SameItemDepthStep(element);
}

// Expects work.position to hold the target already, which is why the starting cell comes in as a
// parameter.
void FrontMenuCursorSlideStart(uint32_t task, int32_t from, int32_t slot) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  work.slide_t = 0.0f;
  constexpr int32_t kSlideImages[4][2] = {{2, 4}, {2, 8}, {6, 4}, {6, 8}};
  const auto element = static_cast<int32_t>(work.cursor_element.Get());
  // Arrangements 0 and 1 share one pair of images, 2 and 3 the other. The mask keeps the row
  // inside the table.
  SpriteCreate(element, kSlideImages[gFrontMenu->arrangement & 3][slot == 0 ? 0 : 1], 1, 0);
  const Vec4 start = FramePos(CellElement(static_cast<uint32_t>(from)), 0);
  work.slide_from[0] = start.x;
  work.slide_from[1] = start.y;
  SpriteSetValueA(element, start.x, start.y);
  const Vec4 end = FramePos(CellElement(work.position), 0);
  work.slide_to[0] = end.x;
  work.slide_to[1] = end.y;
  SameItemDepthStep(element);
  // The slide takes over the side's task, so the state that reads the pad does not run again until
  // the slide installs return_state.
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuCursorSlide>());
}

// Moves the cursor in a straight line from slide_from to slide_to. With a step of 0.25 the fourth
// call reaches 1.0, which is not yet past the limit; the fifth is clamped and ends the slide.
void FrontMenuCursorSlide(uint32_t task) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  work.slide_t = work.slide_t + work.slide_step;
  if (work.slide_t > 1.0f) {
    // Clamped before drawing, so the last call lands on the target cell rather than beyond it.
    work.slide_t = 1.0f;
    FrontMenuInstall(task, work.return_state);
  }
  const float t = work.slide_t;
  const float x = work.slide_from[0] + (work.slide_to[0] - work.slide_from[0]) * t;
  const float y = work.slide_from[1] + (work.slide_to[1] - work.slide_from[1]) * t;
  SpriteSetValueA(static_cast<int32_t>(work.cursor_element.Get()), x, y);
}

void FrontMenuCellState(int32_t position, uint32_t state) {
  const uint32_t cell = gFrontMenu->cell_task[position];
  if (cell != 0) FrontMenuInstall(cell, state);
}

// Switching off is conditional: the cell stays highlighted while an active side's cursor is on it,
// so one side leaving does not darken a cell the other still holds.
void FrontMenuCellMark(int32_t position, int32_t on) {
  if (on != 0) {
    FrontMenuCellState(position, rex::GuestAddressOfFunction<&FrontMenuCellHighlight>());
    return;
  }
  for (const rex::be<uint32_t>& side_task : gFrontMenu->side_task) {
    if (side_task == 0) continue;
    const FrontMenuSideWork& work = FrontMenuSideWorkOf(side_task);
    if (work.side != kFrontMenuSideInactive && work.position == position) return;
  }
  FrontMenuCellState(position, rex::GuestAddressOfFunction<&FrontMenuCellRelease>());
}

// Sets scale, depth and colour to their exact resting values, whatever the wobble left, and goes
// idle.
void FrontMenuCellRest(uint32_t task) {
  const FrontMenuCellWork& cell = FrontMenuCellWorkOf(task);
  const int32_t element = CellElement(cell.position);
  SpriteSetScale(element, 1.0f, 1.0f);
  SpriteSetDepth(element, cell.rest_depth);
  RestColour(element);
  FrontMenuInstall(task, kTaskIdle);
}

// Installs no follow-up state, so it stays in place until another is installed. The wobble values
// set here are the starting point FrontMenuCellRelease counts on.
void FrontMenuCellHighlight(uint32_t task) {
  FrontMenuCellWork& cell = FrontMenuCellWorkOf(task);
  cell.frames = 0u;
  cell.wobble_x = 0.0f;
  cell.wobble_rate = front_menu::kSmallStep;
  cell.wobble_amp = 1.0f;
  cell.wobble_v = front_menu::kWobbleStart;
  const int32_t element = CellElement(cell.position);
  SpriteSetScale(element, front_menu::kHighlightScale, front_menu::kHighlightScale);
  // A smaller depth is nearer the front, so the enlarged cell covers its neighbours.
  SpriteSetDepth(element, cell.rest_depth - front_menu::kHighlightLift);
  SpriteSetRgba(element, 1.0f, 1.0f, 1.0f, 1.0f);
}

void FrontMenuCellRelease(uint32_t task) {
  FrontMenuCellWork& cell = FrontMenuCellWorkOf(task);
  // One step of a spring: x moves by the old v, then v is pulled back by the new x. The order
  // matters, since swapping the two changes the motion.
  const float x = cell.wobble_x + cell.wobble_rate * cell.wobble_v;
  cell.wobble_x = x;
  cell.wobble_amp = cell.wobble_amp - front_menu::kWobbleDecay;
  cell.wobble_v = cell.wobble_v - x;
  // The swing is centred on 1.0, the cell's normal size, and is weighted by an amplitude that
  // drops by a fixed amount per call.
  const float scale = std::fmaf(cell.wobble_v * cell.wobble_amp, front_menu::kWobbleGain, 1.0f);
  const int32_t element = CellElement(cell.position);
  SpriteSetScale(element, scale, scale);
  SpriteSetDepth(element, cell.rest_depth);
  RestColour(element);
  cell.frames = cell.frames + 1;
  // The test is for equality, so the count has to start at 0, as FrontMenuCellHighlight leaves it.
  if (cell.frames == front_menu::kWobbleFrames)
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuCellRest>());
}

void FrontMenuCellShrinkStart(uint32_t task) {
  FrontMenuCellWork& cell = FrontMenuCellWorkOf(task);
  cell.frames = 0u;
  cell.shrink_scale[0] = 1.0f;
  cell.shrink_scale[1] = 1.0f;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuCellShrink>());
}

void FrontMenuCellShrink(uint32_t task) {
  FrontMenuCellWork& cell = FrontMenuCellWorkOf(task);
  cell.shrink_scale[0] = cell.shrink_scale[0] - front_menu::kSmallStep;
  cell.shrink_scale[1] = cell.shrink_scale[1] - front_menu::kSmallStep;
  const int32_t element = CellElement(cell.position);
  // The decorations carry their side's three panels with them.
  const int32_t decoration = element - front_menu::kDecorationElements[0];
  // For ordinary cells the difference is neither 0 nor 1; the panel numbers worked out below are
  // then not used.
  const bool carries = decoration == 0 || decoration == 1;
  const int32_t panels[3] = {front_menu::kStatusElement + decoration, front_menu::kSetElementA + decoration,
                             front_menu::kSetElementB + decoration};
  SpriteSetScale(element, cell.shrink_scale[0], cell.shrink_scale[1]);
  if (carries) {
    for (int32_t panel : panels) SpriteSetScale(panel, cell.shrink_scale[0], cell.shrink_scale[1]);
  }
  // Testing one axis is enough: both start at 1.0 and lose the same step each call. At zero or
  // below the element, with any panels it carries, is removed and the task goes idle.
  if (cell.shrink_scale[0] > 0.0f) return;
  SpriteRemove(element);
  if (carries) {
    for (int32_t panel : panels) SpriteRemove(panel);
  }
  FrontMenuInstall(task, kTaskIdle);
}

REX_FUNC(FrontMenuCursorSlide);
REX_FUNC(FrontMenuCellRest);
REX_FUNC(FrontMenuCellHighlight);
REX_FUNC(FrontMenuCellRelease);
REX_FUNC(FrontMenuCellShrinkStart);
REX_FUNC(FrontMenuCellShrink);
