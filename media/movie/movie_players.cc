#include "media/movie/movie_players.h"

#include "media/base/media_error.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MoviePlayerTable, gMoviePlayers);

void MediaMovieSetVolume(uint32_t handle, int32_t level) {
  media::NotifyErrorf("media movie set volume: 0x{:08X} is no movie handle (level {})", handle, level);
}

REX_FUNC(MediaMovieSetVolume);
