// The game's movie records and the movie volume. A record holds a movie
// handle (0 when none) and the volume last set for it. The game stores no
// handle, so its one call meets an empty record; a handle that is not open is
// reported through the movie layer's message report and changes nothing.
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

inline constexpr char kMovieVolumeMessageText[] = "media movie set volume: 0x%08X is no open movie handle (level %d)";
struct MovieVolumeMessage {
  char text[sizeof(kMovieVolumeMessageText)];
};
REX_DECLARE_GLOBAL(MovieVolumeMessage, gMovieVolumeMessage);

// Applies a player output level (the scale of MediaPlayerSetVolume) to an open
// movie: the linked movie object's audio, then the handle's two audio sub-players.
void MediaMovieSetVolume(uint32_t handle, int32_t level);
