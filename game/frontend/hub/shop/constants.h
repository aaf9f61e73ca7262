// Constants of sub-screen E, the skill shop. The game image holds their
// values at addresses the code here does not read; these are chosen once here
// (marked where a value must match the game's data).
#pragma once

#include <cstdint>

namespace shop {

inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x100000;

// The name E's file words are logged under.
inline constexpr const char* kFileOwner = "shop";

// Tables of the screen's record.
inline constexpr int32_t kFileSlots = 28;
inline constexpr int32_t kTaskSlots = 31;
inline constexpr int32_t kSpriteSets = 5;
inline constexpr int32_t kModels = 2;
inline constexpr int32_t kTrackStates = 4;
inline constexpr int32_t kBuffers = 24;
inline constexpr int32_t kRows = 5;
inline constexpr int32_t kDescriptorWords = 7;

// Files by request slot: slots 0 to 24 are fixed, 25 and 26 the card
// pictures (2045 + skill), 27 the dialog's data.
inline constexpr int32_t kFixedFileIds[] = {910,  911,  2325, 2326, 913, 914,  1103, 1104, 539, 540, 912, 1328, 1376,
                                            1377, 1375, 322,  323,  321, 2043, 2044, 369,  370, 371, 372, 373};
inline constexpr int32_t kCardSlotA = 25;  // the picture of row 4's skill
inline constexpr int32_t kCardSlotB = 26;  // a later drawn skill's picture; the load leaves it empty
inline constexpr int32_t kDialogSlot = 27;
inline constexpr int32_t kDialogFileId = 2572;
inline constexpr int32_t kSkillPictureBase = 2045;  // skill s's picture is file 2045 + s

// The draw's category mask of each row when the shop loads; -1: a special prize or any category.
inline constexpr int32_t kRowMasks[kRows] = {1, 2, 4, 15, -1};
inline constexpr int32_t kSpecialRowMask = -1;
inline constexpr int32_t kAnyCategory = 15;  // categories 0 to 3

// The special prizes of row 4 and what earns them: a count of unlock bits 0,
// 1 and 3 to 21 (bit 2 does not count) against the record's prize stage, and
// unlock bit 21 while prize 258 has not been taken.
inline constexpr uint32_t kPrizeCountedBits = 0x3FFFFBu;
inline constexpr int32_t kPrizeFirstCount = 16;
inline constexpr int32_t kPrizeSecondCount = 21;
inline constexpr int32_t kPrizeFirst = 260;   // below stage 1
inline constexpr int32_t kPrizeSecond = 261;  // below stage 2
inline constexpr int32_t kPrizeFlagged = 258;
inline constexpr uint32_t kPrizeFlaggedBit = 1u << 21;

// Screen elements of ScreenETasks whose animation drivers other tasks read.
inline constexpr int32_t kBoardElement = 9;              // the board background: its tracks scale and tint the board
inline constexpr int32_t kSpecialIndicatorElement = 16;  // row 4's indicator: the picture waits for its loop
inline constexpr int32_t kCounterPanelElement = 28;      // the points panel: the counter waits for its loop
inline constexpr int32_t kSpecialRow = 4;                // the row whose card picture is shown
inline constexpr uint16_t kBoardUnlinked = 0xFFFF;       // an element's link word when the board does not scale it

// A sprite set's data pack is made current with (32 + set) x 4096.
inline constexpr uint32_t kSetParamBase = 32u << 12;
inline constexpr uint32_t kSetParamStep = 1u << 12;

// The cursor lines and the card picture (chosen here).
inline constexpr float kCursorLeft = 96.0f;
inline constexpr float kCursorWidth = 448.0f;
inline constexpr float kCursorTop = 120.0f;
inline constexpr float kCursorHeight = 40.0f;
inline constexpr float kCursorPitch = 56.0f;
inline constexpr float kCursorDepth = 4.0f;
inline constexpr uint32_t kPictureFlags = 2;
inline constexpr float kPictureHalf = 0.5f;  // k, the picture's size factor

// Numbers: the price glyphs of set 2 from image 24, the points' of set 3 from image 4.
inline constexpr int32_t kPriceSet = 2;
inline constexpr int32_t kPriceGlyphs = 24;
inline constexpr int32_t kPointsSet = 3;
inline constexpr int32_t kPointsGlyphs = 4;
inline constexpr int32_t kTintedSet = 2;  // its numbers are drawn in the tint
// The points counter: 33 points a frame, a tick every 11 frames while it counts.
inline constexpr int32_t kCounterStep = 33;
inline constexpr int32_t kTickFrames = 10;
inline constexpr int32_t kSoundTick = 14;
inline constexpr int32_t kSoundCounted = 15;

// The caption: file 912's images drawn as a rectangle H times its size each
// side of its centre (H chosen here), in black with the fade's alpha.
inline constexpr uint32_t kCaptionDrawFlags = 0x40000920;
inline constexpr uint64_t kCaptionStateB = 68;
inline constexpr uint64_t kCaptionStateC = 5;
inline constexpr float kCaptionHalf = 0.5f;
inline constexpr int16_t kCaptionNone = -1;

// The view (chosen here): the camera 600 behind, light direction A, light and ambient colours B and C.
inline constexpr float kViewDistance = 600.0f;
inline constexpr float kLightA0 = 0.0f;
inline constexpr float kLightA1 = -0.7071f;
inline constexpr float kLightB = 0.8f;
inline constexpr float kLightBw = 1.0f;
inline constexpr float kAmbientC = 0.4f;
inline constexpr float kAmbientCw = 1.0f;
// The panel's bob: a full turn P, the step per frame and the amplitude.
inline constexpr float kFullTurn = 6.2831855f;
inline constexpr float kBobStep = 0.05f;
inline constexpr float kBobAmplitude = 4.0f;
// The card model's turn: pushed back by d and turned about x, z and y.
inline constexpr float kCardDepth = -40.0f;
inline constexpr float kCardTurnX = 0.3f;
inline constexpr float kCardTurnZ = 0.0f;
inline constexpr float kCardTurnY = 0.5f;

// The set-up: task names, the start prices and the special row's prices by colour class (chosen here).
inline constexpr const char* kMainName = "shop";
inline constexpr const char* kElementName = "shop element";
inline constexpr const char* kDriverName = "shop driver";
inline constexpr const char* kMotionName = "shop motion";
inline constexpr const char* kFrameName = "shop frame";
inline constexpr uint32_t kMainPriority = 0xA000;
inline constexpr uint32_t kElementPriority = 0xA100;
inline constexpr uint32_t kDriverPriority = 0xA000;
inline constexpr uint32_t kMotionPriority = 0xA100;
inline constexpr uint32_t kCaptionPriority = 0xA108;
inline constexpr uint32_t kViewPriority = 0xA010;
inline constexpr uint32_t kBobPriority = 0xA040;
inline constexpr uint32_t kFirstPassPriority = 0xA101;
inline constexpr uint32_t kSecondPassPriority = 0xA300;
inline constexpr int32_t kStartPrices[kRows - 1] = {2000, 2000, 2000, 3000};
inline constexpr int32_t kClassPrices[4] = {3000, 5000, 8000, 12000};
inline constexpr uint32_t kElementParamBase = 0x20000;  // a set's data pack with 0x20000 + set x 4096
inline constexpr uint32_t kCaptionParam = 0x30000;
inline constexpr int16_t kFirstCaptionLine = 22;
inline constexpr int32_t kCaptionSet = 4;
inline constexpr int32_t kCaptionAnchorImage = 1;
inline constexpr int32_t kCaptionTask = 4;
inline constexpr uint32_t kMotionId = 0x10000;
inline constexpr float kSlot0ClockB = 0.0f;  // slot 0's second clock stands here
inline constexpr uint32_t kSlot0Flag = 0x4;
inline constexpr int32_t kOpeningFrames = 50;

// The opening's elements: {slot, set, sprite (negative: a model element), board link}.
struct ScreenEElementRow {
  int8_t slot, set, sprite, link;
};
inline constexpr ScreenEElementRow kOpeningElements[] = {{0, 0, 0, -1},   {2, 2, 0, -1},  {1, 2, 1, -1},
                                                         {3, 4, 1, -1},   {5, 7, -2, -1}, {6, 8, -2, -1},
                                                         {8, 10, -2, -1}, {30, 2, 39, -1}};
inline constexpr int32_t kIdleElementSlot = 30;
inline constexpr int32_t kFirstModelSlot = 5;  // slots 5 and 6: models 0 and 1
inline constexpr int32_t kCardModelSlot = 8;   // the card model, completed by a later state
inline constexpr int32_t kCardTrackState = 3;

// Files by role: the sheets of sets 0 to 4, the model files, motions and data packs by request slot.
inline constexpr int32_t kSheetSlots[kSpriteSets] = {0, 2, 4, 6, 8};
inline constexpr int32_t kModelFileSlots[kTrackStates] = {12, 15, 18, 20};
inline constexpr int32_t kMotionSlots[kModels] = {14, 17};
inline constexpr int32_t kPackSlots[] = {1,  3,  5,  7,  9,  10, 11,        13,
                                         16, 19, 21, 22, 23, 24, kCardSlotA};  // buffers 6 to 20
inline constexpr int32_t kFirstPackBuffer = 6;
inline constexpr int32_t kDialogBuffer = 22;
inline constexpr int32_t kCaptionBuffer = 11;
// The hub's empty data entries 10 to 13 take files 913 to 1104 (slots 4 to 7), 14 to 26 those of slots 12 to 24.
inline constexpr int32_t kHubLentFirst = 10;
inline constexpr int32_t kLentFirstSlot = 4;
inline constexpr int32_t kLentSecondHub = 14;
inline constexpr int32_t kLentSecondSlot = 12;
inline constexpr int32_t kLentSecondCount = 13;

// The board built by the intro: {slot, set, sprite (-32: no sprite of its own), board link}.
inline constexpr ScreenEElementRow kBoardElements[] = {
    {9, 2, 2, 0},     {11, 2, 9, 0},   {12, 2, 10, 0},   {13, 2, 12, 0},  {14, 2, 14, 0},
    {15, 2, 8, 0},    {17, 2, 19, 0},  {18, 2, 20, 0},   {19, 2, 21, 0},  {20, 2, -32, 0},
    {21, 2, -32, 0},  {16, 2, 34, 0},  {22, 14, -32, 0}, {10, 2, 5, 0},   {28, 3, 1, -1},
    {29, 3, -32, -1}, {24, 0, 37, -1}, {25, 0, 40, -1},  {26, 0, 46, -1}, {27, 2, 38, -1}};
inline constexpr int32_t kIntroFrames = 300;
inline constexpr uint16_t kIntroSkipButtons = 0x5000;   // A or Y
inline constexpr uint32_t kBoardElementOffset = 0x106;  // the board's element tasks run at 0xA106 + i
inline constexpr uint32_t kNumberPriority = 0xA110;
inline constexpr int32_t kPriceRowSlot = 21;  // the price numbers of slots 20 and 21 stand K apart, 21 on the base
inline constexpr int32_t kPriceGlyphBase = 22;
// Chosen here: the price numbers' spacing K (a row's pitch: each price stands on its row) and the card
// picture's offset K2 from the base.
inline constexpr float kPriceSpacing = 56.0f;
inline constexpr float kCardOffset = 40.0f;
// The special row's category icons, {normal, highlighted} by skill category (chosen here; must match data): past
// the row-4 extras' images 39 to 41, which stay drawn once the extras have been shown.
inline constexpr int8_t kCategoryIcons[][2] = {{42, 43}, {44, 45}, {46, 47}, {48, 49}, {50, 51}};
inline constexpr int32_t kSpecialRowImage = 8;   // the special row's own image: its icon replaces it
inline constexpr int32_t kIconAnchorImage = 16;  // the icon is placed by images 16 and 3 of set 2
inline constexpr int32_t kBoardBaseImage = 3;    // the board's base position and its switch image
inline constexpr int32_t kIndicatorShiftImage = 35;
inline constexpr int32_t kCursorSwitchImage = 6;
inline constexpr int32_t kBoardInImage = 2;  // the board's run decides the board-in wait

// The menu: the rows' elements from slot 11, the cursor's row spacing (chosen here), the sounds and lines.
inline constexpr int32_t kFirstRowSlot = 11;
inline constexpr int32_t kBoardSlot = 9;
inline constexpr int32_t kCursorSlot = 10;
inline constexpr int32_t kIndicatorSlot = 16;
inline constexpr int32_t kCursorLinesSlot = 23;
inline constexpr int32_t kCounterSlot = 29;
inline constexpr int32_t kExtrasSlot = 30;
inline constexpr int32_t kFarewellModelSlot = 5;
inline constexpr uint32_t kCursorLinesPriority = 0xA130;
inline constexpr float kRowSpacing = 56.0f;
inline constexpr int32_t kFirstRowImage = 8;  // row r shows image 8 + 2 r of set 2, the next one highlighted
inline constexpr int16_t kRowCaption = 24;    // the caption of row r is line 24 + r
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundLeave = 5;
inline constexpr int32_t kSoundRefused = 6;
inline constexpr uint16_t kLeaveButton = 0x1000;  // Y
inline constexpr uint16_t kBuyButton = 0x4000;    // A
inline constexpr uint16_t kDirections = 0x50;     // up and down
inline constexpr int32_t kLeaveFrames = 300;
inline constexpr uint32_t kFarewellMotion = 0x10001;
// The shopkeeper's lines and voices, by the random bit: {line, stream}.
inline constexpr int16_t kRefusedLines[2] = {31, 23};
inline constexpr int32_t kRefusedVoices[2] = {1196, 1195};
inline constexpr int16_t kLeaveLines[2] = {34, 30};
inline constexpr int32_t kLeaveVoices[2] = {1199, 1194};
// The board's images the menu shows: the background leaving, the indicator, the row-4 extras.
inline constexpr int32_t kBoardLeaveImage = 4;
inline constexpr int32_t kIndicatorOnImage = 34;
inline constexpr int32_t kIndicatorLoopImage = 35;
inline constexpr int32_t kIndicatorOffImage = 37;
inline constexpr int32_t kExtrasOnImage = 39;
inline constexpr int32_t kExtrasLoopImage = 40;
inline constexpr int32_t kExtrasOffImage = 41;

// The purchase: its effect and choice images of set 0, its sounds, lines and save.
inline constexpr int32_t kEffectSlot = 24;
inline constexpr int32_t kChoiceSlotA = 25;
inline constexpr int32_t kChoiceSlotB = 26;
inline constexpr int32_t kArrivalSlot = 27;
inline constexpr int32_t kPurchaseSet = 0;  // the set of the effect's and the choice's images (slots 24 to 26)
inline constexpr int32_t kEffectImage = 37;
inline constexpr int32_t kEffectLoopImage = 38;
inline constexpr int32_t kEffectEndImage = 39;
inline constexpr int32_t kChoiceImageA = 40;  // + choice
inline constexpr int32_t kChoiceImageB = 43;  // + 3 x choice
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundBuy = 18;
inline constexpr int32_t kSoundCardIn = 1;
// The shopkeeper's line and voice as a purchase starts: they stay while the question is asked.
inline constexpr int16_t kBuyLine = 29;
inline constexpr int32_t kBuyVoice = 1193;
inline constexpr float kDim = 0.5f;  // the tint's colour while a purchase runs (chosen here)
inline constexpr int32_t kSaveMessage = 30;
inline constexpr uint32_t kSaveLine = 1507;
inline constexpr int32_t kTurnSkipFrames = 120;  // the card's turn may be cut short in its last 120 frames
inline constexpr uint32_t kCardModelParam = 0x90000;
inline constexpr int32_t kFirstCategoryPack = 16;  // buffers 16 to 19 dress the card for categories 0 to 3 and up
inline constexpr int32_t kArrivalSet = 2;          // the card's arrival (slot 27) shows image 38 of the board's set
inline constexpr int32_t kArrivalImage = 38;
inline constexpr float kArrivalFactor =
    1.0f;  // K: the card's arrival waits K times its effect's longer run (chosen here)

// The card window: its priority, lines, voices and waits.
inline constexpr uint32_t kCardPriority = 0xA140;
inline constexpr int16_t kRevealLine = 32;
inline constexpr int32_t kRevealVoice = 1197;
inline constexpr int16_t kClosedLine = 33;
inline constexpr int32_t kClosedVoice = 1198;
inline constexpr int32_t kChimeFrames = 30;
inline constexpr int32_t kSoundChime = 8;
inline constexpr int32_t kCloseFrames = 25;
inline constexpr uint16_t kTurnButtons = 0x80A0;  // X, left, right turn the card
inline constexpr uint16_t kDetailsButton = 0x8000;
inline constexpr int32_t kRowThreePrice = 3000;

}  // namespace shop
