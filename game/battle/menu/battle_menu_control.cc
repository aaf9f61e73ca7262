/*
 * Drives the battle menu from its opening to its result, and supplies the pad reading, sounds and
 * state switching that the command page and the confirmation use. The opening state grows the
 * frame and hands over to the item list or straight to the command page. The list state moves the
 * cursor and sends a confirmed item to closing, to the command page or to the confirmation. The
 * closing state shrinks the frame, writes the menu's choice for the battle and ends the menu's
 * tasks. anim_frame is shared by these animations, so the list state zeroes it before handing
 * over.
 */
#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/menu/battle_menu_commands.h"
#include "game/battle/menu/battle_menu_confirm.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;

constexpr int32_t kMenuCursorBarSlot = 84;
constexpr int32_t kMenuLabelSlot = 85;
// The frame's nine slices fill slots 75 to 83, right before the cursor bar.
constexpr int32_t kMenuFrameFirstSlot = 75;
constexpr int32_t kMenuFrameSlices = 9;
constexpr int32_t kMenuSoundEffectVolume = 1;

// The frame slices at `s` of their rest rectangles, with the frame's alpha scaled alike.
void MenuFrameScale(float s) {
  for (int32_t i = 0; i < kMenuFrameSlices; ++i) {
    // Scales from the stored rectangles and not from the current corners, so repeated calls don't
    // add up. BattleMenuLayoutFrame rewrites those rectangles, so a menu closed from the command
    // page shrinks from page size.
    const HudRect& rest = gHudObjects->blocks_b[0][kMenuFrameFirstSlot + i];
    HudElement& e = HudSlot(0, kMenuFrameFirstSlot + i);
    e.corner0 = Vec4{rest.x0 * s, rest.y0 * s, 0.0f, 1.0f};
    e.corner1 = Vec4{rest.x1 * s, rest.y1 * s, 0.0f, 1.0f};
    e.colour.w = s * mc::kFrameAlpha;
  }
}

float MenuSine(float angle) { return qvr1::gf::Single(std::sin(static_cast<double>(angle))); }

// Ids 14 to 16 and id 13 exclude each other: one group is passed over when the other can be
// reached.
bool MenuItemSkipped(uint16_t id, bool skip_high) { return skip_high ? (id >= 14 && id <= 16) : id == 13; }

// Battle mode 4 with a battle work whose option 0 holds the swap value.
bool MenuSkipHigh() {
  const uint32_t work = *gBattleWork;
  return BattleIf().mode == kBattleModeOptions && work != 0u &&
         rex::GuestPtr<BattleWork>(work)->com_option_a == mc::kOptionSwapValue;
}

// Moves the cursor one step by `step` (1 or item_count - 1) until an item the skip rule lets through.
void MenuCursorMove(int32_t step) {
  // Stepping by item_count - 1 moves up without negative numbers: with 5 items, from 0 it gives 4
  // % 5 = 4. The tries are limited to the item count, so if every item is skipped the cursor ends
  // where it began.
  BattleMenuState& m = BattleMenu();
  const int32_t count = m.item_count;
  const bool skip_high = MenuSkipHigh();
  int32_t cursor = m.cursor;
  for (int32_t tries = 0; tries < count; ++tries) {
    cursor = (cursor + step) % count;
    if (!MenuItemSkipped(m.items[cursor], skip_high)) break;
  }
  m.cursor = static_cast<int16_t>(cursor);
  MenuPlaySound(mc::kSoundMove);
}

// The cursor bar stands on the item under the cursor, one unit per item below its rest place.
void MenuCursorBarFollow() {
  const Vec4& rest = gHudObjects->blocks_a[0][kMenuCursorBarSlot];
  HudElement& bar = HudSlot(0, kMenuCursorBarSlot);
  bar.position = rest;
  // Set from the rest position each time, so calling it every frame doesn't make the bar drift.
  bar.position.y = rest.y + mc::kUnit * static_cast<float>(int32_t{BattleMenu().cursor});
}

void MenuHideCursorAndLabels() {
  MenuSlotShow(kMenuCursorBarSlot, false);
  MenuSlotShow(kMenuLabelSlot, false);
}

MenuPadWords MenuPadOr(const MenuPadWords& a, const MenuPadWords& b) {
  return {static_cast<uint16_t>(a.held | b.held), static_cast<uint16_t>(a.pressed | b.pressed),
          static_cast<uint16_t>(a.repeat | b.repeat), static_cast<uint16_t>(a.repeat_first | b.repeat_first)};
}

}  // namespace

