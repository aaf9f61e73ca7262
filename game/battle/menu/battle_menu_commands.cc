/*
 * Runs the command page as three task states: one slides the menu frame out to page size, one
 * reads the pad, and one slides the frame back and brings the item list up again. A state hands
 * over by writing the next function into the task. The position is held as command_select, a
 * record index, and command_row, the row it stands on. While command_settled is 0 a row scroll is
 * running and input is ignored. PageLeave must zero anim_frame before a closing state starts,
 * because that state counts its frames from there.
 */
#include "game/battle/menu/battle_menu_commands.h"

#include <cmath>

#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/menu/battle_menu_command_draw.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;

constexpr int32_t kPageCursorBar = 84;
constexpr int16_t kScrollNone = 0;
constexpr int16_t kScrollRest = 1;
constexpr int16_t kScrollUp = 2;
constexpr int16_t kScrollDown = 3;

// The frame laid out between the menu window and the page at growth t.
void PageLayout(float t) {
  BattleMenuState& m = BattleMenu();
  // VecLerp and BattleMenuLayoutFrame take guest addresses, so the corners have to live on the
  // guest stack. At t = 0 the frame equals the menu window, at t = 1 the page.
  rex::GuestLocal<Vec4> page_a;
  rex::GuestLocal<Vec4> page_b;
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  *page_a = Vec4{mc::kPageTopLeft[0], mc::kPageTopLeft[1], mc::kPageTopLeft[2], mc::kPageTopLeft[3]};
  *page_b = Vec4{mc::kPageBottomRight[0], mc::kPageBottomRight[1], mc::kPageBottomRight[2], mc::kPageBottomRight[3]};
  VecLerp(a.address(), rex::GuestAddressOf(&m.window_top_left), page_a.address(), t);
  VecLerp(b.address(), rex::GuestAddressOf(&m.window_bottom_right), page_b.address(), t);
  BattleMenuLayoutFrame(a.address(), b.address());
}

float PageGrowth(float progress) { return qvr1::gf::Single(std::sin(static_cast<double>(mc::kOpenAngle * progress))); }

PlayerStatus* PageSubject() { return StatusOfPlayer(BattleMenu().subject); }

// Whether the record's skill is in list 2 of the character's row.
bool PageSkillInListTwo(const PlayerStatus& s, int32_t skill) {
  // A character without a row counts as not found, as does a negative index from the search.
  const StatusCharEntry* row = StatusCharEntryOf(s.character);
  return row != nullptr && StatusListFind(row->list2, row->list2_count, skill) >= 0;
}

void PageLeave(uint32_t task, uint32_t state) {
  BattleMenuState& m = BattleMenu();
  // When the whole menu closes from here, BattleMenuStateClose takes its result from the item
  // under the cursor, so the cursor is put on item 0. The way back to the list overwrites it with
  // special_index.
  m.cursor = 0;
  m.anim_frame = 0;
  MenuSetState(task, state);
  MenuSetState(m.draw_task, rex::GuestAddressOfFunction<&BattleMenuDrawListTask>());
  MenuSlotShow(kPageCursorBar, false);
  MenuPlaySound(mc::kSoundClose);
}

// Takes the first scroll step at once, so the rows already move in the frame of the key press. The
// countdown is tested for exactly 0, so kScrollFrames must be a whole number of at least 1.
void PageStartScroll(int16_t direction) {
  BattleMenuState& m = BattleMenu();
  m.command_scroll = direction;
  m.command_settled = 0;
  m.command_scroll_left = mc::kScrollFrames;
  BattleMenuCommandsScrollStep();
}

// Wraps negative and too large indexes into 0 to count - 1: with 6 records, -1 gives 5 and 7 gives
// 1. A count of 0 would divide by zero.
int16_t PageWrap(int32_t select, int32_t count) { return static_cast<int16_t>(((select % count) + count) % count); }

