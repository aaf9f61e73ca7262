// The check of a motion set: its clips, track names, track tables and keyed
// tracks lie inside the file, every track has at least one key, and the track
// count fits an instance's node map.
#pragma once

#include <cstdint>

#include "game/model/data/file_range.h"
#include "game/model/data/motion_file.h"

bool MotionSetAccepted(uint32_t set, const char* user);

// Parts of the check shared with the motion binding's check:
// a keyed track with `key_size`-byte keys (0 is no track) and at least one key;
void CheckMotionTrack(const FileRange& range, uint32_t track, uint32_t key_size);
// the track count fits a node map and every track name is a terminated name inside the file.
void CheckMotionTrackNames(const FileRange& range, const MotionSet& set);
