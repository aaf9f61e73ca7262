// The choice of the battle's music track from a music list entry: up to four
// signed track bytes, a negative byte ending the list.
#pragma once

#include <cstdint>

inline constexpr int32_t kNoTrack = -1;

// The only track of a one-track list, one of the tracks at random (the C
// runtime's rand modulo their number), or kNoTrack for an empty list.
int32_t BattlePickTrack(uint32_t list);
