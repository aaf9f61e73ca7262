// The game's movie records and the movie volume. A record holds a movie
// handle (0 when none) and the volume last set for it. No movie is created in
// this system yet, so no handle is valid: a volume for a handle is reported
// as an error of the media library and changes nothing.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct MoviePlayerRecord {
  rex::be<uint32_t> handle;  // +0, 0 when none
  rex::be<float> volume;     // +4
};
REX_CHECK_OFFSET(MoviePlayerRecord, volume, 4);
REX_CHECK_SIZE(MoviePlayerRecord, 8);

// The one record the game addresses.
inline constexpr int32_t kMoviePlayerCount = 1;
using MoviePlayerTable = MoviePlayerRecord[kMoviePlayerCount];
REX_DECLARE_GLOBAL(MoviePlayerTable, gMoviePlayers);

// Applies a player output level (the scale of MediaPlayerSetVolume) to a movie's sound.
void MediaMovieSetVolume(uint32_t handle, int32_t level);
