// The battle menu's read-only data: the item lists per battle mode, what each
// item leaves as the menu's choice, the option items' value counts, the label
// and value images, the layout and the speeds of its animations and sounds.
#pragma once

#include <cstdint>

#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_interface.h"

namespace battle_menu {

// Item ids: their behaviour is fixed, their lists are data.
enum MenuItem : uint16_t {
  kItemContinue = 0,
  kItemCommands = 1,
  kItemInert = 2,
  kItemQuit = 3,
  kItemRestart = 4,
  kItemRetry = 5,
  kItemEnd = 6,
  kItemEndConfirmed = 7,
  kItemQuitConfirmed = 8,
  kItemNext = 9,
  kItemLeave = 10,
  kItemCommandsAlt = 11,
  kItemOptionFirst = 12,
  kItemOptionLast = 17,
  kItemIdCount = 18,
};
inline constexpr int32_t kOptionCount = 6;

// The choice each item leaves [gBattleMenuResults]; only closing and confirmed items close the menu.
inline constexpr int16_t kItemResults[kItemIdCount] = {
    kMenuChoiceContinue, kMenuChoiceContinue, kMenuChoiceContinue, kMenuChoiceLeave,    kMenuChoiceAgain,
    kMenuChoiceAgain,    kMenuChoiceEnd,      kMenuChoiceEnd,      kMenuChoiceLeave,    kMenuChoiceContinue,
    kMenuChoiceLeave,    kMenuChoiceContinue, kMenuChoiceContinue, kMenuChoiceContinue, kMenuChoiceContinue,
    kMenuChoiceContinue, kMenuChoiceContinue, kMenuChoiceContinue,
};

// The item lists per battle mode [gBattleMenuItemTables]: the pause menu's,
// then the decision menu's. Side 0's HUD object has room for seven items
// after the cursor bar (slots 84 to 91). The round's menu phase opens the
// decision menus of modes 0 (single battles: it acts on leave and again) and 1
// (versus: leave, again and end), so those lists hold only such items. The
// inert item does nothing when chosen, so no list offers it: a player would
// find it dead.
inline constexpr int32_t kItemListLongest = 7;
struct ItemList {
  int16_t count;
  uint16_t ids[kItemListLongest];
};
inline constexpr int32_t kBattleModes = 7;
inline constexpr ItemList kItemLists[kBattleModes][2] = {
    {{4, {kItemContinue, kItemCommands, kItemRestart, kItemQuit}}, {2, {kItemRetry, kItemQuitConfirmed}}},
    {{3, {kItemContinue, kItemCommands, kItemQuit}}, {2, {kItemRetry, kItemLeave}}},
    {{4, {kItemContinue, kItemCommands, kItemRestart, kItemQuit}}, {3, {kItemNext, kItemRetry, kItemQuitConfirmed}}},
    {{2, {kItemContinue, kItemEndConfirmed}}, {2, {kItemNext, kItemEnd}}},
    {{7, {kItemContinue, kItemCommandsAlt, 12, 13, 14, 17, kItemQuit}}, {2, {kItemRetry, kItemLeave}}},
    {{2, {kItemContinue, kItemQuit}}, {1, {kItemLeave}}},
    {{2, {kItemContinue, kItemQuit}}, {2, {kItemNext, kItemLeave}}},
};
// The values of options 0..5 [gBattleMenuOptionCounts]; option 0's value 3 swaps item 13 in for 14 to 16. Option
// 5 is the HUD's overlays word, two bits, whose 3 (both overlays) the battle starts with, so it steps through all four.
inline constexpr int32_t kOptionCounts[kOptionCount] = {4, 3, 3, 2, 2, 4};
inline constexpr int32_t kOptionSwapValue = 3;

// The sheet images: label per item id [gMenuLabelSprites], the option values
// per option [gMenuOptionValueSprites], the confirmation's yes and no
// [gMenuConfirmList], the cursor bar, and the notices of a missing controller
// (kNoticeImage + player).
inline constexpr int16_t kLabelSprites[kItemIdCount] = {30, 31, 32, 33, 34, 35, 36, 37, 38,
                                                        39, 40, 31, 41, 42, 43, 44, 45, 46};
inline constexpr int16_t kOptionValueSprites[kOptionCount][4] = {
    {50, 51, 52, 53}, {54, 55, 56, -1}, {57, 58, 59, -1}, {60, 61, -1, -1}, {60, 61, -1, -1}, {62, 63, 64, 67},
};
inline constexpr int16_t kConfirmLabels[2] = {69, 70};
inline constexpr int32_t kCursorImage = 22;
inline constexpr int32_t kNoticeImage = 71;
// The label colours by availability: unavailable, normal, under the cursor [gMenuLabelColours].
inline constexpr float kLabelColours[3][4] = {
    {0.4f, 0.4f, 0.4f, 0.6f}, {0.85f, 0.85f, 0.85f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}};

// Layout: the menu centre [cx, cy], the frame unit [U, M], the half factor
// [Kc, K], a centred label's lead [lf], the list's place inside the window,
// the cursor bar's texture rows by menu, and the confirmation's rest height.
inline constexpr float kCentreX = 480.0f;
inline constexpr float kCentreY = 272.0f;
inline constexpr float kUnit = 32.0f;
inline constexpr float kHalf = 0.5f;
inline constexpr float kLabelLead = -0.5f;
inline constexpr float kListInsetX = 32.0f;
// The window reaches (n + K) x K + 1 units of M above and below its middle
// for n rows one M apart, so the rows stand centred in it, 1 + K x K units of
// M from its top and bottom edges, and the cursor bar on their first row.
inline constexpr float kListInsetY = (1.0f + kHalf * kHalf) * kUnit;
inline constexpr float kCursorInsetY = kListInsetY;
inline constexpr int32_t kCursorRowPause = 2;
inline constexpr float kConfirmRestY[2] = {-56.0f, 56.0f};
// The confirmation fades in over the second half of its growth: the dark copy
// of the menu window (drawn without its rows), drawn at the fade, dims it to
// half at most; the dialog's frame, drawn at the fade times the factor, ends
// opaque over it.
inline constexpr float kConfirmFadeFrom = 0.5f;
inline constexpr float kConfirmAlpha = 1.0f / (1.0f - kConfirmFadeFrom);

// The window's opening and closing: 16 frames along a quarter sine.
inline constexpr int32_t kOpenFrames = 16;
inline constexpr float kOpenAngle = 3.14159265f / 2.0f;
inline constexpr float kOpenSpeed = 1.0f / 15.0f;
inline constexpr float kFrameAlpha = 0.85f;

// Sounds, on slot 0 of bank 0.
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundBack = 5;
inline constexpr int32_t kSoundOpen = 21;
inline constexpr int32_t kSoundClose = 22;

// The backdrop: fade-in speed (the opening's 16 frames reach the normal
// level), fade-out factor, idle dimming after 9,000 frames, its speed, the
// return factor and the normal level, the level's two limits (the lower one
// 0.0 while fading in or out), and the notice's fade step.
inline constexpr float kDimFadeIn = 1.0f / 32.0f;
inline constexpr float kDimFadeOut = 1.0f / 15.0f;
inline constexpr int32_t kDimIdleFrames = 9000;
inline constexpr float kDimIdleSpeed = 0.01f;
inline constexpr float kDimReturn = 0.1f;
inline constexpr float kDimNormal = 0.5f;
inline constexpr float kDimLow = 0.5f;
inline constexpr float kDimHigh = 0.8f;
inline constexpr float kNoticeStep = 0.1f;

}  // namespace battle_menu

