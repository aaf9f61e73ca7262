// Constants of the menu hub. The game image holds their values at addresses
// the code here does not read; these are chosen once here.
#pragma once

#include <cstdint>

namespace hub {

// Every hub task: group 2, class 0x80000; every sub-screen task class 0x100000.
inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kHubClassBits = 0x80000;
inline constexpr uint32_t kSubScreenClassBits = 0x100000;

inline constexpr const char* kMainName = "hub";
inline constexpr const char* kElementName = "hub element";
inline constexpr const char* kAnimName = "hub anim";
inline constexpr const char* kListClearName = "hub list clear";
inline constexpr const char* kListDrawName = "hub list draw";
inline constexpr const char* kPanelName = "hub panel";

// Priorities of the hub's tasks.
inline constexpr uint32_t kMainPriority = 0x9000;
inline constexpr uint32_t kListClearPriority = 0x9010;
inline constexpr uint32_t kCursorAnimPriority = 0x9100;
inline constexpr uint32_t kCursorDrawPriority = 0x9200;
inline constexpr uint32_t kListDrawPriority = 0x9300;
inline constexpr uint32_t kPanelPriority = 0x9800;

// The stock badge beside a skill's picture (the catalogue's and the loadout
// editor's): image 63 + the stock of the hub's set 0 package, which keeps the
// badges of stocks 0 to 32 (the panel's line captions follow them).
inline constexpr int32_t kStockBadgeFirstImage = 63;
inline constexpr int32_t kStockBadges = 33;

// Task slots of HubTasks.
inline constexpr int32_t kMainSlot = 0;
inline constexpr int32_t kCursorSlot = 6;
inline constexpr int32_t kPanelSlot = 8;

// The hub's files by slot; the set-up waits for the last.
inline constexpr int32_t kFileIds[] = {910,  911, 906, 907,  2325, 2326, 539,  540, 912,
                                       1328, 913, 914, 1103, 1104, 1376, 1377, 1375};
// File slots of the sprite sets 0 to 3 and of the packages 0 to 5.
inline constexpr int32_t kSpriteSetSlots[] = {0, 2, 4, 6};
inline constexpr int32_t kPackageSlots[] = {1, 3, 5, 7, 8, 9};
inline constexpr int32_t kPanelPackage = 4;
inline constexpr uint32_t kElementParamBase = 0x11000;
inline constexpr uint32_t kElementParamStep = 0x1000;
inline constexpr uint32_t kCursorParam = 0x12000;
inline constexpr uint32_t kPanelParam = 0x40000;

// Entries: 0 sub-screen D, 1 B, 2 E, 3 C, 4 leaves.
inline constexpr int32_t kEntryCount = 5;
inline constexpr int32_t kEntryCatalogue = 0;
inline constexpr int32_t kEntryLoadout = 1;
inline constexpr int32_t kEntryShop = 2;
inline constexpr int32_t kEntryPages = 3;
inline constexpr int32_t kEntryLeave = 4;
inline constexpr int32_t kEntryFirstImage = 12;  // set 1 image 12 + entry places the entry

// Cursor images of set 1.
inline constexpr int32_t kCursorSet = 1;
inline constexpr int32_t kCursorAppear = 17;
inline constexpr int32_t kCursorIdle = 18;
inline constexpr int32_t kCursorConfirm = 19;
inline constexpr int32_t kCursorRebuild = 3;

// Frames of the timed states.
inline constexpr int32_t kOpeningFrames = 104;
inline constexpr int32_t kOpeningUncoverAt = 100;
inline constexpr int32_t kReleaseAt = 50;
inline constexpr int32_t kMoveFrames = 15;
inline constexpr int32_t kReturnFrames = 50;

// Sounds, music and the scene the hub leaves to.
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundLeave = 5;
inline constexpr uint32_t kMusicStream = 1261;
inline constexpr int32_t kLeaveScene = 5;
inline constexpr int32_t kTransitionType = 5;
inline constexpr int32_t kCoverType = 0;
inline constexpr int32_t kSetupDialogKind = 6;
inline constexpr int32_t kSetupDialogMessage = 34;
inline constexpr uint32_t kRecordLoadedBit = 0x8000;

// The panel: images entry + 5, a 15-step fade, drawn at half its size each side of its centre.
inline constexpr int32_t kPanelFirstImage = 5;
inline constexpr int32_t kPanelFadeSteps = 15;
inline constexpr float kPanelAlphaStep = 1.0f / 15.0f;
inline constexpr float kPanelHalfSize = 0.5f;
inline constexpr uint32_t kPanelDrawFlags = 0x40000920;
inline constexpr uint64_t kPanelStateB = 0x44;
inline constexpr uint64_t kPanelStateC = 5;
inline constexpr int32_t kPanelCentreSet = 3;
inline constexpr int32_t kPanelCentreImage = 1;

}  // namespace hub