MenuPadWords MenuPadOfPlayer(int32_t player) {
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(player));
  // The stick counts as held and repeated directions, but repeat_first takes the pad's repeat word
  // without it.
  return {static_cast<uint16_t>(pad.held | pad.stick), pad.pressed,
          static_cast<uint16_t>(pad.repeat | pad.stick_repeat), pad.repeat};
}

MenuPadWords MenuPadOfOwner() {
  const BattleMenuState& m = BattleMenu();
  // While the pad notice is busy the menu sees no keys at all.
  if (m.pad_notice_busy != 0) return {};
  if (m.owner == kMenuBothPads) return MenuPadOr(MenuPadOfPlayer(0), MenuPadOfPlayer(1));
  return MenuPadOfPlayer(m.owner);
}

// Reads a single pad and doesn't merge the two as MenuPadOfOwner does.
MenuPadWords MenuPadOfOwnerAlone() {
  const BattleMenuState& m = BattleMenu();
  return m.pad_notice_busy != 0 ? MenuPadWords{} : MenuPadOfPlayer(m.owner);
}

int32_t MenuViewCombinations() {
  const BattleMenuState& m = BattleMenu();
  if (m.pad_notice_busy != 0) return 0;
  const auto holds = [](int32_t player) {
    // The comparison needs every button of the combination, not just one of them. The result
    // counts pads, so it can be 0, 1 or 2.
    return (MenuPadOfPlayer(player).repeat_first & kMenuPadViewCombination) == kMenuPadViewCombination ? 1 : 0;
  };
  return m.owner == kMenuBothPads ? holds(0) + holds(1) : holds(m.owner);
}

void MenuPlaySound(int32_t sound) {
  // The volume is sent before every sound, so a changed setting applies from the next one.
  SoundCommandSetBankVolume(0, float{gGameState->settings.volumes[kMenuSoundEffectVolume]});
  SoundCommandPlay(0, 0, sound, 0);
}

void MenuSetState(uint32_t task, uint32_t state) { rex::GuestPtr<TaskRecord>(task)->update = state; }

void MenuSlotShow(int32_t slot, bool shown) {
  HudElement& e = HudSlot(0, slot);
  // Touches the visible bit alone and keeps the slot's other flags.
  e.flags = shown ? (e.flags | kHudVisible) : (e.flags & ~kHudVisible);
}

// Does no range check: the cursor must lie within the item list.
uint16_t MenuItemAtCursor() {
  const BattleMenuState& m = BattleMenu();
  return m.items[m.cursor];
}

void BattleMenuStateOpening(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  MenuFrameScale(MenuSine(mc::kOpenAngle * static_cast<float>(int32_t{m.anim_frame}) * mc::kOpenSpeed));
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 1);
  if (m.anim_frame < mc::kOpenFrames) return;
  if (m.command_select != -1) {
    // anim_frame is left at its end value, so the page's opening state finishes in its first call,
    // without a slide.
    MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateCommandsOpen>());
    return;
  }
  MenuSlotShow(kMenuCursorBarSlot, true);
  MenuSlotShow(kMenuLabelSlot, true);
  MenuCursorBarFollow();
  m.anim_frame = 0;
  m.dim_speed = 0.0f;
  m.idle_frames = 0;
  m.dim_mode = 1;
  BattleLog().info("battle menu: open with {} items", int32_t{m.item_count});
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateSelect>());
}

