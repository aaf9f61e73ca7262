// Values of the HUD that the game data would supply and nothing fixes: the
// status files of each character, the skill lists whose images the status
// files hold, the special skill of each character, and the HUD's own files.
// The file ids must match data.
#pragma once

#include <array>
#include <cstdint>

#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"

namespace hud_constants {

// The status files of character c: its status image file, the portrait file
// and the command list file, among the character's files.
inline constexpr int32_t kStatusImageFileOf = 22;
inline constexpr int32_t kPortraitFileOf = 23;
inline constexpr int32_t kCommandListFileOf = 24;
// The common status image file.
inline constexpr int32_t kCommonStatusFile = 211;
// The ids whose images the common status file holds, one image each.
inline constexpr int16_t kStatusCommonIds[4] = {0, 182, 183, 300};
// Each character's special skill.
inline constexpr int16_t kSpecialSkillBase = 200;
// List 1 of a character (images of its own file, after list 2's): its special
// skill, the character table's default list (the skills a battle without a
// skill choice hands every fighter, which the command list files name) and
// the two skills every character shows; list 2 (the skills whose commands
// come from the command file's placeholder record) is given to the characters
// whose command files carry one.
inline constexpr int16_t kList1Shared[2] = {182, 183};
inline constexpr int32_t kList1Length = 1 + kCharacterDefaultSkillCount + 2;
inline constexpr std::array<int16_t, kList1Length> StatusList1Of(int32_t character) {
  std::array<int16_t, kList1Length> list{};
  list[0] = static_cast<int16_t>(kSpecialSkillBase + character);
  for (int16_t k = 0; k < kCharacterDefaultSkillCount; ++k) list[1 + k] = kCharacterFirstDefaultSkill + k;
  list[1 + kCharacterDefaultSkillCount] = kList1Shared[0];
  list[2 + kCharacterDefaultSkillCount] = kList1Shared[1];
  return list;
}
inline constexpr int32_t kList2Length = 3;
inline constexpr int16_t kList2Base = 260;
inline constexpr int32_t kList2Characters[2] = {22, 23};

// The HUD files: sprite sheet and shape file (-1 none) [gHudFileIds], and the common HUD data file.
inline constexpr int32_t kHudFileIds[2] = {212, 213};
inline constexpr int32_t kHudCommonDataFile = 2573;

}  // namespace hud_constants

namespace hud_constants {

// The texel inset of a digit cell and the alpha of a dimmed panel [Kalpha].
inline constexpr float kHudAlpha = 0.5f;
// The glow copies: their alpha factor, their mode bits and the step between them.
inline constexpr float kHudGlowFactor = 0.5f;
inline constexpr float kHudGlowStep = 2.0f;
inline constexpr uint32_t kHudGlowModeBits = 0x20B;
// The selector HUD sprites are drawn with, and the fixed atlas's entry.
inline constexpr uint32_t kHudSpriteSelector = 1084000000u;
inline constexpr int32_t kHudFixedAtlas = 26;
// The near corner of the full-frame backdrop.
inline constexpr float kHudBackdropNear[2] = {0.0f, 0.0f};

// A digit style: the data block (an index of the resource block's data words
// from the sprite sheet's), the selector, the atlas's texture entry, the size
// of one cell and the top-left of digit 0's cell. The digits' atlases are
// sheet images 27 and 28, which nothing else draws: the command page's
// header draws images 24 and 25 whole.
struct DigitStyle {
  int32_t data_index;
  uint32_t selector;
  int32_t sprite_id;
  float cell_u;
  float cell_v;
  float origin_u;
  float origin_v;
};
inline constexpr DigitStyle kHudDigitStyles[] = {
    {0, kHudSpriteSelector, 27, 16.0f, 24.0f, 0.0f, 0.0f},
    {0, kHudSpriteSelector, 27, 12.0f, 16.0f, 0.0f, 48.0f},
    {0, kHudSpriteSelector, 28, 20.0f, 28.0f, 128.0f, 0.0f},
    {0, kHudSpriteSelector, 28, 10.0f, 14.0f, 128.0f, 56.0f},
};

// The panel sprites of the fixed atlas: u, v of the top-left and bottom-right;
// plates of 64 x 16, four a row, wide enough for a direction and three buttons.
inline constexpr int32_t kHudPanelCount = 26;
struct PanelRect {
  float u_left, v_top, u_right, v_bottom;
};
inline constexpr PanelRect kHudPanels[kHudPanelCount] = {
    {0, 0, 64, 16},     {64, 0, 128, 16},   {128, 0, 192, 16},  {192, 0, 256, 16},  {0, 16, 64, 32},
    {64, 16, 128, 32},  {128, 16, 192, 32}, {192, 16, 256, 32}, {0, 32, 64, 48},    {64, 32, 128, 48},
    {128, 32, 192, 48}, {192, 32, 256, 48}, {0, 48, 64, 64},    {64, 48, 128, 64},  {128, 48, 192, 64},
    {192, 48, 256, 64}, {0, 64, 64, 80},    {64, 64, 128, 80},  {128, 64, 192, 80}, {192, 64, 256, 80},
    {0, 80, 64, 96},    {64, 80, 128, 96},  {128, 80, 192, 96}, {192, 80, 256, 96}, {0, 96, 64, 112},
    {64, 96, 128, 112},
};

}  // namespace hud_constants

