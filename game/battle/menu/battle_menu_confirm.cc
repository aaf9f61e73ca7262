/*
 * Runs the yes/no dialog as a chain of task states: grow, ask, shrink, with a detour through the
 * message window when the game mode wants a second yes. confirm_cursor carries the answer along
 * the chain, and the closing state reads it to pick where the menu goes next. In the detour, the
 * message window's own state paces the steps: wait until it is open, wait until it leaves that
 * state, then wait until it is idle. The draw task stays on the dialog's drawing until the closing
 * state switches it back.
 */
#include "game/battle/menu/battle_menu_confirm.h"

#include "game/battle/battle_log.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/model/message/message_window.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;

constexpr int16_t kConfirmYes = 0;
constexpr int16_t kConfirmNo = 1;
// Lies outside the two answers, so the switch in BattleMenuStateConfirm sends it to the default
// case, which turns it into a no.
constexpr int16_t kConfirmCancelled = 3;
constexpr int32_t kConfirmCursorBar = 84;
constexpr int32_t kConfirmLabel = 85;
constexpr uint32_t kConfirmMessageFlags = 5;
constexpr int32_t kConfirmMessageChoice = 3;
constexpr int32_t kConfirmAnswerYes = 0;
constexpr int32_t kConfirmAnswerNo = 1;
// The dialog's speed per frame.
constexpr float kConfirmSpeed = 1.0f / 15.0f;

MessageRecord& ConfirmMessage() { return SystemWorkMessageWindow(*gSystemWork); }
uint32_t ConfirmMessageAddress() { return rex::GuestAddressOf(&ConfirmMessage()); }

// The dialog's corners and fade at growth t.
void ConfirmGrow(float t) {
  // The corners are offsets from the screen centre, so scaling them grows the dialog from the
  // middle; w is kept as it is. The fade stays 0 until t passes kConfirmFadeFrom and then rises by
  // the excess.
  BattleMenuState& m = BattleMenu();
  const Vec4& a = m.confirm_rest_top_left;
  const Vec4& b = m.confirm_rest_bottom_right;
  m.confirm_top_left = Vec4{a.x * t, a.y * t, a.z * t, a.w};
  m.confirm_bottom_right = Vec4{b.x * t, b.y * t, b.z * t, b.w};
  m.confirm_fade = t > mc::kConfirmFadeFrom ? t - mc::kConfirmFadeFrom : 0.0f;
}

bool ConfirmAsksAgain() {
  const int32_t mode = gGameState->game_mode;
  return mode == 1 || mode == 3 || mode == 5;
}

void ConfirmAskMessage() {
  const BattleMenuState& m = BattleMenu();
  const uint32_t common = gHudResources->common_data;
  // One bit per pad that may answer: owner 0 gives 1, owner 1 gives 2, both pads give 3.
  const uint32_t ports = m.owner == kMenuBothPads ? 3u : 1u << (static_cast<uint32_t>(m.owner) & 1u);
  MessageRecordSet(ConfirmMessageAddress(), common, 0, 0, kConfirmMessageFlags, ports);
  MessageRecordInit(ConfirmMessageAddress(), common, kConfirmMessageChoice,
                    uint32_t{gSceneModules->slots[kModuleMenuCursorSoundCallback]});
}

// The closing state counts from 0, so without the reset it would start at the end of its shrink
// and finish at once.
void ConfirmStartClose(uint32_t task) {
  MenuPlaySound(mc::kSoundClose);
  BattleMenu().anim_frame = 0;
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateConfirmClose>());
}

}  // namespace

void BattleMenuStateConfirmOpen(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  ConfirmGrow(static_cast<float>(int32_t{m.anim_frame}) * kConfirmSpeed);
  // The count stays at kOpenFrames while the dialog asks. BattleMenuDrawConfirmTask draws the
  // heading and answers only from that count on.
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 1);
  if (m.anim_frame < mc::kOpenFrames) return;
  BattleLog().info("battle menu: asking to confirm");
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateConfirm>());
}

