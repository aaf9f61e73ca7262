// Constants of screen L, the side-choice screen of the front-end menu. The
// float values are this program's own: the screen's sprite sheets (files 922
// and 548) must be drawn for them.
#pragma once

#include <array>
#include <cstdint>

namespace screen_l {

// The two files of each variant: the element group's data block first, then the sprite sheet.
inline constexpr std::array<int32_t, 2> kMode2Files = {923, 922};
inline constexpr std::array<int32_t, 2> kMode4Files = {549, 548};

// The main task.
inline constexpr uint32_t kTaskPriority = 0x6000;
inline constexpr uint32_t kTaskGroupBits = 8;
inline constexpr uint32_t kTaskClassBits = 8;
inline constexpr const char* kTaskName = "screen L";

// The element group.
inline constexpr uint32_t kGroupSlots = 13;
inline constexpr uint32_t kGroupPriority = 0x6F00;
inline constexpr uint32_t kGroupDataParameter = 0x4500;

// Elements and the images they show.
inline constexpr int32_t kOverlayElement = 3;
inline constexpr int32_t kTitleElement = 4;
inline constexpr int32_t kHeadingElement = 5;
inline constexpr int32_t kEffectElementA = 6;
inline constexpr int32_t kEffectElementB = 7;
inline constexpr int32_t kFirstOptionElement = 8;
inline constexpr int32_t kCursorElement = 12;
inline constexpr std::array<int32_t, 3> kBackgroundImages = {4, 2, 0};  // elements 0, 1, 2
inline constexpr int32_t kTitleImage = 5;
inline constexpr int32_t kHeadingImage = 9;
inline constexpr int32_t kHeadingFollowImage = 10;
inline constexpr int32_t kEffectImageA = 7;
inline constexpr int32_t kEffectImageB = 8;
inline constexpr int32_t kClosingTitleImage = 6;
inline constexpr int32_t kClosingHeadingImage = 22;
inline constexpr int32_t kFirstOptionImage = 11;  // option i shows 11 + 2i, confirmed 12 + 2i
inline constexpr int32_t kCursorImage = 19;
inline constexpr int32_t kCursorFollowImage = 20;
inline constexpr int32_t kCursorConfirmImage = 21;

// The side labels in the menu's group: element 3 the first side, element 4 the second. A side
// played from a controller shows the first image of its pair, another the second; the closing
// plays the image before each and then loops the label itself.
inline constexpr int32_t kFirstLabelElement = 3;
inline constexpr int32_t kSecondLabelElement = 4;
inline constexpr std::array<int32_t, 2> kFirstSideLabels = {37, 137};  // by bit 1 of the choice
inline constexpr std::array<int32_t, 2> kSecondSideLabels = {39, 43};  // by bit 0 of the choice

// Sprite modes and state bits.
inline constexpr int32_t kModeRemoveAtEnd = -1;
inline constexpr int32_t kModeHold = 0;
inline constexpr int32_t kModeLoop = 1;
inline constexpr int32_t kModeSwitchThenHold = 2;
inline constexpr int32_t kModeSwitchThenLoop = 3;
inline constexpr int32_t kStateAtEnd = 0x2;
inline constexpr int32_t kStateSwitched = 0x4;
inline constexpr int32_t kStateGone = 0x8;

// Timing in frames.
inline constexpr int32_t kUncoverFrames = 25;
inline constexpr int32_t kHoldFrames = 100;  // before the intro, and before the hand-back of mode 4
inline constexpr int32_t kReenterFadeFrames = 35;
inline constexpr int32_t kFlightFrames = 30;  // the labels stand at their end places from this call on
inline constexpr int32_t kFadeCounterLimit = 70;

// Music and sounds (bank 0).
inline constexpr int32_t kMusicChannel = 0;
inline constexpr uint32_t kMusicStream = 1259;
inline constexpr int32_t kSoundIntro = 1;
inline constexpr int32_t kSoundStep = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundCancel = 5;
inline constexpr int32_t kSoundRefused = 6;

// The choice: four options, the buttons and the scene a cancel asks for.
inline constexpr int32_t kOptions = 4;
inline constexpr uint16_t kConfirmButton = 0x4000;
inline constexpr uint16_t kCancelButton = 0x1000;
inline constexpr uint16_t kPreviousDirection = 0x10;
inline constexpr uint16_t kNextDirection = 0x40;
inline constexpr int32_t kCancelScene = 5;

// The menu's phase while screen L of variant 2 loads.
inline constexpr uint8_t kMenuPhaseSideChoice = 1;

// Chosen values: the overlay's depth and far corner (the 960 x 720 layout), its alpha at the
// opening; the grey of an option that is not selected (also the alpha of an impossible one);
// the cursor's slide step; the overlay's alpha step at re-entry; its fade after the choice,
// alpha = kFadeFactor x (kFadeEnd - n), clear at the counter's limit; the labels' flight:
// t = n x kFlightStep, the fall constant and the first vertical step.
inline constexpr float kOverlayDepth = 1.0f;
inline constexpr float kOverlayWidth = 960.0f;
inline constexpr float kOverlayHeight = 720.0f;
inline constexpr float kOverlayAlpha = 0.5f;
inline constexpr float kDim = 0.4f;
inline constexpr float kSlideStep = 0.25f;
inline constexpr float kReenterAlphaStep = 0.5f / 34.0f;
inline constexpr float kFadeFactor = 0.5f / 70.0f;
inline constexpr float kFadeEnd = 70.0f;
inline constexpr float kFlightStep = 1.0f / 30.0f;
inline constexpr float kFallConstant = 0.5f;
inline constexpr float kFirstVerticalStep = 0.0f;

}  // namespace screen_l
