// The scene file set: shared, reference-counted files the tournament screens
// load ahead of a match, chosen by a set index (the player's character) and a
// variant, and the seven files of stage row 8. The bracket screen takes the
// loaded handles over as they come in; the match announcement lets them go.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSceneFileSetFiles = 15;
inline constexpr int32_t kSceneFileSetPairEntries = 7;  // the pair files fill entries 0 to 6, the others from 7
inline constexpr int32_t kSceneFileSetStageFiles = 7;
inline constexpr int32_t kSceneFileSetStage = 8;

struct SceneFileSet {
  rex::be<uint32_t> requests[kSceneFileSetFiles];             // +0
  rex::be<uint32_t> data[kSceneFileSetFiles];                 // +60 handles taken over from `requests`
  rex::be<uint32_t> stage_requests[kSceneFileSetStageFiles];  // +120
  rex::be<uint32_t> stage_data[kSceneFileSetStageFiles];      // +148
};
REX_CHECK_OFFSET(SceneFileSet, data, 60);
REX_CHECK_OFFSET(SceneFileSet, stage_requests, 120);
REX_CHECK_OFFSET(SceneFileSet, stage_data, 148);
REX_CHECK_SIZE(SceneFileSet, 176);
REX_DECLARE_GLOBAL(SceneFileSet, gSceneFileSet);

// The files of one set: `pairs` pairs per variant (pair i of variant v at
// entry v x pairs + i of `first` and `second`), four further files and three
// last ones. A file id of -1 stands for no file.
struct SceneFileSetFiles {
  int32_t pairs;
  int32_t first[24];
  int32_t second[24];
  int32_t further[4];
  int32_t last[3];
};

// Lets go of the set still held, clears the record and, unless `set` is -1,
// requests the set's files: the pair files in order up to entry 6, the
// further files from entry 7 and the three last ones after them, then stage
// row 8's seven files. A -1 among the pair and further files takes no entry;
// among the last and stage files its entry stays 0. A set or variant outside
// the table and a pair file past entry 6 request nothing (logged); a request
// the loader refuses leaves its entry 0.
void SceneFileSetLoad(int32_t set, int32_t variant);
// The same for the files of `files` (none when null).
void SceneFileSetRequest(const SceneFileSetFiles* files, int32_t variant);
// Takes the handle of every finished request over; requests still loading
// wait for a later call, failed ones are closed and leave their entry 0.
void SceneFileSetTakeData();
// Closes the requests and releases the handles the set still holds.
void SceneFileSetRelease();
