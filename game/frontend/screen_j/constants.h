// Screen J's ids, priorities and chosen values.
#pragma once

#include <cstdint>

namespace screen_j {

// The files in queue order after the sound library's set-up data (archive 2,
// entry 1) and the common resource package (archive 2, entry 0).
inline constexpr int32_t kSoundLibFile = 0x20001;
inline constexpr int32_t kPackageFile = 0x20000;
inline constexpr int32_t kFiles[] = {473, 472, 474, 540, 539, 1102, 1101, 942, 1327, 54, 2042, 1328};

// Request slots of the twelve files.
inline constexpr int32_t kKeyMapSlot = 0;                     // file 473, the sound bank's first file
inline constexpr int32_t kBankSlot = 1;                       // file 472, the sound bank's second file
inline constexpr int32_t kHookSlot = 2;                       // file 474, handed to an empty hook
inline constexpr int32_t kFixedSlot = 10;                     // file 2042, copied into the fixed buffer
inline constexpr int32_t kLastSlot = 11;                      // file 1328, the last the set-up waits for
inline constexpr int32_t kSheetSlots[] = {4, 6};              // files 539 and 1101
inline constexpr int32_t kDataSlots[] = {3, 5, 7, 8, 9, 11};  // files 540, 1102, 942, 1327, 54, 1328

// The data blocks the pages draw from (indices into the module's data slots).
inline constexpr int32_t kPagesBlock = 2;     // file 942: pages A to C
inline constexpr int32_t kLastPageBlock = 4;  // file 54: page D

inline constexpr uint32_t kPriority = 0x6000;
inline constexpr uint32_t kGroupBits = 2;
inline constexpr uint32_t kClassBits = 0x10000;
inline constexpr const char* kTaskName = "screen J";

// The fixed buffer that file 2042 is copied into, and the word of it that
// receives the skill table's address.
inline constexpr uint32_t kFixedBufferBytes = 0x10000;
inline constexpr uint32_t kFixedSkillWord = 20;

inline constexpr int32_t kBankSequenceSlot = 0;
inline constexpr int32_t kHookArgument = 9;
inline constexpr int32_t kTransitionType = 10;
inline constexpr int32_t kKeepType = -1;

// Pages.
inline constexpr int32_t kPageFrames = 220;
inline constexpr uint16_t kSkipButton = 0x0008;  // START
inline constexpr uint32_t kPagesParameter = 0x68000;
inline constexpr uint32_t kLastPageParameter = 0x80486;
inline constexpr uint32_t kPageFlags = 0x40000C24;
inline constexpr uint32_t kLastPageFlags = 0x40000424;
inline constexpr uint64_t kPageStateB = 0x44;
inline constexpr uint64_t kPageStateC = 5;
inline constexpr uint32_t kBoxFlags = 0x400;
inline constexpr int32_t kPageAImage = 2;
inline constexpr int32_t kPageBImage = 0;
inline constexpr int32_t kPageCImage = 1;
inline constexpr int32_t kPageDImage = 0;
// Page D sets the 4-bit field at bits 5 to 8 (counted from the least
// significant bit) of its image record's flags word to 3.
inline constexpr uint32_t kPageDFieldMask = 0xFu << 5;
inline constexpr uint32_t kPageDFieldValue = 3u << 5;

// Chosen values of the game's read-only data.
inline constexpr float kImageDepth = 1.0f;  // z of the page images
inline constexpr float kBoxDepth = 2.0f;    // z of page A's background box, behind its image
inline constexpr float kCentring = 0.5f;    // centres the images and trims the texture rectangle
inline constexpr float kPageCLeft = 64.0f;  // page C's fixed rectangle
inline constexpr float kPageCTop = 48.0f;
inline constexpr float kPageCRight = 576.0f;
inline constexpr float kPageCBottom = 432.0f;

}  // namespace screen_j