namespace battle_menu {

// The command list page: its window corners, the cursor bar's place on it,
// the scroll animation's frames, factor and row height, and its rows. The
// window reaches left past the header's caption (from x 128; the window's
// left edge at 104) and right past the scroll bar (to 780).
inline constexpr float kPageTopLeft[4] = {-376.0f, -184.0f, 0.0f, 1.0f};
inline constexpr float kPageBottomRight[4] = {300.0f, 176.0f, 0.0f, 1.0f};
inline constexpr float kPageCursor[2] = {480.0f, 84.0f};
inline constexpr float kScrollFrames = 8.0f;
inline constexpr float kScrollFactor = 1.0f / 8.0f;
inline constexpr float kRowHeight = hud_constants::kHudPageRowPitch;
inline constexpr int32_t kPageRows = 4;

}  // namespace battle_menu

namespace battle_menu {

// The command page's drawing: the list's clip rectangle [c1..c4], the rows
// (first row's y [ry0], pitch [rp], icon x and drop [ix, iy], name x [rx],
// steps to the second image and the input codes [d1, d2], the codes' gap
// [cg]), where the name plate goes [px, py], the header's y [hy], the counter
// (right end, y, digit size [nx, ny, nd]), and the scroll bar (track [tx0,
// tx1, tb], thumb [tbase, tmove, bx0, bx1, bh], texture u [au0..au2], arrows
// [ax0, ax1, uy0, dy0, dy1]).
struct CommandPageLayout {
  float clip[4];
  float row_top, row_pitch, icon_x, icon_drop, name_x, second_drop, codes_drop, code_gap;
  float plate_x, plate_y, header_y;
  float counter_right, counter_y, digit;
  float track_x0, track_x1, track_bottom;
  float thumb_base, thumb_travel, thumb_x0, thumb_x1, thumb_height;
  float arrow_u0, arrow_u1, thumb_u1;
  float arrow_x0, arrow_x1, up_top, down_top, down_bottom;
};
// The page stands between the header's caption (from x 128 to 256) and the scroll bar,
// its window round both, inside the 450 units of height a 16:9 frame shows and the cursor
// bar along its top above the rows, with the subject's name plate on it (its
// name image from x 400 to 560, over the bar's 384 to 576), clear of the HUD's
// own plate above the window. The clip's left edge does not follow the
// layout's centring: at 100 it lies left of the rows in a 16:9 frame, which
// shows the layout from 80.
// A row's contents (name, note d1 below, codes d2 below that, the frame unit
// to the next row) take one row pitch, which the scroll moves by.
inline constexpr CommandPageLayout kCommandPage{
    {100.0f, hud_constants::kHudPageRowsTop, 740.0f, 432.0f},
    120.0f,
    kRowHeight,
    280.0f,
    16.0f,
    320.0f,
    24.0f,
    24.0f,
    2.0f,
    400.0f,
    88.0f,
    90.0f,
    740.0f,
    92.0f,
    16.0f,
    744.0f,
    752.0f,
    432.0f,
    120.0f,
    296.0f,
    742.0f,
    754.0f,
    16.0f,
    200.0f,
    216.0f,
    232.0f,
    740.0f,
    756.0f,
    104.0f,
    432.0f,
    448.0f,
};
static_assert(kCommandPage.second_drop + kCommandPage.codes_drop + kUnit == kCommandPage.row_pitch,
              "a row's contents take one row pitch");
// The selectors of the status images: a character's portrait, the common file, a character's names.
inline constexpr uint32_t kPortraitSelector = 1084000200u;
inline constexpr uint32_t kCommonSelector = 1084000500u;
inline constexpr uint32_t kNamesSelector = 1084000800u;
inline constexpr int32_t kHeaderImage = 24;
inline constexpr int32_t kHeaderOptionsImage = 25;

}  // namespace battle_menu
