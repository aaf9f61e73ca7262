// The movie layer's set-up block: the caller fills it before a movie handle
// is made, the handle takes a copy (MediaMovieSetupLoad) and can give it back
// (MediaMovieSetupStore). Header word 7 counts the entries (1 to 16); when
// header words 4 and 8 are both set, the pair and the entries may stay 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/movie/movie_handle.h"

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMovieSetupHeaderWords = 9;
inline constexpr int32_t kMovieSetupPairWords = 2;
inline constexpr int32_t kMovieSetupEntryWords = 16;
inline constexpr uint32_t kMovieSetupInvalid = 0xFF000F15;  // the block fails MediaMovieSetupCheck

struct MovieSetupBlock {
  rex::be<int32_t> header[kMovieSetupHeaderWords];  // +0; word 7 the entry count
  rex::be<int32_t> pair[kMovieSetupPairWords];      // +36
  rex::be<int32_t> entries[kMovieSetupEntryWords];  // +44
};
REX_CHECK_OFFSET(MovieSetupBlock, pair, 36);
REX_CHECK_OFFSET(MovieSetupBlock, entries, 44);
REX_CHECK_SIZE(MovieSetupBlock, 108);

// The buffer area's base, size and count as the last handle stored them.
struct MovieBufferAreaPublished {
  rex::be<uint32_t> base;
  rex::be<uint32_t> size;
  rex::be<uint32_t> count;
};
REX_CHECK_SIZE(MovieBufferAreaPublished, 12);

// Where a movie handle keeps what this file reads and writes.
inline constexpr uint32_t kMovieHandleFlagWord = offsetof(MovieHandle, flag_word);
inline constexpr uint32_t kMovieHandleSetupHeader = offsetof(MovieHandle, setup_header);
inline constexpr uint32_t kMovieHandleSetupPair = offsetof(MovieHandle, setup_pair);
inline constexpr uint32_t kMovieHandleSetupEntries = offsetof(MovieHandle, setup_entries);
inline constexpr uint32_t kMovieHandleBufferArea = offsetof(MovieHandle, buffer_area);

REX_DECLARE_GLOBAL(MovieSetupBlock, gMovieSetupBlock);
REX_DECLARE_GLOBAL(MovieBufferAreaPublished, gMovieBufferArea);

void MediaMovieSetupClear();
// 0 when the block is usable, else -1. A relaxed check asks only for a valid entry count.
int32_t MediaMovieSetupCheck(int32_t relaxed);
// Copies the block into the handle; an invalid block is reported (0xFF000F15) and the handle's copy kept.
uint32_t MediaMovieSetupLoad(uint32_t handle, int32_t relaxed);
// Copies the handle's copy back into the block and publishes the handle's buffer area.
void MediaMovieSetupStore(uint32_t handle);
void MediaMovieClearBufferArea(uint32_t area);
uint32_t MediaMovieTestFlagWord(uint32_t handle);
