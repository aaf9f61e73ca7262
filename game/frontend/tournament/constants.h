// The tournament's values that the game's data would supply: the bracket's
// layout, the views that centre on its nodes and the character pool of the
// entrant draw.
#pragma once

#include <cstdint>

namespace tournament {

// Bracket geometry: a node built around its entry point (x, y) with
// half-width d has its bar ends at (x -+ d, y) and its legs' feet LEG below.
inline constexpr float kLeg = 40.0f;
inline constexpr float kHalf = 0.5f;  // a child's half-width is its parent's times this
inline constexpr float kRootY = 40.0f;
inline constexpr float kSpread8 = 480.0f;
inline constexpr float kSpread16 = 560.0f;
inline constexpr float kSpreadSmall = 160.0f;
// The 20-entrant final joins a 16-entrant side (A) and a 4-entrant side (B).
inline constexpr float kFinalXa = -160.0f;
inline constexpr float kFinalYa = 80.0f;
inline constexpr float kFinalXb = 240.0f;
inline constexpr float kFinalYb = 160.0f;

struct NodeView {
  float x, y, scale;
};
// The view of each node: records 0 to 15 for 16 entrants, 16 to 35 for 20.
inline constexpr int32_t kNodeViews16 = 0;
inline constexpr int32_t kNodeViews20 = 16;
inline constexpr NodeView kBracketNodeLayout[36] = {
    // 16 entrants
    {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f},
    {-140.0f, -40.0f, 1.2f},
    {140.0f, -40.0f, 1.2f},
    {-210.0f, -80.0f, 1.4f},
    {-70.0f, -80.0f, 1.4f},
    {70.0f, -80.0f, 1.4f},
    {210.0f, -80.0f, 1.4f},
    {-245.0f, -120.0f, 1.6f},
    {-175.0f, -120.0f, 1.6f},
    {-105.0f, -120.0f, 1.6f},
    {-35.0f, -120.0f, 1.6f},
    {35.0f, -120.0f, 1.6f},
    {105.0f, -120.0f, 1.6f},
    {175.0f, -120.0f, 1.6f},
    {245.0f, -120.0f, 1.6f},
    // 20 entrants
    {0.0f, 0.0f, 0.9f},
    {0.0f, 0.0f, 0.9f},
    {-160.0f, -40.0f, 1.1f},
    {240.0f, -60.0f, 1.3f},
    {-300.0f, -80.0f, 1.3f},
    {-20.0f, -80.0f, 1.3f},
    {200.0f, -120.0f, 1.6f},
    {280.0f, -120.0f, 1.6f},
    {-370.0f, -120.0f, 1.5f},
    {-230.0f, -120.0f, 1.5f},
    {-90.0f, -120.0f, 1.5f},
    {50.0f, -120.0f, 1.5f},
    {-405.0f, -160.0f, 1.7f},
    {-335.0f, -160.0f, 1.7f},
    {-265.0f, -160.0f, 1.7f},
    {-195.0f, -160.0f, 1.7f},
    {-125.0f, -160.0f, 1.7f},
    {-55.0f, -160.0f, 1.7f},
    {15.0f, -160.0f, 1.7f},
    {85.0f, -160.0f, 1.7f},
};

// The entrant draw's pool: one character per pool slot. Slot 3 stands for
// characters 1, 2 and 24 (which of them is drawn when the slot is picked);
// slots 1, 10 and 11 are always in the pool.
inline constexpr int32_t kPoolSlots = 21;
inline constexpr int32_t kPoolSlotOfThree = 3;
inline constexpr int8_t kBracketCharacterPool[kPoolSlots] = {0,  3,  4,  1,  5,  6,  7,  8,  9,  10, 11,
                                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
inline constexpr int32_t kPoolAlwaysIn[] = {1, 10, 11};
// The pool slot of each character id; -1 for a character the pool lacks.
inline constexpr int32_t kPoolCharacters = 25;
inline constexpr int8_t kBracketPoolIndex[kPoolCharacters] = {0,  3,  3,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11,
                                                              12, 13, 14, 15, 16, 17, 18, 19, 20, -1, -1, 3};
inline constexpr int32_t kSecondOfThree = 2;  // characters 2 and 24 stand in pool slot 3 when their flag is set
inline constexpr int32_t kThirdOfThree = 24;

}  // namespace tournament

namespace tournament {

// The bracket screen's files: the bracket's images and sheet (handed over by
// the front-end menu before the first round, loaded again after every match)
// and the screen's own images and sheet, the last one requested.
inline constexpr int32_t kBracketDataFile = 899;
inline constexpr int32_t kBracketSheetFile = 898;
inline constexpr int32_t kScreenDataFile = 927;
inline constexpr int32_t kScreenSheetFile = 926;

// Tasks: group 8, class 2 for the states and the queue, class 4 for the drawing.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kStateClass = 2;
inline constexpr uint32_t kDrawClass = 4;
inline constexpr uint32_t kStatePriority = 0x6200;
inline constexpr uint32_t kScreenDrawPriority = 0x6100;
inline constexpr uint32_t kVoiceQueuePriority = 0x6800;
inline constexpr int32_t kVoiceChannel = 1;

// Sprite groups: A, one portrait per entrant, and B, the screen's 56 elements.
inline constexpr uint32_t kGroupBasePriority = 0x6F00;
inline constexpr uint32_t kEntrantGroupParam = 0x7800;
inline constexpr uint32_t kEntrantGroupSlots = 20;
inline constexpr uint32_t kScreenGroupParam = 0x7000;
inline constexpr uint32_t kScreenGroupSlots = 56;

inline constexpr int32_t kSoundOpen = 23;  // the load step's sound
inline constexpr int32_t kLaterRoundCounter = 20;

// The view a visit starts from.
inline constexpr float kViewHomeX = 320.0f;
inline constexpr float kViewHomeY = 80.0f;

}  // namespace tournament
