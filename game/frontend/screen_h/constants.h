// Constants of screen H, the front-end list of 29 entries in three pages. The
// float values and the two entry tables are this module's own; the sheet of
// file 919 must agree with the images, frames and positions they name.
#pragma once

#include <array>
#include <cstdint>

namespace screen_h {

// Files, in request order: the sprite sheet, the element data block, the dialog's two blocks.
inline constexpr std::array<int32_t, 4> kFiles = {919, 920, 1328, 2572};
inline constexpr int32_t kSheetRequest = 0;
inline constexpr int32_t kTexturesRequest = 1;
inline constexpr int32_t kDialogRequestA = 2;
inline constexpr int32_t kDialogRequestB = 3;

// Tasks: group 2, class 0x80000.
inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x80000;
inline constexpr uint32_t kMainPriority = 0x9000;
inline constexpr uint32_t kClearPriority = 0x9010;
inline constexpr uint32_t kAnimPriority = 0x9100;
inline constexpr uint32_t kDrawPriority = 0x9200;
inline constexpr uint32_t kDrawListPriority = 0x9300;
inline constexpr const char* kMainTaskName = "ScreenH";
inline constexpr const char* kDrawTaskName = "ScreenHDraw";
inline constexpr const char* kAnimTaskName = "ScreenHAnim";
inline constexpr const char* kClearTaskName = "ScreenHClear";
inline constexpr const char* kDrawListTaskName = "ScreenHList";
inline constexpr uint32_t kDataParam = 0x10000;

// The element table.
inline constexpr int32_t kElements = 39;
inline constexpr int32_t kOpeningElements = 5;
inline constexpr std::array<int32_t, 5> kOpeningImages = {0, 1, 2, 3, 5};
inline constexpr int32_t kOpeningElement4 = 4;
inline constexpr int32_t kHeaderElement = 5;
inline constexpr int32_t kMarkElement = 6;
inline constexpr int32_t kDetailElement = 7;
inline constexpr int32_t kIncomingDetailElement = 8;
inline constexpr int32_t kUpArrowElement = 9;
inline constexpr int32_t kDownArrowElement = 10;
inline constexpr int32_t kCursorElement = 11;
inline constexpr int32_t kTabElementA = 12;
inline constexpr int32_t kTabElementB = 13;
inline constexpr int32_t kPictureElement = 14;
inline constexpr int32_t kFirstRowElement = 15;  // row r: label 15 + 2r, name 16 + 2r
inline constexpr int32_t kRows = 12;

// Images of the sheet (set 0).
inline constexpr int32_t kOpeningReplayImage = 4;  // element 4 after a page change, then image 5
inline constexpr int32_t kOpeningLoopImage = 5;
inline constexpr int32_t kOpeningPageImage = 6;
inline constexpr int32_t kHeaderImageBase = 7;  // 3g + 7 opening, + 8 loop, + 9 leaving
inline constexpr int32_t kMarkImage = 16;
inline constexpr int32_t kMarkLoopImage = 17;
inline constexpr int32_t kMarkPageImage = 18;
inline constexpr int32_t kUpArrowImage = 19;
inline constexpr int32_t kDownArrowImage = 20;
inline constexpr int32_t kCursorImage = 21;
inline constexpr int32_t kCursorLoopImage = 22;
inline constexpr int32_t kCursorPageImage = 23;
inline constexpr int32_t kCursorChoiceImage = 24;
inline constexpr int32_t kFlashImage = 25;
inline constexpr std::array<int32_t, 4> kTabImages = {26, 27, 28, 29};
inline constexpr int32_t kPictureImageBase = 30;  // 30 + V; 59 for an unavailable row
inline constexpr int32_t kUnavailablePicture = 29;
inline constexpr int32_t kLabelImageBase = 60;  // also the list's origin
inline constexpr int32_t kNameImageBase = 72;   // 72 + V
inline constexpr int32_t kDetailImage = 101;
inline constexpr int32_t kSheetImages = 102;

// Element modes.
inline constexpr int32_t kModeOnceThenSwitch = -1;
inline constexpr int32_t kModeOnceHold = 0;
inline constexpr int32_t kModeLoop = 1;
inline constexpr int32_t kRowHoldLast = -2;

// The list: 29 entries in pages of 7, 10 and 12 rows, five rows shown at a time.
inline constexpr int32_t kEntries = 29;
inline constexpr int32_t kPages = 3;
inline constexpr std::array<int32_t, 4> kPageBase = {0, 7, 17, 29};
inline constexpr std::array<int32_t, 3> kPageRows = {7, 10, 12};
inline constexpr int32_t kWindowRows = 5;
inline constexpr int32_t kRowUnits = 36;  // the window and the marker move 36 units a row

// Pad bits.
inline constexpr uint16_t kPadBack = 0x1000;
inline constexpr uint16_t kPadChoose = 0x4000;
inline constexpr uint16_t kPadUp = 0x10;
inline constexpr uint16_t kPadDown = 0x40;
inline constexpr uint16_t kPadRight = 0x20;
inline constexpr uint16_t kPadLeft = 0x80;

// Sounds, stream and scenes.
inline constexpr int32_t kCursorSound = 2;
inline constexpr int32_t kChooseSound = 3;
inline constexpr int32_t kBackSound = 5;
inline constexpr int32_t kRefusedSound = 6;
inline constexpr int32_t kMusicChannel = 0;
inline constexpr uint32_t kMusicStream = 1258;
inline constexpr int32_t kBackScene = 5;
inline constexpr int32_t kFirstRowScene = 7;
inline constexpr int32_t kEntryScene = 8;
inline constexpr int32_t kDialogKind = 4;
inline constexpr uint32_t kDialogTargetOffset = 208;  // the game state's save identity
inline constexpr int32_t kDialogQuestion = 34;
inline constexpr int32_t kCoverType = 1;

// Frame counts.
inline constexpr int32_t kIntroFrames = 104;
inline constexpr int32_t kUncoverAt = 100;
inline constexpr int32_t kSteps = 10;  // every fade, fold, unfold, slide and wait of the list

// Floats.
inline constexpr float kFadeStep = 0.1f;           // k: ten steps reach full alpha
inline constexpr float kRowPitch = 36.0f;          // P: also the fade zone at each edge of the band
inline constexpr float kFadeSlope = 1.0f / 36.0f;  // C: the zone fades from 1.0 to 0.0
inline constexpr float kClipHeight = 144.0f;       // the band holds the five rows of the window
inline constexpr float kDim = 0.4f;                // the label colour of an unavailable row
inline constexpr float kMarkOffsetX = -24.0f;      // the new-entry mark left of the names
inline constexpr float kDetailDepth = 10.0f;       // z of an incoming detail
inline constexpr float kCursorMoveShare = 0.1f;    // the marker covers one row in ten frames

// The argument of queued scene 8 for each entry (row 0 of a page queues scene 7 with the page).
inline constexpr std::array<int16_t, 29> kSceneArgs = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                                       110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                                                       120, 121, 122, 123, 124, 125, 126, 127, 128};
// The frame of image 101 shown as each entry's detail; negative = no detail (the first row of every page).
inline constexpr std::array<int8_t, 29> kDetailFrames = {-1, 0,  1,  2,  3,  4,  5,  -1, 6,  7,  8,  9,  10, 11, 12,
                                                         13, 14, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

}  // namespace screen_h
