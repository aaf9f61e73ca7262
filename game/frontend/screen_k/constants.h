// Screen K's ids, task layout and the values its data was made for. The ring
// figures, the full turn and the fade steps are chosen here (the screen's
// sheets and pictures must be drawn for them); every other value is fixed by
// how the screen works.
#pragma once

#include <cstdint>

namespace screen_k {

// Files, in request order: set 0's sheet and data, set 1's sheet and data, the preview pictures.
inline constexpr int32_t kRequests = 5;
inline constexpr int32_t kFiles[kRequests] = {541, 542, 539, 540, 545};
inline constexpr int32_t kSpriteSets = 2;
inline constexpr int32_t kDataBlocks = 3;
inline constexpr int32_t kTaskSlots = 16;
inline constexpr int32_t kMaxItems = 7;
inline constexpr int32_t kBaseItems = 6;  // plus the game state's extra-item word, 0 or 1

// The data parameters the draws select each data block with.
inline constexpr uint32_t kSet0Param = 0x10000;
inline constexpr uint32_t kSet1Param = 0x20000;
inline constexpr uint32_t kPreviewParam = 0x30000;

// Tasks: every one of group 2, class 0x40000.
inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x40000;
inline constexpr uint32_t kMainPriority = 0x8000;
inline constexpr uint32_t kClearPriority = 0x8010;
inline constexpr uint32_t kAnimPriority = 0x8100;
inline constexpr uint32_t kDrawPriority = 0x8200;
inline constexpr uint32_t kListDrawPriority = 0x8300;
inline constexpr uint32_t kPreviewPriority = 0x8400;

// Task slots of gScreenKTasks.
inline constexpr int32_t kOpeningSlots = 5;  // 0 to 4
inline constexpr int32_t kLabelSlot = 1;
inline constexpr int32_t kCloseSlotA = 3;
inline constexpr int32_t kCloseSlotB = 4;
inline constexpr int32_t kFirstItemSlot = 5;
inline constexpr int32_t kTemplateSlot = 12;
inline constexpr int32_t kDetailSlot = 13;
inline constexpr int32_t kSet1Slot = 14;
inline constexpr int32_t kPreviewSlot = 15;

// Images of set 0.
inline constexpr int32_t kLabelImage = 0;  // the label sprite; item s shows image s + 1
inline constexpr int32_t kDetailEntrance = 8;
inline constexpr int32_t kDetailExit = 9;
inline constexpr int32_t kFirstDetailImage = 10;  // item s's detail picture is image s + 10
inline constexpr int32_t kTemplateImage = 20;     // the carousel items' template
inline constexpr int32_t kCloseImageA = 23;
inline constexpr int32_t kCloseImageB = 25;
inline constexpr int32_t kTimelineImage = 26;
inline constexpr int32_t kPreviewPlaceImage = 1;  // of set 1: its first frame key places the preview

// Sounds of bank 0 and the stream.
inline constexpr int32_t kSet1Sound = 21;
inline constexpr int32_t kConfirmSound = 3;
inline constexpr int32_t kTurnSound = 7;
inline constexpr uint32_t kIntroStream = 1256;

// Timings.
inline constexpr int32_t kUncoverDelay = 5;
inline constexpr int32_t kTurnFrames = 15;
inline constexpr int32_t kPreviewFadeFrames = 10;
inline constexpr int32_t kLabelFadeFrames = 15;
inline constexpr int32_t kCoverType = 10;
inline constexpr uint64_t kItemPrimitiveState = 68;
inline constexpr uint64_t kPreviewStateC = 5;
inline constexpr uint32_t kPreviewDrawFlags = 0x40000920;

// Timeline events (the angle word of a key of the timeline image's frame track).
inline constexpr int32_t kEventSet1 = 0;
inline constexpr int32_t kEventCarousel = 1;
inline constexpr int32_t kEventTemplate = 2;

// Scene requests: back, and one per item (item 0's depends on the game state).
inline constexpr int32_t kBackScene = 4;
inline constexpr int32_t kVariantsScene = 6;
inline constexpr int32_t kEventScene = 7;
inline constexpr int32_t kSelectedEventScene = 8;
inline constexpr int32_t kItemScenes[kMaxItems] = {0, 13, 15, 19, 21, 32, 25};
// Mode words whose first item plays the event scene when the language flag is 1.
inline constexpr int32_t kEventModes[] = {0, 7, 17};

// Pad bits.
inline constexpr uint16_t kConfirmButton = 0x4000;
inline constexpr uint16_t kBackButton = 0x1000;
inline constexpr uint16_t kNextDirection = 0x20;
inline constexpr uint16_t kPreviousDirection = 0x80;

// The ring, chosen: the item in front stands at depth kFrontDepth = kDepthOffset
// - kRingRadius x sin(kRingTilt) at scale 1.0; the items fly in from radius
// kStartRadius on an untilted circle, turning kApproachStep a frame.
inline constexpr float kDepthOffset = 480.0f;   // D
inline constexpr float kStartRadius = 900.0f;   // r0
inline constexpr float kRingRadius = 150.0f;    // R
inline constexpr float kRingTilt = 0.35f;       // beta, radians
inline constexpr float kViewTilt = 0.1f;        // alpha, radians
inline constexpr float kApproachStep = 0.05f;   // omega, radians a frame
inline constexpr float kFullTurn = 6.2831855f;  // T: sin and cos take radians

// The fades, chosen so that 10 (preview) and 15 (label) steps make a full fade,
// and the preview centred on its place.
inline constexpr float kPreviewFadeStep = 0.1f;        // A
inline constexpr float kLabelFadeStep = 1.0f / 15.0f;  // F
inline constexpr float kPreviewHalfSize = 0.5f;        // H

}  // namespace screen_k