void BattleMenuStateSelect(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  const MenuPadWords pad = MenuPadOfOwner();
  const int32_t combinations = MenuViewCombinations();
  if (combinations != 0) {
    // Two pads pressing the combination in one frame cancel out: 1 + 2 = 3, and 3 % 2 is 1 again.
    m.visible = static_cast<int16_t>((m.visible + combinations) % 2);
  } else if (m.visible == 0 && (pad.pressed & kMenuPadStart) != 0u) {
    // Returns at once so that the Start press that brings the menu back doesn't also act on it.
    m.visible = 1;
    return;
  }
  if (m.visible == 0) return;
  const uint16_t dir = pad.repeat & kMenuPadDirections;
  // The comparison is exact, so a diagonal moves nothing.
  if (dir == kMenuPadUp) MenuCursorMove(m.item_count - 1);
  if (dir == kMenuPadDown) MenuCursorMove(1);
  uint16_t confirm = 0;
  // Under this pause kind, Start or Y acts as confirming item 0. confirm then holds Y, which
  // leaves out the confirm sound further down.
  if (m.pause_kind == 1 && (pad.pressed & (kMenuPadStart | kMenuPadY)) != 0u) {
    m.cursor = 0;
    MenuPlaySound(mc::kSoundBack);
    confirm = kMenuPadY;
  } else if ((pad.pressed & kMenuPadFace) == kMenuPadA) {
    confirm = kMenuPadA;
  }
  MenuCursorBarFollow();
  if (confirm == 0u) {
    if (BattleIf().mode == kBattleModeOptions) BattleMenuAdjustOption();
    return;
  }
  switch (MenuItemAtCursor()) {
    case mc::kItemContinue:
    case mc::kItemRetry:
    case mc::kItemEnd:
    case mc::kItemNext:
    case mc::kItemLeave:
      // Zero tells the closing state that this is its first frame, where it sets up the dimming's
      // fade-out.
      m.anim_frame = 0;
      MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateClose>());
      MenuHideCursorAndLabels();
      if (confirm == kMenuPadA) MenuPlaySound(mc::kSoundConfirm);
      MenuPlaySound(mc::kSoundClose);
      break;
    case mc::kItemCommands:
    case mc::kItemCommandsAlt:
      m.anim_frame = 0;
      MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateCommandsOpen>());
      MenuHideCursorAndLabels();
      if (confirm == kMenuPadA) MenuPlaySound(mc::kSoundConfirm);
      MenuPlaySound(mc::kSoundOpen);
      break;
    case mc::kItemQuit:
    case mc::kItemRestart:
    case mc::kItemEndConfirmed:
    case mc::kItemQuitConfirmed:
      m.anim_frame = 0;
      // Starts the dialog on no, so a second hasty press of A doesn't accept. The bar and labels
      // stay shown for the way back to the list.
      m.confirm_cursor = 1;
      MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateConfirmOpen>());
      MenuSetState(m.draw_task, rex::GuestAddressOfFunction<&BattleMenuDrawConfirmTask>());
      MenuPlaySound(mc::kSoundOpen);
      break;
    default:
      break;
  }
}

void BattleMenuAdjustOption() {
  BattleMenuState& m = BattleMenu();
  const uint16_t dir = MenuPadOfOwnerAlone().repeat & kMenuPadDirections;
  const uint16_t id = MenuItemAtCursor();
  if (id < mc::kItemOptionFirst || id > mc::kItemOptionLast) return;
  if (dir != kMenuPadLeft && dir != kMenuPadRight) return;
  const int32_t option = id - mc::kItemOptionFirst;
  const int32_t v = BattleGetOptionByte(option);
  const int32_t n = mc::kOptionCounts[option];
  // Wraps both ways: with 3 values, left from 0 gives 2 and right from 2 gives 0.
  const int32_t value = dir == kMenuPadLeft ? (v + n - 1) % n : (v + 1) % n;
  m.option_shown[option] = static_cast<int16_t>(value);
  const uint32_t work = *gBattleWork;
  if (work != 0u && BattleIf().mode == kBattleModeOptions) {
    // The options before the last are written as consecutive bytes from com_option_a, so those
    // fields must stay adjacent and in option order. The last one is kept in the battle interface
    // instead.
    if (option < mc::kOptionCount - 1)
      (&rex::GuestPtr<BattleWork>(work)->com_option_a)[option] = static_cast<uint8_t>(value);
    else
      BattleIf().option[option] = static_cast<int16_t>(value);
  }
  MenuPlaySound(mc::kSoundConfirm);
}

void BattleMenuStateClose(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  if (m.anim_frame == 0) {
    m.dim_mode = 0;
    // The speed is proportional to the current level, so the fade-out takes equally long from any
    // level.
    m.dim_speed = -(m.dim_level * mc::kDimFadeOut);
  }
  MenuFrameScale(MenuSine((1.0f - static_cast<float>(int32_t{m.anim_frame}) * mc::kOpenSpeed) * mc::kOpenAngle));
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 1);
  if (m.anim_frame <= mc::kOpenFrames - 1) return;
  BattleIf().menu_pause = 0;
  // The choice is read before the tasks are ended. An id beyond the result table counts as
  // continue.
  const uint16_t id = MenuItemAtCursor();
  BattleIf().menu_choice = id < mc::kItemIdCount ? mc::kItemResults[id] : int16_t{kMenuChoiceContinue};
  TaskKill(task);
  TaskKill(m.draw_task);
  TaskKill(m.dim_task);
  // The pad task is optional, and 0 means there is none to end.
  if (m.pad_task != 0u) TaskKill(m.pad_task);
}

REX_FUNC(BattleMenuStateOpening);
REX_FUNC(BattleMenuStateSelect);
REX_FUNC(BattleMenuStateClose);