void BattleMenuStateConfirm(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  const MenuPadWords pad = MenuPadOfOwner();
  if ((pad.repeat & (kMenuPadUp | kMenuPadDown)) != 0u) {
    // With two answers, up and down both toggle: 0 gives -1 & 1 = 1, and 1 gives 0. A move in the
    // same frame as A is applied first, so A confirms the new answer.
    m.confirm_cursor = static_cast<int16_t>((m.confirm_cursor - 1) & 1);
    MenuPlaySound(mc::kSoundMove);
  }
  // Tested before A, so cancelling wins when both are pressed in one frame.
  if ((pad.pressed & (kMenuPadStart | kMenuPadY)) != 0u) {
    m.confirm_cursor = kConfirmCancelled;
  } else if ((pad.pressed & kMenuPadA) == 0u) {
    return;
  }
  switch (m.confirm_cursor) {
    case kConfirmYes:
      if (ConfirmAsksAgain()) {
        ConfirmAskMessage();
        MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateMessageWait>());
        MenuPlaySound(mc::kSoundConfirm);
        return;
      }
      // The list drawing takes over again while the menu closes, and hiding these slots keeps the
      // rows and bar out of the shrinking frame. A no leaves them shown for the list.
      MenuSlotShow(kConfirmCursorBar, false);
      MenuSlotShow(kConfirmLabel, false);
      MenuPlaySound(mc::kSoundConfirm);
      break;
    case kConfirmNo:
      MenuPlaySound(mc::kSoundConfirm);
      break;
    default:
      m.confirm_cursor = kConfirmNo;
      MenuPlaySound(mc::kSoundBack);
      break;
  }
  ConfirmStartClose(task);
}

void BattleMenuStateMessageWait(uint32_t task) {
  // The next state takes any state other than open as an answer given, so it must not start while
  // the window is still opening.
  if (ConfirmMessage().state != kMessageOpen) return;
  BattleLog().info("battle menu: the message asks again");
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateMessageAnswer>());
}

void BattleMenuStateMessageAnswer(uint32_t task) {
  const MessageRecord& window = ConfirmMessage();
  if (window.state == kMessageOpen) return;
  // A choice that is neither answer keeps the task in this state.
  if (window.choice == kConfirmAnswerYes) {
    MenuPlaySound(mc::kSoundConfirm);
    MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateMessageAccepted>());
  } else if (window.choice == kConfirmAnswerNo) {
    MenuPlaySound(mc::kSoundBack);
    MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateMessageDeclined>());
  }
}

// confirm_cursor still holds the yes from the dialog, so the closing state goes on to close the
// menu.
void BattleMenuStateMessageAccepted(uint32_t task) {
  if (ConfirmMessage().state != kMessageIdle) return;
  MenuSlotShow(kConfirmCursorBar, false);
  MenuSlotShow(kConfirmLabel, false);
  ConfirmStartClose(task);
}

void BattleMenuStateMessageDeclined(uint32_t task) {
  if (ConfirmMessage().state != kMessageIdle) return;
  BattleLog().info("battle menu: asking to confirm");
  // anim_frame has not changed since the dialog opened, so it returns at full size, with the
  // cursor still on yes.
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuStateConfirm>());
}

void BattleMenuStateConfirmClose(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  ConfirmGrow(1.0f - static_cast<float>(int32_t{m.anim_frame}) * kConfirmSpeed);
  // Shrinks at twice the opening speed: t runs 1, 13/15, 11/15 and so on.
  m.anim_frame = static_cast<int16_t>(m.anim_frame + 2);
  if (m.anim_frame < mc::kOpenFrames) return;
  // BattleMenuStateClose starts the dimming's fade-out only when it finds 0 here.
  m.anim_frame = 0;
  // A yes closes the menu with the item under the cursor; a no goes back to the list.
  const uint32_t next = m.confirm_cursor == kConfirmYes ? rex::GuestAddressOfFunction<&BattleMenuStateClose>()
                                                        : rex::GuestAddressOfFunction<&BattleMenuStateSelect>();
  if (m.confirm_cursor != kConfirmYes) BattleLog().info("battle menu: back to the list");
  MenuSetState(task, next);
  MenuSetState(m.draw_task, rex::GuestAddressOfFunction<&BattleMenuDrawListTask>());
}

REX_FUNC(BattleMenuStateConfirmOpen);
REX_FUNC(BattleMenuStateConfirm);
REX_FUNC(BattleMenuStateMessageWait);
REX_FUNC(BattleMenuStateMessageAnswer);
REX_FUNC(BattleMenuStateMessageAccepted);
REX_FUNC(BattleMenuStateMessageDeclined);
REX_FUNC(BattleMenuStateConfirmClose);
