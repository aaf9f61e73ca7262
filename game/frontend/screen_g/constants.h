// Constants of screen G, the animated screen between two scenes. The frame
// counts and float values are this program's own: the sprite sheet of file
// 534 must be drawn for them.
#pragma once

#include <array>
#include <cstdint>

namespace screen_g {

// Files, in request order: the sprite sheet, the data block its sprites draw with, the dialog's two blocks.
inline constexpr std::array<int32_t, 4> kFiles = {534, 535, 1328, 2572};
inline constexpr int32_t kSheetRequest = 0;
inline constexpr int32_t kFirstDataRequest = 1;  // the data slot d holds the file of request d + 1
inline constexpr int32_t kDataSlots = 3;
inline constexpr int32_t kDialogDataSlotA = 1;
inline constexpr int32_t kDialogDataSlotB = 2;

// The main task and the module's other tasks: group 2, class 0x200000.
inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x200000;
inline constexpr uint32_t kMainPriority = 0x9000;
inline constexpr uint32_t kListClearPriority = 0x9010;
inline constexpr uint32_t kFadePriority = 0x9050;
inline constexpr uint32_t kFirstCirclePriority = 0x9051;
inline constexpr uint32_t kAnimPriority = 0x9100;  // + the sprite's number
inline constexpr uint32_t kDrawPriority = 0x9200;  // + the sprite's number
inline constexpr uint32_t kListDrawPriority = 0x9300;
inline constexpr const char* kMainTaskName = "screen G";
inline constexpr const char* kDrawTaskName = "G sprite";
inline constexpr const char* kAnimTaskName = "G animator";
inline constexpr const char* kListClearTaskName = "G list clear";
inline constexpr const char* kListDrawTaskName = "G list draw";
inline constexpr const char* kFadeTaskName = "G fade";
inline constexpr const char* kCircleTaskName = "G circle";

// Task slots: the eight opening sprites, the fade, then image 9's sprite and circle and the extra image's.
inline constexpr int32_t kTaskSlots = 13;
inline constexpr int32_t kOpeningSprites = 8;
inline constexpr int32_t kFadeSlot = 8;
inline constexpr int32_t kSecondImageSlot = 9;
inline constexpr int32_t kSecondCircleSlot = 10;
inline constexpr int32_t kExtraImageSlot = 11;
inline constexpr int32_t kExtraCircleSlot = 12;

// Sprite set 0 draws with the data block of file 535 and this data parameter (+ 0x1000 per set).
inline constexpr uint32_t kSetDataParam = 0x18000;
inline constexpr uint32_t kSetDataParamStep = 0x1000;

// Images: the opening shows 1 to 8, the second part image 9 and the extra image.
inline constexpr int32_t kFirstOpeningImage = 1;
inline constexpr int32_t kSecondImage = 9;
inline constexpr int32_t kNoExtraImage = -1;
// The extra image for the game-state word +0x24 (the first side's fighter), -1 for none.
inline constexpr std::array<int8_t, 25> kExtraImages = {10, 11, 12, 14, -1, -1, 13, -1, -1, -1, -1, 18, -1,
                                                        -1, -1, 15, -1, -1, -1, -1, 16, -1, -1, 17, -1};
// The game mode in which no extra image is ever shown.
inline constexpr int32_t kModeWithoutExtra = 5;
// Frames the opening lasts longer when an extra image follows.
inline constexpr int32_t kExtraOpeningFrames = 30;
// The uncover starts this many frames after the opening's first frame.
inline constexpr int32_t kUncoverDelay = 4;

// What the scene flow is asked for, and the cover of the ending without an extra image.
inline constexpr int32_t kEndingScene = 25;
inline constexpr int32_t kRevealScene = 5;
inline constexpr int32_t kEndingCoverType = 9;

// The reveal: the frames of its three phases (growing, holding, shrinking circles) and its sounds.
inline constexpr std::array<int16_t, 3> kPhaseFrames = {30, 60, 30};
inline constexpr int32_t kPhases = 3;
inline constexpr int32_t kSoundBank = 0;
inline constexpr int32_t kRevealSound = 21;
inline constexpr int32_t kShrinkSound = 22;
inline constexpr int32_t kFadeMode = 0;
inline constexpr int32_t kFadeLevel = 0xFFFFFF;

// The dialog opened at the end of the reveal: kind 4, asking question 34 about the identity in use.
inline constexpr int32_t kDialogKind = 4;
inline constexpr int32_t kDialogQuestion = 34;

// The circles: a fan of a centre and 65 rim vertices (the last closes the rim), drawn as an untextured kind-6
// batch under the first draw-mode word 0x30002.
inline constexpr int32_t kRimVertices = 65;
inline constexpr float kSecondRadius = 200.0f;
inline constexpr float kExtraRadius = 160.0f;
inline constexpr float kCircleDepthOffset = 1.0f;
inline constexpr float kAngleStep = 6.28318530717958647692f / 64.0f;
inline constexpr float kStartAngle = 0.0f;
inline constexpr float kRimVerticalScale = 0.25f;
inline constexpr uint32_t kCircleModeWord = 0x30002;
inline constexpr uint32_t kCircleTexture = 2;
inline constexpr uint32_t kCircleDrawFlags = 0x400;

}  // namespace screen_g
