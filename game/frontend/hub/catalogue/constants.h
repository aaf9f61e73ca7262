// Constants of sub-screen D, the skill catalogue. The game image holds their
// values at addresses the code here does not read; these are chosen once here
// (marked where a value must match the game's data).
#pragma once

#include <cstdint>

namespace catalogue {

inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x100000;
inline constexpr int32_t kHubEntry = 0;  // D's entry in the hub's menu

// Task names.
inline constexpr const char* kMainName = "catalogue";
inline constexpr const char* kSpriteName = "catalogue sprite";
inline constexpr const char* kAnimName = "catalogue anim";
inline constexpr const char* kPictureName = "catalogue picture";
inline constexpr const char* kFrameName = "catalogue frame";
inline constexpr const char* kCursorName = "catalogue cursor";

// Priorities.
inline constexpr uint32_t kMainPriority = 0xA000;
inline constexpr uint32_t kAnimPriority = 0xA000;
inline constexpr uint32_t kSpritePriority = 0xA100;
inline constexpr uint32_t kFramePriority = 0xA010;
inline constexpr uint32_t kPicturePriority = 0xA103;
inline constexpr uint32_t kRewardPriority = 0xA100;
inline constexpr uint32_t kPanelPriority = 0xA100;
inline constexpr uint32_t kFadePriority = 0xA2FF;
inline constexpr uint32_t kDrawListPriority = 0xA300;
inline constexpr int32_t kScriptPriority = 0xA180;  // the base of the event script's interpreter tasks

// File slots of ScreenDRequests and ScreenDData.
inline constexpr int32_t kFileSlots = 21;
inline constexpr int32_t kBaseFileIds[] = {910, 911, 2325, 2326, 539, 540, 912, 1328};  // slots 0 to 7
inline constexpr int32_t kLastBaseSlot = 7;
inline constexpr int32_t kDialogSlot = 20;
inline constexpr int32_t kDialogFileId = 2572;
inline constexpr int32_t kPictureSlot = 8;
inline constexpr int32_t kFirstDrawSlot = 9;  // slots 9 to 19 belong to the draw
inline constexpr int32_t kLastDrawSlot = 19;
inline constexpr int32_t kSceneFileIds[] = {260, 259, 261, 316, 317, 318};  // slots 9 to 14 on yes
inline constexpr int32_t kSceneBankSlot = 14;                               // file 318, the draw scene's bank
inline constexpr int32_t kRewardSceneFileIds[] = {263, 262, 264};           // slots 9 to 11 after the pick
inline constexpr int32_t kSceneReleaseSlots = 3;                            // 9 to 11 released after the pick
inline constexpr int32_t kClosingFileIds[] = {319, 320};                    // slots 15 and 16
inline constexpr int32_t kFirstClosingSlot = 15;
inline constexpr int32_t kClosingBankSlot = 16;  // file 320, the closing scene's bank
inline constexpr int32_t kFirstRewardSlot = 17;  // reward k's picture at 17 + k
inline constexpr int32_t kSkillPictureBase = 2045;

// ScreenDContent roles.
inline constexpr int32_t kContentCount = 13;
inline constexpr int32_t kContentPictures = 3;  // file 912, the fixed pictures
inline constexpr int32_t kContentDialog = 4;    // file 1328
inline constexpr int32_t kContentShown = 5;     // the skill picture of slot 8
inline constexpr int32_t kContentFirstReward = 6;
inline constexpr int32_t kContentDialogSheet = 9;  // file 2572
inline constexpr int32_t kContentFirstSheet = 10;  // sprite sets 0 to 2
inline constexpr int32_t kSpriteSets = 3;
inline constexpr int32_t kPackageSlots[] = {1, 3, 5, 6, 7};  // content 0 to 4
inline constexpr int32_t kSheetSlots[] = {0, 2, 4};          // content 10 to 12

// ScreenDTasks slots.
inline constexpr int32_t kTaskSlots = 8;
inline constexpr int32_t kTaskDrawEntry = 2;  // the draw-entry sprite, later the reward banner
inline constexpr int32_t kTaskPicture = 3;
inline constexpr int32_t kTaskFirstReward = 4;
inline constexpr int32_t kTaskPrompt = 7;  // the prompt sprite, later the reward cursor

// ScreenDSelection.
inline constexpr int32_t kSelectionNone = -1;

// The panel widget's words.
inline constexpr int32_t kPanelNothing = -1;
inline constexpr int32_t kPanelLeft = -3;
inline constexpr int32_t kPanelFixedPicture = -2;

// Package parameters.
inline constexpr uint32_t kSetParamBase = 0x20000;
inline constexpr uint32_t kSetParamStep = 0x1000;
inline constexpr uint32_t kPicturesParam = 0x23000;
inline constexpr uint32_t kSkillParamBase = 0x30000;  // + 6 x the skill id
inline constexpr uint32_t kSkillParamStep = 6;
inline constexpr uint32_t kRewardParamBase = 0x26000;  // + k x kSetParamStep

// Images of the fixed pictures (file 912) and of sprite set 0.
inline constexpr int32_t kFixedPictureImage = 40;
inline constexpr int32_t kPromptPictureImage = 53;
inline constexpr int32_t kDrawEntryIntro = 37;  // then 38 in a loop
inline constexpr int32_t kDrawEntryOutro = 39;
inline constexpr int32_t kPromptYesImage = 40;  // + the cursor: 41 marks no
inline constexpr int32_t kMarkerImage = 50;
inline constexpr int32_t kMarkerPlaceImage = 35;  // its first track's frames place the eight markers
inline constexpr int32_t kMarkers = 8;
inline constexpr int32_t kBannerIntro = 51;  // then 52 in a loop
inline constexpr int32_t kRewardOriginImage = 52;
inline constexpr int32_t kPlaceSet = 2;  // the picture's place: image 1 of set 2
inline constexpr int32_t kPlaceImage = 1;

// Skills of the draw.
inline constexpr int32_t kDrawEntrySkill = 228;
inline constexpr int32_t kFirstCandidate = 205;  // candidates 205 to 227
inline constexpr int32_t kCandidates = 23;
inline constexpr int32_t kLastCandidateBit = 24;     // candidate 22's unlock bit; bits 22 and 23 are never read
inline constexpr int32_t kFirstRequiredSkill = 229;  // 229 to 234 must be in stock before a draw
inline constexpr int32_t kLastRequiredSkill = 234;
inline constexpr int32_t kRewards = 3;

// Timings in frames.
inline constexpr int32_t kOpeningFrames = 50;
inline constexpr int32_t kReturnFrames = 100;
inline constexpr int32_t kCoverFrames = 100;
inline constexpr int32_t kSceneFrames = 100;    // after the draw scene starts, before the pick
inline constexpr int32_t kRewardFrames = 1300;  // the draw scene's length
inline constexpr int32_t kConfirmFrames = 120;
inline constexpr int32_t kWriteFrames = 240;

// Transitions, streams and sounds.
inline constexpr int32_t kCoverHub = 0;
inline constexpr int32_t kCoverDraw = 9;
inline constexpr int32_t kCoverReturn = 10;
inline constexpr int32_t kKeepType = -1;
inline constexpr uint32_t kHubMusic = 1261;
inline constexpr uint32_t kRewardVoice = 68;
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundCancel = 5;
inline constexpr int32_t kSoundRefused = 6;

// The panel widget's page for D (kind 1) and its modes.
inline constexpr int32_t kPanelKind = 1;
inline constexpr int32_t kPanelFirstPage = 0;
inline constexpr int32_t kPanelReturnPage = 4;

// Layout values of the game image (the picture and the reward list).
inline constexpr float kPictureShift = 64.0f;  // skill pictures sit this far left of the place
inline constexpr float kImageHalf = 0.5f;      // k, the size factor of a picture's height
inline constexpr float kBadgeOffset = 96.0f;
inline constexpr float kMarkerDepth = 10.0f;
inline constexpr int32_t kRewardRowHalf = 20;  // rows are 40 apart
inline constexpr int32_t kCursorRowOffset = 4;
// The reward cursor: a bar under the chosen row's picture, which stands centred on the list's x, 120 wide, from 4
// below the row's middle, behind the pictures and in front of what stands at the list's origin.
inline constexpr float kCursorLeft = 60.0f;
inline constexpr float kCursorDepth = 0.5f;
inline constexpr float kCursorHeight = 8.0f;
inline constexpr float kCursorWidth = 120.0f;
inline constexpr float kCursorListDepth = 5.0f;
inline constexpr uint32_t kImageFlagsWithStock = 2;

// The save.
inline constexpr int32_t kSaveMessage = 32;
inline constexpr uint32_t kSaveLine = 1264;
inline constexpr int32_t kSaveCommit = 1;

}  // namespace catalogue
