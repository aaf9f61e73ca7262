// Constants of screen I, the three-item carousel of the front-end menu. The
// game image holds the float values; the files 925, 924 and 932 must agree
// with the images, animations and place table they name.
#pragma once

#include <array>
#include <cstdint>

namespace screen_i {

// Files, in request order: the data package, the sprite sheet, the animation data.
inline constexpr int32_t kPackageFile = 925;
inline constexpr int32_t kSheetFile = 924;
inline constexpr int32_t kAnimationFile = 932;
inline constexpr std::array<int32_t, 3> kFiles = {kPackageFile, kSheetFile, kAnimationFile};
// Request slots and data slots (the data slots hold package, animation data, sheet).
inline constexpr int32_t kPackageRequest = 0;
inline constexpr int32_t kSheetRequest = 1;
inline constexpr int32_t kAnimationRequest = 2;
inline constexpr int32_t kPackageData = 0;
inline constexpr int32_t kAnimationData = 1;
inline constexpr int32_t kSheetData = 2;

// Task slots: the main task, the animated sprite, the three item tasks, the stream queue.
inline constexpr int32_t kMainTask = 0;
inline constexpr int32_t kAnimSpriteTask = 1;
inline constexpr int32_t kFirstItemTask = 2;
inline constexpr int32_t kStreamQueueTask = 5;
inline constexpr int32_t kTaskSlots = 6;
inline constexpr int32_t kItems = 3;

// Tasks: group 8, class 2.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kClassBits = 2;
inline constexpr uint32_t kMainPriority = 0x6000;
inline constexpr uint32_t kAnimSpritePriority = 0x6100;
inline constexpr uint32_t kItemPriority = 0x6300;
inline constexpr uint32_t kStreamQueuePriority = 0x6300;
inline constexpr const char* kMainTaskName = "ScreenI";
inline constexpr const char* kItemTaskName = "ScreenIItem";

// The element group: 11 slots whose element k draws at priority 0x6F00 + k, over the package with parameter 0x4500.
inline constexpr uint32_t kGroupSlots = 11;
inline constexpr uint32_t kGroupPriority = 0x6F00;
inline constexpr uint32_t kGroupDataParam = 0x4500;
// The animated sprite's data parameter.
inline constexpr uint32_t kAnimSpriteDataParam = 0x8E00;

// Elements and the images they show.
inline constexpr std::array<int32_t, 3> kFrameElements = {0, 1, 2};
inline constexpr std::array<int32_t, 3> kFrameImages = {2, 1, 0};
inline constexpr int32_t kOverlayElement = 3;
inline constexpr int32_t kFirstItemElement = 4;
inline constexpr std::array<int32_t, 3> kIntroItemImages = {4, 6, 8};
inline constexpr std::array<int32_t, 3> kRestItemImages = {3, 5, 7};  // item 0, 1, 2 on the carousel
inline constexpr int32_t kPlaceTableImage = 9;
inline constexpr int32_t kDecidedItemImage = 10;
inline constexpr int32_t kHandBackElement = 7;  // the hand-back waits for it
inline constexpr std::array<int32_t, 3> kDecisionElements = {7, 8, 9};
inline constexpr std::array<int32_t, 3> kDecisionImages = {13, 11, 12};
inline constexpr int32_t kIntroElement = 10;
inline constexpr int32_t kIntroImage = 14;
inline constexpr int32_t kIntroLoopImage = 15;
// The value an item element draws with is the item number plus this.
inline constexpr int32_t kItemDrawValueBase = 3;
// Animations of file 932: item s plays s when it may be chosen, s + 2 when it is locked.
inline constexpr int32_t kLockedAnimationOffset = 2;

// Element modes.
inline constexpr int32_t kModeOnceRemove = -1;
inline constexpr int32_t kModeOnceHold = 0;
inline constexpr int32_t kModeOnceThenRepeat = 3;
// Element state bits: the end held, the element gone.
inline constexpr int32_t kStateHeld = 0x2;
inline constexpr int32_t kStateGone = 0x8;

// Streams and sounds.
inline constexpr int32_t kMusicChannel = 0;
inline constexpr uint32_t kMusicStream = 1259;
inline constexpr int32_t kQueueChannel = 1;
inline constexpr uint32_t kIntroStream = 1380;
inline constexpr uint32_t kDecisionStream = 1381;
inline constexpr int32_t kIntroSound = 26;
inline constexpr int32_t kTurnSound = 2;
inline constexpr int32_t kChoiceSound = 3;
inline constexpr int32_t kCancelSound = 5;
inline constexpr int32_t kRefusedSound = 6;
inline constexpr int32_t kDecisionSound = 1;

// Scene request of a cancel.
inline constexpr int32_t kCancelScene = 5;

// Frame counts.
inline constexpr int32_t kUncoverWait = 25;
inline constexpr int32_t kIntroFrames = 100;
inline constexpr int32_t kReenterFrames = 36;
inline constexpr int32_t kMoveWaitFrames = 32;
inline constexpr int32_t kDecidedFrames = 32;
inline constexpr int32_t kMoveSteps = 30;  // a move and the slide after a choice

// The overlay (element 3): a black rectangle from (0, 0) to (W, H) at depth Z, over the whole 960 x 720 layout.
inline constexpr float kOverlayDepth = 50.0f;
inline constexpr float kOverlayWidth = 960.0f;
inline constexpr float kOverlayHeight = 720.0f;
inline constexpr float kOverlayAlpha = 0.5f;             // at set-up
inline constexpr float kReenterFadeIn = 0.5f / 35.0f;    // per frame of the re-entry
inline constexpr float kHandBackFadeLength = 32.0f;      // frames of the hand-back fade
inline constexpr float kHandBackFadeOut = 0.5f / 32.0f;  // alpha per frame left of the fade

// The carousel: a turn of one place is 30 steps of a; the angle of one place is b x c.
inline constexpr float kStepFraction = 1.0f / 30.0f;
inline constexpr float kAngleTurns = 1.0f / 3.0f;             // b: a place is a third of a turn
inline constexpr float kAngleTurn = 6.28318530717958647692f;  // c: a turn in radians
inline constexpr float kRadiusX = 200.0f;
inline constexpr float kCentreX = 480.0f;  // the middle of the 960-wide layout
inline constexpr float kScaleAmplitude = 0.25f;
inline constexpr float kScaleCentre = 0.75f;
inline constexpr float kBrightnessCentre = 0.6f;
inline constexpr float kDim = 0.4f;  // the brightness amplitude and the alpha of a locked item

}  // namespace screen_i
