// Constants of sub-screen B, the loadout editor. The game image holds their
// values at addresses the code here does not read; these are chosen once here
// (marked where a value must match the game's data).
#pragma once

#include <cstdint>

namespace loadout {

inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x100000;
inline constexpr int32_t kHubEntry = 1;  // B's entry in the hub's menu

// Task names.
inline constexpr const char* kMainName = "loadout";
inline constexpr const char* kLoaderName = "loadout files";
inline constexpr const char* kElementName = "loadout element";
inline constexpr const char* kAnimName = "loadout anim";
inline constexpr const char* kImageName = "loadout image";
inline constexpr const char* kHolderName = "loadout holder";
inline constexpr const char* kModelName = "loadout model";
inline constexpr const char* kSceneName = "loadout scene";
inline constexpr const char* kFadeName = "loadout fade";

// Priorities.
inline constexpr uint32_t kMainPriority = 0xA000;
inline constexpr uint32_t kLoaderPriority = 0xA000;
inline constexpr uint32_t kAnimPriorityBase = 0xA000;
inline constexpr uint32_t kElementPriorityBase = 0xA100;
inline constexpr uint32_t kScenePriority = 0xA010;
inline constexpr uint32_t kFirstPassPriority = 0xA100;
inline constexpr uint32_t kModelHolderPriority = 0xA101;
inline constexpr uint32_t kModelDrawPriority = 0xA102;
inline constexpr uint32_t kInfoPanelPriority = 0xA127;
inline constexpr uint32_t kGaugePriority = 0xA2F0;
inline constexpr uint32_t kSecondPassPriority = 0xA300;
inline constexpr uint32_t kFadePriority = 0xA400;

// File slots of ScreenBFiles and ScreenBData.
inline constexpr int32_t kBaseFileIds[] = {910, 911, 2325, 2326, 904, 905, 539, 540, 912, 1328};
inline constexpr int32_t kLastBaseSlot = 9;
inline constexpr int32_t kSheetFileSlots[] = {0, 2, 4, 6};          // sprite sets 0 to 3
inline constexpr int32_t kPackageFileSlots[] = {1, 3, 5, 7, 8, 9};  // ScreenBDataPtr 0 to 5
inline constexpr int32_t kModelSlot = 10;
inline constexpr int32_t kPackageSlot = 11;
inline constexpr int32_t kMotionSlot = 12;
inline constexpr int32_t kFirstPictureSlot = 13;  // slot k's skill picture at 13 + k
inline constexpr int32_t kCandidateSlot = 20;
inline constexpr int32_t kDialogFileSlot = 21;
inline constexpr int32_t kDialogFileId = 2572;
inline constexpr int32_t kSkillPictureBase = 2045;  // file 2045 + skill id
// Character c's files: motion 1900 + c; its one costume's model 1500 + 8c and
// package 1700 + 8c (must match data); the table gives no other costume.
inline constexpr int32_t kCharacterMotionBase = 1900;
inline constexpr int32_t kCharacterModelBase = 1500;
inline constexpr int32_t kCharacterPackageBase = 1700;

// ScreenBDataPtr roles.
inline constexpr int32_t kPtrModelPackage = 6;
inline constexpr int32_t kPtrFirstPicture = 7;
inline constexpr int32_t kPtrCandidate = 14;  // the chooser's picture
inline constexpr int32_t kPtrDialogFile = 15;
inline constexpr int32_t kPtrPanelPackage = 4;
inline constexpr int32_t kPtrSheetB = 5;

// ScreenBTasks roles.
inline constexpr int32_t kTaskMain = 0;
inline constexpr int32_t kTaskLoader = 1;
inline constexpr int32_t kTaskInfoPanel = 20;
inline constexpr int32_t kTaskModelHolder = 21;
inline constexpr int32_t kTaskFirstIcon = 22;
inline constexpr int32_t kTaskFirstFrame = 29;
inline constexpr int32_t kTaskFirstPicture = 36;
inline constexpr int32_t kTaskGauge = 43;
inline constexpr int32_t kTaskFirstPrompt = 12;  // elements 12 to 17 restart with a reload
inline constexpr int32_t kTaskLastPrompt = 17;

// Data parameters of TaskSetCurrentData.
inline constexpr uint32_t kSetParamBase = 0x20000;
inline constexpr uint32_t kSetParamStep = 0x1000;
inline constexpr uint32_t kIconParam = 0x20000;
inline constexpr uint32_t kFrameParam = 0x22000;
inline constexpr uint32_t kPictureParamBase = 0x27000;
inline constexpr uint32_t kInfoPanelParam = 0x30000;
inline constexpr uint32_t kModelParam = 0x40000;

// Sprites of the slot panel.
inline constexpr int32_t kIconFirstSprite = 27;   // 27 + 2 x icon, + 1 under the cursor
inline constexpr int32_t kFrameFirstSprite = 15;  // 15 + 2 x slot, + 1 under the cursor
inline constexpr int32_t kIconSet = 0;
inline constexpr int32_t kFrameSet = 2;
inline constexpr int16_t kPanelTint = 1;
inline constexpr int32_t kCharacterFirstImage = 39;
inline constexpr int32_t kInfoPanelFirstImage = 11;

// The slot panel and the gauge (chosen to fit the layout).
inline constexpr float kPanelStart = 116.0f;      // P0, half a unit below Y0: a slot's line is the middle of its units
inline constexpr float kCostUnit = 40.0f;         // U
inline constexpr float kCostStep = 20.0f;         // H
inline constexpr float kPanelX = 396.0f;          // X
inline constexpr float kPanelDepth = 100.0f;      // D
inline constexpr float kFrameDepthOffset = 1.0f;  // F
inline constexpr float kImageHalf = 0.5f;         // K
inline constexpr float kOverlayOffset = 96.0f;
inline constexpr float kPictureX = 410.0f;
inline constexpr float kInfoSkillShift = 16.0f;  // a skill's picture stands this far left of the panel's place
inline constexpr float kPictureY = 96.0f;
inline constexpr float kPictureZ = 100.0f;
inline constexpr float kGaugeX = 370.0f;
inline constexpr float kGaugeLineGap = 4.0f;  // DX
inline constexpr float kGaugeStart = 96.0f;   // Y0
inline constexpr float kGaugeGap = 2.0f;      // G
inline constexpr float kGaugeHighlight[3] = {1.0f, 1.0f, 0.25f};
inline constexpr float kGaugeNormal[3] = {0.5f, 0.75f, 1.0f};
inline constexpr float kGaugeAlpha = 0.875f;
inline constexpr uint32_t kGaugeDrawFlags = 0x910;
inline constexpr uint64_t kGaugeStateB = 68;
inline constexpr uint64_t kGaugeStateC = 5;
inline constexpr uint32_t kImageFlagsPlain = 2;

// Tints, light and fade.
inline constexpr float kDimming = 0.5f;                            // c of the tints
inline constexpr float kLightDirection[2] = {0.5f, -0.5f};         // (a, b, b, 0)
inline constexpr float kLightResetDirection[2] = {0.0f, -0.707f};  // (L1, L2, L2, 0) on R3
inline constexpr float kFadeSpeedReload = -0.125f;
inline constexpr float kFadeSpeedModel = 0.0625f;
inline constexpr float kPromptFixedClock = 1.0f;  // element 2's second clock

// The model viewer.
inline constexpr float kZoomDefault = 512.0f;  // ScreenBLightValue
inline constexpr int32_t kZoomMin = 256;
inline constexpr int32_t kZoomMax = 1024;
inline constexpr int32_t kZoomStep = 16;
inline constexpr float kTurnFactor = 0.001f;  // R, radians per stick unit
inline constexpr int32_t kStickDeadZone = 32;
inline constexpr float kCameraDistance = 400.0f;  // Z
inline constexpr int32_t kDisplayTall = 480;
inline constexpr int32_t kDisplayShort = 360;
inline constexpr float kCentreXTall = 320.0f;   // A
inline constexpr float kCentreXShort = 240.0f;  // B
inline constexpr float kModelParamP = 0.5f;
inline constexpr float kModelParamQ = 1.0f;
inline constexpr float kCentreScale = 1.0f;               // c of the scene set-up
inline constexpr float kCentreOffset = 0.0f;              // added to the centre
inline constexpr float kCharacterLightBase = 240.0f;      // added to the table value
inline constexpr const char* kHiddenNodeName = "weapon";  // must match data
inline constexpr uint32_t kModelMotion = 0x10000;

// Frames and sounds.
inline constexpr int32_t kOpeningFrames = 50;
inline constexpr int32_t kClosingFrames = 25;  // the chooser's and the detail list's way back to the edit
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundAsk = 5;
inline constexpr int32_t kSoundRefused = 6;
inline constexpr int32_t kSoundRemove = 10;
inline constexpr int32_t kSoundBack = 17;

// The prompts (elements 10 and 11): sprites of set 2 while browsing and while editing.
inline constexpr int32_t kPromptBrowseFirst = 6;
inline constexpr int32_t kPromptBrowseSecond = 9;
inline constexpr int32_t kPromptEditFirst = 8;
inline constexpr int32_t kPromptEditSecond = 11;

// The slots' look while the right shoulder is held in the chooser.
inline constexpr float kHoldAlpha = 0.5f;
inline constexpr float kHoldDepth = -40.0f;
inline constexpr int32_t kSaveMessage = 31;
inline constexpr uint32_t kSaveLine = 1237;

}  // namespace loadout
