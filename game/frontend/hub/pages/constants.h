// Constants of the hub's page viewer (sub-screen C). The game image holds the
// values named here by role (turn step, page placement, depths, the page
// number's size factor, task names, the first element's frozen clock) at
// addresses the code does not read; these are chosen once here.
#pragma once

#include <cstdint>

namespace pages {

inline constexpr const char* kMainName = "pages";
inline constexpr const char* kElementName = "pages element";
inline constexpr const char* kAnimName = "pages anim";
inline constexpr const char* kPageNumberName = "pages number";
inline constexpr const char* kPageName = "pages page";
inline constexpr const char* kListClearName = "pages list clear";
inline constexpr const char* kListDrawName = "pages list draw";

// Priorities: the main task and the animation tasks from 0xA000, the list
// clear at 0xA010, the element draws from 0xA100 (the page number at 0xA103,
// the pages at 0xA104), the list draw at 0xA300.
inline constexpr uint32_t kMainPriority = 0xA000;
inline constexpr uint32_t kAnimPriority = 0xA000;
inline constexpr uint32_t kListClearPriority = 0xA010;
inline constexpr uint32_t kElementPriority = 0xA100;
inline constexpr uint32_t kPageNumberPriority = 0xA103;
inline constexpr uint32_t kPagePriority = 0xA104;
inline constexpr uint32_t kListDrawPriority = 0xA300;

// File slots: sprite sheet and texture package of sets 0 and 1, then the ring
// of the page behind, the current page and the page ahead.
inline constexpr int32_t kSlotCount = 7;
inline constexpr int32_t kFileIds[kSlotCount] = {910, 911, 908, 909, 0, 1279, 1280};
inline constexpr int32_t kRingBehindSlot = 4;
inline constexpr int32_t kRingCurrentSlot = 5;
inline constexpr int32_t kRingAheadSlot = 6;
inline constexpr int32_t kFirstPageFile = 1279;
inline constexpr int32_t kPageCount = 8;

// Roles in ScreenCContent: [s] the texture package of set s, [2] to [4] the
// page behind, the current page and the page ahead, [5 + s] the sheet of set s.
inline constexpr int32_t kContentCount = 7;
inline constexpr int32_t kCurrentPageRole = 3;
inline constexpr int32_t kSheetRole = 5;

// Task slots in ScreenCTasks.
inline constexpr int32_t kTaskCount = 9;
inline constexpr int32_t kPageNumberSlot = 3;
inline constexpr int32_t kPageSlot = 4;
inline constexpr int32_t kPreviousArrowSlots[2] = {5, 6};
inline constexpr int32_t kNextArrowSlots[2] = {7, 8};

// Data parameters.
inline constexpr uint32_t kElementParamBase = 0x120000;
inline constexpr uint32_t kElementParamStep = 0x1000;
inline constexpr uint32_t kPageNumberParam = 0x121000;
inline constexpr uint32_t kPageParamBase = 0x110000;

// The page number: image page + 8 of set 1's package, placed where the first
// frame of set 1 image 1 stands, one unit in front of it, centred.
inline constexpr int32_t kPageNumberFirstImage = 8;
inline constexpr int32_t kPlacementSet = 1;
inline constexpr int32_t kPlacementImage = 1;
inline constexpr uint16_t kPageNumberVisible = 2;
inline constexpr uint32_t kPageNumberCentred = 1;
inline constexpr float kPageNumberSize = 0.5f;  // the quad spans -size x width to size x width
inline constexpr uint32_t kPageNumberDrawFlags = 2;
inline constexpr uint32_t kPageDrawFlags = 0;

// The pages: drawn from their top left corner; the incoming page of a turn in
// front of the outgoing one.
inline constexpr float kPageX = 0.0f;
inline constexpr float kPageY = 0.0f;
inline constexpr float kPageDepth = 0.9f;
inline constexpr float kIncomingPageDepth = 0.85f;
// Progress of a page turn per frame (exact in binary: a turn takes 16 frames).
inline constexpr float kTurnStep = 0.0625f;

// The arrows' flash images and their resting images (set 1).
inline constexpr int32_t kArrowSet = 1;
inline constexpr int32_t kPreviousFlashImage = 6;
inline constexpr int32_t kPreviousRestImage = 4;
inline constexpr int32_t kNextFlashImage = 7;
inline constexpr int32_t kNextRestImage = 5;

// Element 0 draws with flag 0x4 and its second track frozen at this clock.
inline constexpr uint32_t kFrozenFlag = 0x4;
inline constexpr float kFrozenClock = 0.0f;

// The opening: behind the hub's cover when chosen from the menu; a first-visit
// showing waits longer and uncovers with the hub's music on the fifth frame.
inline constexpr int32_t kMenuOpeningFrames = 50;
inline constexpr int32_t kFirstVisitOpeningFrames = 104;
inline constexpr int32_t kUncoverAt = 100;
inline constexpr int32_t kUncoverType = 5;
inline constexpr int32_t kCoverType = 0;
inline constexpr int32_t kKeepTransitionType = -1;

// Input and sounds.
inline constexpr int32_t kSoundLeave = 5;
inline constexpr int32_t kSoundRefuse = 6;
inline constexpr int32_t kSoundTurn = 18;

}  // namespace pages