// Held keys pick the case and the repeat word decides whether a step happens in this frame.
// Diagonals count as up or down, and opposite keys together do nothing.
void PageMove(const MenuPadWords& pad) {
  BattleMenuState& m = BattleMenu();
  const int32_t count = m.command_count;
  const uint16_t held = pad.held & kMenuPadDirections;
  const uint16_t rep = pad.repeat & kMenuPadDirections;
  switch (held) {
    case 0:
      // With no direction held, a scrollable list drops its last direction. A list that fits the
      // page stays at kScrollNone.
      if (m.command_scroll != kScrollNone) m.command_scroll = kScrollRest;
      break;
    case kMenuPadUp:
    case kMenuPadUp | kMenuPadRight:
    case kMenuPadUp | kMenuPadLeft:
      if ((rep & kMenuPadUp) == 0u) break;
      MenuPlaySound(mc::kSoundMove);
      // Going up, the selection changes before the rows scroll; going down past the last row it
      // changes when the scroll ends. On a list that fits, leaving row 0 jumps to the bottom row,
      // and the selection wraps to the last record to match.
      m.command_select = PageWrap(m.command_select + count - 1, count);
      if (m.command_row > 0)
        m.command_row = static_cast<int16_t>(m.command_row - 1);
      else if (m.command_scroll == kScrollNone)
        m.command_row = static_cast<int16_t>(m.command_rows - 1);
      else
        PageStartScroll(kScrollUp);
      break;
    case kMenuPadDown:
    case kMenuPadDown | kMenuPadRight:
    case kMenuPadDown | kMenuPadLeft:
      if ((rep & kMenuPadDown) == 0u) break;
      MenuPlaySound(mc::kSoundMove);
      if (m.command_row == m.command_rows - 1) {
        if (m.command_scroll != kScrollNone) {
          // The selection is left alone here because BattleMenuCommandsScrollStep advances it at
          // the end; changing it here too would skip a record.
          PageStartScroll(kScrollDown);
        } else {
          m.command_row = 0;
          m.command_select = PageWrap(m.command_select + 1, count);
        }
      } else {
        m.command_row = static_cast<int16_t>(m.command_row + 1);
        m.command_select = PageWrap(m.command_select + 1, count);
      }
      break;
    case kMenuPadRight:
      if (m.command_scroll == kScrollNone) break;
      // Marks the direction for as long as the key is held, but command_settled stays 1, so a page
      // jump is immediate and no row scroll runs.
      m.command_scroll = kScrollDown;
      if ((rep & kMenuPadRight) == 0u) break;
      MenuPlaySound(mc::kSoundMove);
      // The row stays put while the selection jumps by a page. With pages of four and 5 records,
      // record 4 goes to 8 % 5 = 3.
      m.command_select = PageWrap(m.command_select + mc::kPageRows, count);
      break;
    case kMenuPadLeft:
      if (m.command_scroll == kScrollNone) break;
      m.command_scroll = kScrollUp;
      if ((rep & kMenuPadLeft) == 0u) break;
      MenuPlaySound(mc::kSoundMove);
      m.command_select = PageWrap(count + m.command_select - mc::kPageRows, count);
      break;
    default:
      break;
  }
}

}  // namespace

void BattleMenuStateCommandsOpen(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  PageLayout(PageGrowth(static_cast<float>(int32_t{m.anim_frame}) * mc::kOpenSpeed));
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 1);
  if (m.anim_frame < mc::kOpenFrames) return;
  HudElement& bar = HudSlot(0, kPageCursorBar);
  bar.position = Vec4{mc::kPageCursor[0], mc::kPageCursor[1], 0.0f, 1.0f};
  MenuSlotShow(kPageCursorBar, true);
  // Decides once per opening whether the list scrolls; the moves and the wrap at the page's ends
  // depend on it.
  m.command_scroll = m.command_count > mc::kPageRows ? kScrollRest : kScrollNone;
  if (m.command_select == -1) {
    m.command_select = 0;
    m.command_row = 0;
  } else if (m.command_scroll == kScrollNone) {
    // A list that fits starts at record 0, so row and index are the same. A scrolling list keeps
    // its stored row.
    m.command_row = m.command_select;
  }
  m.command_scroll_left = 0.0f;
  m.command_scroll_offset = 0.0f;
  m.command_settled = 1;
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateCommands>());
  MenuSetState(m.draw_task, rex::GuestAddressOfFunction<&BattleMenuDrawCommandTask>());
}

