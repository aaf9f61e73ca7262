// Constants of the front-end menu. The game image holds their values; the
// menu's sprite sheet (file 898) must agree with the images they name.
#pragma once

#include <array>
#include <cstdint>

#include "game/frontend/screen_l/constants.h"

namespace front_menu {

inline constexpr int32_t kImageFile = 899;  // data with a run-once entry: the element group's first word
inline constexpr int32_t kSheetFile = 898;  // the menu's sprite sheet
inline constexpr int32_t kBackSound = 5;    // going back or leaving
// The stream a single player's choice plays on its way to the tournament.
inline constexpr uint32_t kSingleStream = 1382;

// Items 0..24 have an unlock bit each; item 25 is the random cell's.
inline constexpr int32_t kItems = 25;
inline constexpr uint8_t kRandomItem = 25;
// Grid positions: 21 item cells and the random cell.
inline constexpr int32_t kItemCells = 21;
inline constexpr int32_t kRandomPosition = 21;
inline constexpr int32_t kPositions = 22;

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

// Colours: a cell at rest; the resume fade's level C x (B - A x frame), which goes down from the alpha that
// screen L's overlay stands at when the screen hands back to nothing on the fade's last frame.
inline constexpr float kRestShade = 0.5f;
inline constexpr float kResumeFadeA = 1.0f / static_cast<float>(kResumeFadeFrames);
inline constexpr float kResumeFadeB = 1.0f;
inline constexpr float kResumeFadeC = screen_l::kOverlayAlpha;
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

// Constants of the front-end effect module. The game image holds their values and its three id
// tables; files 900 to 903 and the menu's sheet must agree with them.
namespace front_fx {

inline constexpr int32_t kLabelFile = 903;      // the label sprite sheet
inline constexpr int32_t kPicturesAFile = 900;  // slot 0's pictures
inline constexpr int32_t kPicturesBFile = 902;  // slot 1's pictures
inline constexpr int32_t kMaskFile = 901;       // the wipe mask: rows of raw bytes, no header

// The mask: 385 rows of 460 bytes, of which the first 458 go into the 512 x 512 texture.
inline constexpr uint32_t kMaskRows = 385;
inline constexpr uint32_t kMaskRowBytes = 460;
inline constexpr uint32_t kMaskUsedBytes = 458;
inline constexpr uint32_t kMaskTextureSize = 512;
inline constexpr uint32_t kMaskTextureKind = 2;
inline constexpr uint32_t kBlankTextureSize = 64;
inline constexpr uint32_t kBlankTextureKind = 1;
// The render targets: 464 x 385 entries of which 352 x 296 are drawn; format 4 asks for a target.
inline constexpr uint32_t kTargetWidth = 464;
inline constexpr uint32_t kTargetHeight = 385;
inline constexpr uint32_t kTargetFormat = 4;
inline constexpr uint16_t kTargetUsedWidth = 352;
inline constexpr uint16_t kTargetUsedHeight = 296;
inline constexpr uint32_t kTargetSetParam = 0x6000;
inline constexpr uint32_t kLabelSetParam = 0x5000;

// Tasks: all of group bits 8 and class bits 2.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kClassBits = 2;
inline constexpr uint32_t kControlPriority = 0x6800;
inline constexpr uint32_t kRelayPriority = 0x6808;
inline constexpr uint32_t kPanelPriority = 0x6810;
inline constexpr uint32_t kEchoPriority = 0x6900;
inline constexpr uint32_t kLabelPriority = 0x7010;

// Ids: label image 23 serves every id without a picture of its own; id 25 (the random cell) has one.
inline constexpr int32_t kIds = 26;
inline constexpr int32_t kPlainLabelImage = 23;
inline constexpr int32_t kAlwaysOwnPicture = 25;
// The label image, slot 0's picture entry and slot 1's picture entry of each id 0..25 (the image's
// tables; slot 1's holds two bytes an id, of which the second is read).
inline constexpr std::array<uint8_t, kIds> kLabelImages = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
inline constexpr std::array<uint8_t, kIds> kPicturesA = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                         13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
inline constexpr std::array<uint8_t, 2 * kIds> kPicturesB = {
    0, 0,  0, 1,  0, 2,  0, 3,  0, 4,  0, 5,  0, 6,  0, 7,  0, 8,  0, 9,  0, 10, 0, 11, 0, 12,
    0, 13, 0, 14, 0, 15, 0, 16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 21, 0, 22, 0, 23, 0, 24, 0, 25};
// The labels' key frames: image 34 + slot of the menu's sheet, frames 0 and 1.
inline constexpr int32_t kLabelPathImage = 34;
// The menu element each label's slide-out pushes along: 3 + slot.
inline constexpr int32_t kLabelPushedElement = 3;

inline constexpr float kCentreFactor = 0.5f;
inline constexpr float kFadeStep = 0.05f;      // the labels' cross-fade and the echoes' fade, a frame
inline constexpr float kSlideStep = 16.0f;     // the labels' and panels' slide-out, a frame
inline constexpr float kLabelMinX = -400.0f;   // a sliding label stays drawn while kLabelMinX < x < kLayoutWidth
inline constexpr float kLayoutWidth = 960.0f;  // the front end's 2D layout
// Draw flags and batch states of the labels, panels and passes.
inline constexpr uint32_t kLabelFlags = 0x40000924;
inline constexpr uint32_t kPanelFlags = 0x40000B26;
inline constexpr uint32_t kWipeFlags = 0x40002926;
inline constexpr uint32_t kSnapFlags = 0x40000926;
inline constexpr uint64_t kBatchStateB = 68;
// A pass into a panel's render target begins on the target cleared to this colour (transparent black).
inline constexpr uint32_t kTargetClearColour = 0x00000000;
// The panels: two rectangles side by side, each half of the layout's width, slot 0's on the left
// and slot 1's on the right. Each shows its target's used width and as many rows from the top as
// keep the picture's proportions.
inline constexpr float kPanelWidth = kLayoutWidth / 2.0f;
inline constexpr float kPanelHeight = 269.0f;
inline constexpr float kDepth = 30.0f;
inline constexpr float kPanelU1 = 351.5f;
inline constexpr float kPanelV1 = kCentreFactor + (kPanelU1 - kCentreFactor) * kPanelHeight / kPanelWidth;
inline constexpr float kWipeU1 = 351.5f;
inline constexpr float kWipeV1 = 295.5f;
// The wipe: 32 frames of thresholds kWipeStep x 30 down to kWipeStep x -1; kWipeDone shows the picture whole.
inline constexpr int32_t kWipeFrames = 32;
inline constexpr float kWipeStep = 1.0f / 32.0f;
inline constexpr float kWipeDone = -1.0f / 32.0f;
// The echoes: ten a confirmation, each fainter than the one before, growing about the panel's centre.
inline constexpr int32_t kEchoes = 10;
inline constexpr float kEchoAlphaStep = 0.04f;
inline constexpr float kEchoGrow = 0.02f;
inline constexpr float kEchoRise = -269.0f;
inline constexpr const char* kControlTaskName = "fx control";
inline constexpr const char* kRelayTaskName = "fx relay";
inline constexpr const char* kPanelTaskName = "fx panel";
inline constexpr const char* kEchoTaskName = "fx echo";
inline constexpr const char* kLabelTaskName = "fx label";

}  // namespace front_fx

// Constants of screen A. The game image holds their values and the show's three cue scripts; the
// scripts' places are chosen beside the show's file ids (0x82309418, 14 words) and the show files
// must agree with the images the scripts name.
namespace screen_a {

inline constexpr uint32_t kLayerCuesAddress = 0x82309450;
inline constexpr uint32_t kPictureCuesAddress = 0x82309550;
inline constexpr uint32_t kLineCuesAddress = 0x82309750;
// A script that has not ended after this many cues is taken as damaged: its object idles.
inline constexpr int32_t kMaxCues = 256;

inline constexpr int32_t kShowFiles = 14;
inline constexpr int32_t kLayerSheetSlot = 12;
inline constexpr int32_t kPatchedSheetSlot = 13;
// The image entries of the sheet in slot 13 get these sizes.
inline constexpr int16_t kPatchWidth = 304;
inline constexpr int16_t kPatchHeight = 402;
inline constexpr int16_t kPatchSecondWidth = 456;
inline constexpr int16_t kPatchSecondHeight = 603;

// Tasks (group bits 8, class bits 2): the main task runs first, then pictures, lines and layers.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kClassBits = 2;
inline constexpr uint32_t kMainPriority = 0x6000;
inline constexpr uint32_t kPicturesPriority = 0x6600;
inline constexpr uint32_t kLinesPriority = 0x6700;
inline constexpr uint32_t kLayersPriority = 0x6800;
inline constexpr const char* kMainTaskName = "screen A";
inline constexpr const char* kLayersTaskName = "screen A layers";
inline constexpr const char* kPicturesTaskName = "screen A pictures";
inline constexpr const char* kLinesTaskName = "screen A lines";

// The music, the speed a press gives while skipping is not allowed, the fades and the dialog.
inline constexpr uint32_t kMusicEntry = 1160;
inline constexpr int32_t kFastSpeed = 10;
inline constexpr uint16_t kSkipButtons = 0x5008;  // A, Y, Start
inline constexpr int32_t kTransitionType = 10;
inline constexpr int32_t kFadeOutFrames = 100;
inline constexpr int32_t kDialogWaitFrames = 5;
inline constexpr int32_t kDialogKind = 4;
inline constexpr int32_t kDialogMessage = 34;
inline constexpr int32_t kLeaveScriptEnded = 1;
inline constexpr int32_t kLeaveSkipped = 2;

inline constexpr float kCentreFactor = 0.5f;
inline constexpr float kRamp50 = 1.0f / 50.0f;
inline constexpr float kRamp100 = 1.0f / 100.0f;
inline constexpr float kRamp5 = 1.0f / 5.0f;
inline constexpr float kBlinkAmp = 0.5f;  // also the step between the layers' depths
inline constexpr float kBlinkBase = 0.5f;
inline constexpr float kLayerDepth = 10.0f;
// The show stands in the middle of the front end's 960 x 448 layout (every output shows its middle): the layers
// centred on it, the anchors at the middle and 160 to either side.
inline constexpr float kLayerX = 480.0f;
inline constexpr float kLayerY = 224.0f;
inline constexpr float kAnchors[3] = {320.0f, 480.0f, 640.0f};
inline constexpr float kPanelShade = 0.5f;
inline constexpr float kPanelWidth = 320.0f;
inline constexpr float kPictureDepth = 5.0f;
inline constexpr float kLineExit = -1.0f;
// Draw flags and batch states.
inline constexpr uint32_t kImageFlags = 0x40000924;
inline constexpr uint32_t kPanelFlags = 0x900;
inline constexpr uint32_t kLineFlags = 0x40000B26;
inline constexpr uint64_t kStateB = 0x44;
inline constexpr uint64_t kImageStateC = 5;
inline constexpr uint32_t kSheetParamBase = 0x8000;  // + 8 x slot

}  // namespace screen_a
