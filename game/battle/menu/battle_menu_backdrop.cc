/*
 * Runs two independent per-frame jobs for the battle menu: a black rectangle whose opacity follows
 * the menu's dim mode, and a notice about the owner's missing controller. The notice is a cycle of
 * three task states, watch, show and hide, which hand over through MenuSetState and share the
 * player and fade level stored in the task's work words. While the cycle is away from the watch
 * state, pad_notice_busy stays set in the shared menu state.
 */
#include "game/battle/menu/battle_menu_backdrop.h"

#include <algorithm>

#include "game/battle/hud/hud_sprite.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace mc = battle_menu;

constexpr uint32_t kDimModeMask = 0x70000;
constexpr uint32_t kDimModeBits = 0x30000;

rex::be<int32_t>& NoticePlayer(uint32_t task) { return *rex::GuestPtr<rex::be<int32_t>>(task + kMenuNoticePlayer); }
rex::be<float>& NoticeLevel(uint32_t task) { return *rex::GuestPtr<rex::be<float>>(task + kMenuNoticeLevel); }

bool ControllerPresent(int32_t player) { return PadRecordOfPlayer(static_cast<uint32_t>(player)).status != 0u; }

void DimStep(BattleMenuState& m, uint16_t held) {
  if (m.dim_mode == 1) {
    if (held != 0u) {
      m.idle_frames = 0;
    } else {
      // Only an unbroken run of frames without held buttons counts, since any held button resets
      // the counter.
      m.idle_frames = static_cast<int16_t>(m.idle_frames + 1);
      if (m.idle_frames >= mc::kDimIdleFrames) {
        m.dim_mode = 2;
        m.dim_speed = mc::kDimIdleSpeed;
        m.idle_frames = 0;
      }
    }
  } else if (m.dim_mode == 2 && held != 0u) {
    m.dim_mode = 1;
    // The speed is fixed once, in proportion to how far the level is above kDimNormal, so a deeper
    // dim returns faster. The limits below end the movement.
    m.dim_speed = -(mc::kDimReturn * (m.dim_level - mc::kDimNormal));
  }
  if (m.dim_speed == 0.0f) return;
  // Mode 0 may fade out to nothing, while the other modes stop at kDimLow.
  const float low = m.dim_mode == 0 ? 0.0f : mc::kDimLow;
  const float level = m.dim_level + m.dim_speed;
  // Reaching a limit also clears the speed, so later frames return early until a mode change sets
  // a new one.
  if (level <= low || level >= mc::kDimHigh) {
    m.dim_level = std::clamp(level, low, mc::kDimHigh);
    m.dim_speed = 0.0f;
    return;
  }
  m.dim_level = level;
}

}  // namespace

void BattleMenuDimTask(uint32_t /*task*/) {
  BattleMenuState& m = BattleMenu();
  DimStep(m, MenuPadOfOwner().held);
  if (m.visible != 1 || m.dim_level == 0.0f) return;
  // The draw mode word is shared, so it is saved here and put back once the rectangle is drawn.
  const uint32_t saved = gDrawModeWords->word[0];
  gDrawModeWords->word[0] = (saved & ~kDimModeMask) | kDimModeBits;
  HudSetDrawStateCached(1u);
  const float colour[4] = {0.0f, 0.0f, 0.0f, m.dim_level};
  MenuDrawRect(colour, 0.0f, 0.0f, *gFrameWidth, *gFrameHeight);
  HudSetDrawStateCached(1u);
  DrawSwapModeWord(0, saved);
}

void BattleMenuPadWatch(uint32_t task) {
  BattleMenuState& m = BattleMenu();
  if (ControllerPresent(m.owner)) return;
  // The player is remembered because the later states test and name this one, even if the menu's
  // owner changes.
  NoticePlayer(task) = m.owner;
  NoticeLevel(task) = 0.0f;
  m.pad_notice_busy = 1;
  MenuPlaySound(mc::kSoundOpen);
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuPadNoticeShow>());
}

void BattleMenuPadNoticeShow(uint32_t task) {
  const float level = NoticeLevel(task) + mc::kNoticeStep;
  if (level < 1.0f) {
    NoticeLevel(task) = level;
    BattleMenuDrawPopupWindow(level);
  } else {
    NoticeLevel(task) = 1.0f;
    BattleMenuDrawPopup(NoticePlayer(task));
  }
  // Tested during the fade-in as well, so a controller that returns early starts the fade-out from
  // the level reached so far.
  if (ControllerPresent(NoticePlayer(task)))
    MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuPadNoticeHide>());
}

void BattleMenuPadNoticeHide(uint32_t task) {
  const float level = NoticeLevel(task) - mc::kNoticeStep;
  NoticeLevel(task) = level;
  if (level > 0.0f) {
    BattleMenuDrawPopupWindow(level);
    return;
  }
  BattleMenu().pad_notice_busy = 0;
  MenuSetState(task, rex::GuestAddressOfFunction<&BattleMenuPadWatch>());
}

REX_FUNC(BattleMenuDimTask);
REX_FUNC(BattleMenuPadWatch);
REX_FUNC(BattleMenuPadNoticeShow);
REX_FUNC(BattleMenuPadNoticeHide);