void BattleMenuStateCommands(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  // Must run before the settled test: in the frame a scroll ends, input is read again without a
  // lost frame.
  BattleMenuCommandsScrollStep();
  if (m.command_settled == 0) return;
  const MenuPadWords pad = MenuPadOfOwnerAlone();
  const bool options = BattleIf().mode == kBattleModeOptions;
  PlayerStatus* subject = PageSubject();
  if ((pad.pressed & kMenuPadY) != 0u) {
    if (options && subject != nullptr) {
      subject->shown_command_row = 0;
      subject->shown_command = -1;
      // With -1 the next opening starts at the first record, and BattleMenuStateOpening goes to
      // the item list instead of this page.
      m.command_select = -1;
    }
    MenuPlaySound(mc::kSoundBack);
    PageLeave(task, rex::GuestAddressOfFunction<&BattleMenuStateCommandsClose>());
    return;
  }
  if (options && subject != nullptr) {
    if ((pad.pressed & kMenuPadA) != 0u && m.command_count != 0) {
      // The index is valid only with at least one record, which the count test above ensures.
      const CommandRecord& record = rex::GuestPtr<CommandRecord>(subject->command_list)[m.command_select];
      subject->shown_command = m.command_select;
      subject->shown_from_placeholder = PageSkillInListTwo(*subject, record.skill_id) ? 1 : 0;
      subject->shown_command_row = m.command_row;
      MenuPlaySound(mc::kSoundConfirm);
      PageLeave(task, rex::GuestAddressOfFunction<&BattleMenuStateClose>());
      return;
    }
    // Start closes the whole menu and leaves the shown command as it is, but only if one was
    // chosen before.
    if ((pad.pressed & kMenuPadStart) != 0u && subject->shown_command != -1) {
      MenuPlaySound(mc::kSoundBack);
      PageLeave(task, rex::GuestAddressOfFunction<&BattleMenuStateClose>());
      return;
    }
  }
  // One record leaves nowhere to go, and none would make PageWrap divide by zero.
  if (m.command_count < 2) return;
  PageMove(pad);
}

void BattleMenuCommandsScrollStep() {
  BattleMenuState& m = BattleMenu();
  if (m.command_settled != 0) return;
  m.command_scroll_left = m.command_scroll_left - 1.0f;
  if (m.command_scroll_left != 0.0f) {
    float u = 1.0f - m.command_scroll_left * mc::kScrollFactor;
    // Scrolling up runs the offset backwards, from near a full row down to 0, since the selection
    // has already moved.
    if (m.command_scroll == kScrollUp) u = 1.0f - u;
    m.command_scroll_offset = mc::kRowHeight * u;
    return;
  }
  m.command_scroll_offset = 0.0f;
  m.command_settled = 1;
  if (m.command_scroll != kScrollUp) m.command_select = PageWrap(m.command_select + 1, m.command_count);
}

void BattleMenuStateCommandsClose(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  MenuSlotShow(kPageCursorBar, false);
  // Opening moved the bar to its page position, so its rest position is copied back before the
  // list uses it again.
  HudSlot(0, kPageCursorBar).position = gHudObjects->blocks_a[0][kPageCursorBar];
  PageLayout(PageGrowth(1.0f - static_cast<float>(int32_t{m.anim_frame}) * mc::kOpenSpeed));
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 1);
  if (m.anim_frame < mc::kOpenFrames) return;
  // The end is inclusive: the bar's slot plus one slot per item, so 4 items show slots 84 to 88.
  for (int32_t slot = kPageCursorBar; slot <= kPageCursorBar + m.item_count; ++slot) MenuSlotShow(slot, true);
  m.cursor = m.special_index;
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateSelect>());
}

REX_FUNC(BattleMenuStateCommandsOpen);
REX_FUNC(BattleMenuStateCommands);
REX_FUNC(BattleMenuStateCommandsClose);