namespace hud_constants {

// The HUD's colours [gHudColourDefault, gHudColourTimer, gHudColourWarn, gHudColourClock, gHudColourMenuFrame,
// gHudColourMenuPage, gHudBannerVectorInit].
struct Colour {
  float r, g, b, a;
};
inline constexpr Colour kHudColourDefault{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour kHudColourTimer{1.0f, 0.95f, 0.6f, 1.0f};
inline constexpr Colour kHudColourWarn{1.0f, 0.3f, 0.2f, 1.0f};
inline constexpr Colour kHudColourClock{0.8f, 0.9f, 1.0f, 1.0f};
inline constexpr Colour kHudColourMenuFrame{0.2f, 0.25f, 0.4f, 0.85f};
inline constexpr Colour kHudColourMenuPage{0.9f, 0.9f, 0.9f, 1.0f};
inline constexpr Colour kHudBannerVectorInit{1.0f, 1.0f, 1.0f, 1.0f};
// The timer's infinite image: its size and texture rectangle.
inline constexpr float kHudInfiniteSize[2] = {48.0f, 32.0f};
inline constexpr float kHudInfiniteUV[4] = {192.0f, 96.0f, 240.0f, 128.0f};
// The alpha of the timer's fraction digits, and the fraction digits' scales
// [Ka, Kb]: tenths and hundredths of the second's 60 frames; the clock's
// hundredths [K1 x K2].
inline constexpr float kHudFractionAlpha = 0.8f;
inline constexpr float kHudTimerKa = 10.0f / 60.0f;
inline constexpr float kHudTimerKb = 100.0f / 60.0f;
inline constexpr float kHudClockK1 = 100.0f;
inline constexpr float kHudClockK2 = 1.0f / 60.0f;

}  // namespace hud_constants

namespace hud_constants {

// The status gauges: the fraction of a bar per unit [Kfill], the bar colours
// by bar number [gHudBarColours], the flash colour, the meter's two colours,
// and the step between trail segments per side.
inline constexpr float kHudFill = 0.01f;
inline constexpr int32_t kHudBarColourCount = 8;
inline constexpr Colour kHudBarColours[kHudBarColourCount] = {
    {1.0f, 0.85f, 0.2f, 1.0f}, {0.3f, 1.0f, 0.3f, 1.0f}, {0.2f, 0.7f, 1.0f, 1.0f}, {0.8f, 0.4f, 1.0f, 1.0f},
    {1.0f, 0.5f, 0.1f, 1.0f},  {1.0f, 0.3f, 0.6f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {1.0f, 1.0f, 0.6f, 1.0f},
};
inline constexpr Colour kHudColourFlash{1.0f, 1.0f, 1.0f, 0.6f};
inline constexpr Colour kHudColourSlot20{0.3f, 0.8f, 1.0f, 1.0f};
inline constexpr Colour kHudColourSlot21{1.0f, 1.0f, 1.0f, 0.8f};
inline constexpr float kHudTrailStep[2] = {8.0f, -8.0f};
// The trail's bar markers: at most three show.
inline constexpr int32_t kHudTrailMarkers = 3;

// The status elements: the name plate's tint [Kplate], the skill wheel (its
// direction on side 1 [Kdir], the label offsets [Klabel, Klabel1], the start
// angle [Kstart], the angle unit in radians [Kangle], the spacing of up to
// four entries [Kstep4] and the wheel's period [Kwheel]), the statistics'
// scale [K4], the skill banner's alpha [Kbanner] and the icons' texture cells
// by side and display kind [gHudSkillIconUVs].
inline constexpr float kHudPlateTint = 0.6f;
inline constexpr float kHudWheelDir1 = -1.0f;
inline constexpr float kHudLabel = 12.0f;
inline constexpr float kHudLabel1 = -12.0f;
inline constexpr float kHudWheelStart = 0.0f;
inline constexpr float kHudWheelAngle = 6.2831855f / 65536.0f;
inline constexpr float kHudWheelStep4 = 16384.0f;
inline constexpr float kHudWheelPeriod = 65536.0f;
inline constexpr float kHudStatsScale = 100.0f;
inline constexpr float kHudBannerAlpha = 0.7f;
inline constexpr float kHudIconWidth = 44.0f;
inline constexpr int32_t kHudIconKinds = 3;
inline constexpr float kHudSkillIconUVs[2 * kHudIconKinds][4] = {
    {0, 192, 32, 224},   {32, 192, 64, 224},   {64, 192, 96, 224},
    {96, 192, 128, 224}, {128, 192, 160, 224}, {160, 192, 192, 224},
};

}  // namespace hud_constants

namespace hud_constants {

// The drawers: the character data's selector base and step, the life trail's
// colour, the player counters' anchors per side, digit size and colour, and
// the centre counters' offsets and digit size [Kx, Ky, Ks].
inline constexpr uint32_t kHudCharacterSelector = 1084000200u;
inline constexpr uint32_t kHudCharacterSelectorStep = 16;
inline constexpr Colour kHudTrailColour{1.0f, 0.2f, 0.1f, 0.8f};
// The player counters stand right of side 0's meter and left of side 1's,
// at the meter's height: side 0's icons from x 330 and its number after them,
// side 1's number ending at x 630 with its icons before it (the same span
// mirrored for one digit), inside the 16:9 frame and clear of the skill wheel.
inline constexpr float kHudCounterAnchors[2][4] = {{330.0f, 78.0f, 0.0f, 1.0f}, {630.0f, 78.0f, 0.0f, 1.0f}};
inline constexpr float kHudCounterSize = 16.0f;
inline constexpr Colour kHudCounterColour{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kHudCentreCountX = 20.0f;
inline constexpr float kHudCentreCountY = 4.0f;
inline constexpr float kHudCentreCountSize = 12.0f;
// The portrait flash's override level and colour.
inline constexpr uint32_t kHudFlashLevel = 0xFF;
inline constexpr uint32_t kHudFlashColour = 0xB4FE7AFFu;

}  // namespace hud_constants

namespace hud_constants {

// The battle-mode-4 panels: the input icons by kind and input code column
// [gHudInputIconTable], the arrows' texture origins [gHudArrowUVs], the
// statistics panel's origin, colours, row height [Ks], label width [Kw],
// side distance [Kside], arrow phase [Kt], symbol cells [Ksym0, Ksym1] and
// trend colours, and the command band's colour, half height [Kb], side-1
// start [Kx1], icon lift [Kiy] and icon gap [Ksp].
// The icon table's rows are an input's direction (none, forward, back), its
// columns its buttons (none, 1, 2, 4, 8 with any others, 1+2, 1+4, 2+4,
// 1+2+4): every input a command can hold has a panel of its own, the single
// buttons 1, 2 and 4 on panels 1 to 3 as the command lists name them; a
// direction alone has one too, for the lists, and no input (which no command
// holds) none.
inline constexpr int32_t kHudInputIcons[3][9] = {
    {-1, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 9, 10, 11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22, 23, 24, 25}};
inline constexpr float kHudArrowUVs[2][2] = {{0.0f, 240.0f}, {42.0f, 240.0f}};
// The statistics panel starts under side 0's portrait, inside the 80 to 880
// that a 16:9 frame shows of the 960-wide layout; side 1's mirrors it for
// rows of four digits (the label, the arrow, the digits and the sign: 148 units).
inline constexpr float kHudStatsOrigin[2] = {96.0f, 300.0f};
inline constexpr Colour kHudStatsColours[2] = {{1.0f, 0.9f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
inline constexpr float kHudStatsRow = 14.0f;
inline constexpr float kHudStatsLabel = 64.0f;
inline constexpr float kHudStatsSide = 620.0f;
inline constexpr float kHudArrowPhase = 100.0f;
inline constexpr float kHudStatsSymbol[2] = {140.0f, 154.0f};
inline constexpr Colour kHudTrendUp{0.4f, 1.0f, 0.4f, 1.0f};
inline constexpr Colour kHudTrendDown{1.0f, 0.4f, 0.4f, 1.0f};
inline constexpr Colour kHudCommandBand{0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr float kHudCommandBandHalf = 16.0f;
inline constexpr float kHudCommandSide1 = 500.0f;
inline constexpr float kHudCommandLift = 2.0f;
inline constexpr float kHudCommandGap = 2.0f;
// The layout width of the HUD draw tasks [Lw] and the share of the spare width left of it [Kc].
inline constexpr float kHudLayoutWidth = 960.0f;
inline constexpr float kHudCentreFactor = 0.5f;

}  // namespace hud_constants

namespace hud_constants {

// The statistics task's scale of the fighter's two floats [K0, K1], the same
// as the HUD start's, so an unchanged value shows no trend.
inline constexpr float kHudStatsOffset = 0.0f;
// The largest value the best of the second statistic keeps.
inline constexpr int32_t kHudStatsLargest = 999999999;
// The trend words' start value.
inline constexpr int32_t kHudTrendStart = 100;
// The shape animation's two entries of the HUD shape file.
inline constexpr int32_t kHudShapeEntries[2] = {78, 79};

}  // namespace hud_constants

namespace hud_constants {

// The command page's rows as the layout places their backgrounds: the first
// row's top and the row pitch, which the battle menu's page and its scroll
// step by too.
inline constexpr float kHudPageRowsTop = 112.0f;
inline constexpr float kHudPageRowPitch = 80.0f;

}  // namespace hud_constants
