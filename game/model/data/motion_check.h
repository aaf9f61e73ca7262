// The check of a motion set: its clips, track names, track tables and keyed
// tracks lie inside the file, every track has at least one key, and the track
// count fits an instance's node map.
#pragma once

#include <cstdint>

bool MotionSetAccepted(uint32_t set, const char* user);
