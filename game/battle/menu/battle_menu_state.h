// The battle menu's state block, which follows the battle interface record,
// and what the menu's parts share: its pad words, its sounds and the task
// states of its control and drawing tasks.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_interface.h"
#include "game/core/math/vec4.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct BattleMenuState {
  Vec4 confirm_rest_bottom_right;   // +0
  Vec4 confirm_rest_top_left;       // +16
  rex::be<int16_t> command_count;   // +32
  rex::be<int16_t> command_select;  // +34 -1 none
  rex::be<int16_t> command_row;     // +36
  uint8_t unused_38[2];
  rex::be<int32_t> command_rows;         // +40 min(command_count, 4)
  rex::be<int16_t> command_scroll;       // +44 0 fits, 1 at rest, 2 up, 3 down
  rex::be<int16_t> command_settled;      // +46
  rex::be<float> command_scroll_left;    // +48
  rex::be<float> command_scroll_offset;  // +52
  uint8_t unused_56[8];
  Vec4 list_origin;                  // +64
  Vec4 window_top_left;              // +80
  Vec4 window_bottom_right;          // +96
  Vec4 confirm_top_left;             // +112
  Vec4 confirm_bottom_right;         // +128
  rex::be<float> confirm_fade;       // +144
  rex::be<float> label_width;        // +148
  rex::be<int16_t> owner;            // +152 0, 1, or 2 for both pads
  rex::be<int16_t> subject;          // +154 -1 none
  rex::be<uint16_t> items[20];       // +156
  rex::be<int16_t> item_count;       // +196
  rex::be<int16_t> cursor;           // +198
  rex::be<int16_t> confirm_cursor;   // +200 0 yes, 1 no, 3 cancelled
  rex::be<int16_t> special_index;    // +202
  rex::be<int16_t> option_shown[6];  // +204
  rex::be<int16_t> anim_frame;       // +216
  rex::be<int16_t> pause_kind;       // +218
  rex::be<int16_t> visible;          // +220
  rex::be<int16_t> dim_mode;         // +222 0 fading, 1 normal, 2 idle-dimmed
  rex::be<int16_t> idle_frames;      // +224
  uint8_t unused_226[2];
  rex::be<float> dim_level;     // +228
  rex::be<float> dim_speed;     // +232
  rex::be<uint32_t> draw_task;  // +236
  rex::be<uint32_t> dim_task;   // +240
  rex::be<uint32_t> pad_task;   // +244 0 when both pads drive the menu
  uint8_t pad_notice_busy;      // +248
  uint8_t unused_249[7];
};
REX_CHECK_OFFSET(BattleMenuState, command_count, 32);
REX_CHECK_OFFSET(BattleMenuState, command_rows, 40);
REX_CHECK_OFFSET(BattleMenuState, command_scroll_offset, 52);
REX_CHECK_OFFSET(BattleMenuState, list_origin, 64);
REX_CHECK_OFFSET(BattleMenuState, confirm_fade, 144);
REX_CHECK_OFFSET(BattleMenuState, owner, 152);
REX_CHECK_OFFSET(BattleMenuState, items, 156);
REX_CHECK_OFFSET(BattleMenuState, item_count, 196);
REX_CHECK_OFFSET(BattleMenuState, option_shown, 204);
REX_CHECK_OFFSET(BattleMenuState, anim_frame, 216);
REX_CHECK_OFFSET(BattleMenuState, idle_frames, 224);
REX_CHECK_OFFSET(BattleMenuState, dim_level, 228);
REX_CHECK_OFFSET(BattleMenuState, draw_task, 236);
REX_CHECK_OFFSET(BattleMenuState, pad_notice_busy, 248);
REX_CHECK_SIZE(BattleMenuState, sizeof(BattleMenuStorage));

// The menu's block inside the battle interface block. [gBattleMenu]
inline BattleMenuState& BattleMenu() {
  return *rex::GuestPtr<BattleMenuState>(rex::GuestAddressOf(&gBattleInterfaceBlock->menu));
}

// The owner word of a menu that both players' pads drive.
inline constexpr int16_t kMenuBothPads = 2;

// Pad buttons the menu reads.
inline constexpr uint16_t kMenuPadStart = 0x0008;
inline constexpr uint16_t kMenuPadUp = 0x0010;
inline constexpr uint16_t kMenuPadRight = 0x0020;
inline constexpr uint16_t kMenuPadDown = 0x0040;
inline constexpr uint16_t kMenuPadLeft = 0x0080;
inline constexpr uint16_t kMenuPadDirections = 0x00F0;
inline constexpr uint16_t kMenuPadY = 0x1000;
inline constexpr uint16_t kMenuPadA = 0x4000;
inline constexpr uint16_t kMenuPadFace = 0xF000;
// Left shoulder, left trigger and left stick click: hides and shows the menu.
inline constexpr uint16_t kMenuPadViewCombination = 0x0502;

// The input words of the pads that drive the menu: the held and
// pressed-or-repeating words of both input sources ORed, the newly pressed
// word, and the first source's repeating word alone.
struct MenuPadWords {
  uint16_t held;
  uint16_t pressed;
  uint16_t repeat;
  uint16_t repeat_first;
};
// The words of `player`'s pad.
MenuPadWords MenuPadOfPlayer(int32_t player);
// The words of the owner's pad, or of both pads ORed for owner 2; all 0 while
// the missing-controller notice is up.
MenuPadWords MenuPadOfOwner();
// The pad of the player the owner names, alone (0 while the notice is up).
MenuPadWords MenuPadOfOwnerAlone();
// How many of the driving pads hold the view combination this frame (none while the notice is up).
int32_t MenuViewCombinations();

// Plays `sound` on slot 0 at the sound-effect volume.
void MenuPlaySound(int32_t sound);
// Stores `state` as the update function of `task`.
void MenuSetState(uint32_t task, uint32_t state);
// Shows or hides slot `slot` of side 0's HUD object.
void MenuSlotShow(int32_t slot, bool shown);
// The item id at the cursor.
uint16_t MenuItemAtCursor();

// The control task's states; the confirmation's and the command page's are theirs.
void BattleMenuStateOpening(uint32_t task);
void BattleMenuStateSelect(uint32_t task);
void BattleMenuStateClose(uint32_t task);
void BattleMenuAdjustOption();
