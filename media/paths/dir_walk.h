// The directory walk: visits a directory tree depth first, in pre-order, and
// hands each entry's full path to a callback (user word, path) whose negative
// answer stops the walk. Directories whose names begin with '.' are neither
// reported nor entered. The record lives in a caller buffer of 280 bytes.
#pragma once

#include <cstdint>

#include "media/paths/media_path.h"

inline constexpr uint32_t kMediaDirWalkBufferSize = 280;
inline constexpr uint32_t kMediaDirWalkFiles = 1;
inline constexpr uint32_t kMediaDirWalkDirectories = 2;

struct MediaDirWalk {
  rex::be<uint32_t> mode;
  rex::be<uint32_t> callback;
  rex::be<uint32_t> user_word;
  char path[kMediaPathSize];
  rex::be<int32_t> length;
};
REX_CHECK_SIZE(MediaDirWalk, 276);

int32_t MediaDirWalkInit(uint32_t buffer, uint32_t size, uint32_t result_address);
int32_t MediaDirWalkClear(uint32_t record);
int32_t MediaDirWalkSetMode(uint32_t record, uint32_t mode);
int32_t MediaDirWalkSetCallback(uint32_t record, uint32_t function, uint32_t user_word);
int32_t MediaDirWalkRun(uint32_t record, uint32_t root, int32_t depth, uint32_t count_address);
int32_t MediaDirWalkLevel(uint32_t record, int32_t depth, uint32_t count_address);
