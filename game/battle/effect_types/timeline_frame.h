// The frame every timeline function shares: nothing happens while the battle
// is frozen or the node's player is held; otherwise the node's whole age is
// its frame, and a timeline acts when its trigger fires: every N frames (on
// each call whose whole age is a multiple of N, so twice at a time step of 0.5
// and never for a multiple the age steps over) or on each new frame (when the
// whole age differs from the one before the last advance).
#pragma once

#include <cstdint>
#include <optional>

// The frame a timeline node acts on this call, or none while the battle is frozen or its player is held.
std::optional<int32_t> TimelineFrame(uint32_t node);
inline bool TimelineEvery(int32_t frame, int32_t n) { return frame % n == 0; }
bool TimelineNewFrame(uint32_t node, int32_t frame);
