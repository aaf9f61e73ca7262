// Constants of the front-end menu. The game image holds their values; the
// menu's sprite sheet (file 898) must agree with the images they name.
#pragma once

#include <array>
#include <cstdint>

namespace front_menu {

inline constexpr int32_t kImageFile = 899;  // data with a run-once entry: the element group's first word
inline constexpr int32_t kSheetFile = 898;  // the menu's sprite sheet
inline constexpr int32_t kBackSound = 5;    // going back or leaving

// Items 0..24 have an unlock bit each; item 25 is the random cell's.
inline constexpr int32_t kItems = 25;
inline constexpr uint8_t kRandomItem = 25;
// Grid positions: 21 item cells and the random cell; cell tasks also cover the two decorations.
inline constexpr int32_t kItemCells = 21;
inline constexpr int32_t kRandomPosition = 21;
inline constexpr int32_t kPositions = 22;
inline constexpr int32_t kCellTasks = 24;

// The item at each grid position: every item but the two other forms of item 1 (2 and 24) and
// items 22 and 23, which have no cell; position 3 is the form cell; the random cell holds item 25.
inline constexpr int32_t kFormPosition = 3;
inline constexpr std::array<uint8_t, kPositions> kPosToItem = {0,  3,  4,  1,  5,  6,  7,  8,  9,  10, 11,
                                                               12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 25};
// The position of each item id 0..25: the forms 1, 2 and 24 take the form cell; items 22 and 23 item 0's.
inline constexpr std::array<uint8_t, kItems + 1> kItemToPos = {0,  3,  3,  1,  2,  4,  5,  6,  7,  8, 9, 10, 11,
                                                               12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 0, 3,  21};
// The saved set of each item id in a player record (sets 0..22 at +196, 14 bytes each); the
// forms share item 1's.
inline constexpr std::array<int8_t, kItems> kSetIndex = {0,  1,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                         13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 22, 1};
// The sheet images of each item cell when its item is unlocked and when it is locked.
inline constexpr uint16_t kFirstUnlockedImage = 138;
inline constexpr uint16_t kFirstLockedImage = 159;

// The element group: 43 slots whose element n runs at priority 0x6F00 + n.
inline constexpr uint32_t kGroupSlots = 43;
inline constexpr uint32_t kGroupPriority = 0x6F00;
inline constexpr uint32_t kGroupTextureParam = 0x4000;
inline constexpr int32_t kBackgroundElement = 0;
inline constexpr int32_t kBackgroundImage = 14;
inline constexpr int32_t kFirstCellElement = 13;
inline constexpr int32_t kRandomElement = 34;
inline constexpr int32_t kRandomImage = 81;
inline constexpr int32_t kDecorationElements[2] = {35, 36};
inline constexpr int32_t kDecorationImages[2] = {82, 83};
// The element the resume fade dims on the companion screen's group, and its length in frames.
inline constexpr int32_t kResumeFadeElement = 3;
inline constexpr uint32_t kResumeFadeFrames = 14;

// Tasks (group bits 8): the menu task, the two side tasks, the 24 cell tasks.
inline constexpr uint32_t kTaskGroupBits = 8;
inline constexpr uint32_t kMenuTaskPriority = 0x6000;
inline constexpr uint32_t kMenuTaskClassBits = 2;
inline constexpr uint32_t kSideTaskPriority = 0x6080;
inline constexpr uint32_t kCellTaskPriority = 0x6100;
inline constexpr uint32_t kSideCellClassBits = 8;
inline constexpr const char* kMenuTaskName = "front menu";
inline constexpr const char* kSideTaskName = "front side";
inline constexpr const char* kCellTaskName = "front cell";

// The dialog the menu opens at its start, with its message.
inline constexpr int32_t kDialogKind = 6;
inline constexpr int32_t kDialogMessage = 34;

// The side elements: cursors (1 + side task), labels (3 + side), status panels (5 + side), set
// panels (7 + side, 9 + side), confirmation marks (11 + slot), form pop-up (37/39/41 + side).
inline constexpr int32_t kLabelElement = 3;
inline constexpr int32_t kStatusElement = 5;
inline constexpr int32_t kSetElementA = 7;
inline constexpr int32_t kSetElementB = 9;
inline constexpr int32_t kMarkElement = 11;
inline constexpr int32_t kFormElements[3] = {37, 39, 41};

// The saved selection of the two slots after a reset.
inline constexpr std::array<uint8_t, 2> kResetSelection = {0, 4};

// Colours: a cell at rest; the resume fade's level C x (B - A x frame).
inline constexpr float kRestShade = 0.5f;
inline constexpr float kResumeFadeA = 1.0f / 14.0f;
inline constexpr float kResumeFadeB = 1.0f;
inline constexpr float kResumeFadeC = 1.0f;
// The cursor's slide progress per frame.
inline constexpr float kSlideStep = 0.25f;
// Cells: the highlight's scale and lift, the wobble after the last cursor leaves, the shrink step.
inline constexpr float kHighlightScale = 1.2f;
inline constexpr float kHighlightLift = 1.0f;
inline constexpr float kSmallStep = 0.1f;
inline constexpr float kWobbleStart = 0.5f;
inline constexpr float kWobbleDecay = 1.0f / 30.0f;
inline constexpr float kWobbleGain = 0.2f;
inline constexpr uint32_t kWobbleFrames = 30;
// A form option that is not selected.
inline constexpr float kDim = 0.4f;
// The outro: the companion screen's background depth and its fade over 50 frames.
inline constexpr float kOutroDepth = 10.0f;
inline constexpr float kOutroFadeStep = 1.0f / 50.0f;

}  // namespace front_menu
