// The command input's constants: the strength class of each button mask, the
// rank of each direction code, and the thresholds that turn the pad's
// directions into directions relative to the opponent.
#pragma once

#include <cstdint>

namespace qvr1::command {

// A button mask's class is the number of command buttons in it (0 for mask 0).
inline constexpr int32_t kButtonClass[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
// A direction code's rank: a command that needs a direction outranks one that
// does not; codes other than 0, 1 and 2 rank as no direction.
inline constexpr int32_t kDirectionRank[3] = {0, 1, 1};
inline constexpr int32_t kStrongestClass = 4;

inline int32_t ButtonClass(int32_t mask) { return mask >= 0 && mask < 16 ? kButtonClass[mask] : 0; }
inline int32_t DirectionRank(int32_t code) { return code >= 0 && code < 3 ? kDirectionRank[code] : 0; }

// When a direction is newly pressed, the stored axes stay while the new
// forward axis is within this cosine of them.
inline constexpr float kAxisKeep = 0.9f;
// Against the forward axis (from the opponent to the fighter): below this is
// forward, at or above the back threshold is back.
inline constexpr float kForwardBelow = -0.5f;
inline constexpr float kBackFrom = 0.5f;
// Against the side axis: below the low threshold and from the high one.
inline constexpr float kSideLow = -0.5f;
inline constexpr float kSideHigh = 0.5f;
// The component the direction pad writes for up and left.
inline constexpr float kNegativeUnit = -1.0f;

// A chord: the other buttons went down at most this many frames earlier.
inline constexpr int32_t kRecentFrames = 4;
// A command that starts a chain needs a direction begun within these frames.
inline constexpr int32_t kRootDirectionFrames = 12;
// The frames for which a queued command may still be upgraded.
inline constexpr int32_t kUpgradeFrames = 4;

}  // namespace qvr1::command
