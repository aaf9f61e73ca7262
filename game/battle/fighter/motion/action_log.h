// A fighter's log of the queued actions it performed (a 64-entry ring that
// holds at most 63) and how strongly its newest stretch repeats earlier ones.
#pragma once

#include <cstdint>

inline constexpr int32_t kActionLogCurrent = -1;
// The markers of the two ways a queued action ends: at the end of its motion, finished in its window.
inline constexpr int32_t kActionLogEnded = -2;
inline constexpr int32_t kActionLogFinished = -3;

// Appends `value` (kActionLogCurrent: the low 16 bits of the action word),
// dropping the oldest entry when the ring is full.
void FighterActionLogPush(uint32_t fighter, int32_t value);
// The repetition measure, 0 to 32: the earlier stretches that the newest
// entries repeat, up to eight of each length 1 to 8, halved. Markers (negative
// entries) never count.
int32_t FighterActionLogRepetition(uint32_t fighter);
