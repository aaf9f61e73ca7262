/*
 * Sends one level to the linked handle and then to both audio sub-players of the record, or, when
 * the handle's state is not 1, reports a message and touches none of them.
 */
#include "media/movie/movie_players.h"

#include "media/movie/movie_error.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MoviePlayerTable, gMoviePlayers);
REX_GLOBAL(MovieVolumeMessage, gMovieVolumeMessage);

void MediaMovieSetVolume(uint32_t handle, int32_t level) {
  if (MediaMovieHandleState(handle) != 1) {
    MovieVolumeMessage& message = *gMovieVolumeMessage;
    // The report takes a guest address, so the text is first copied into guest memory; sizeof
    // counts the closing zero, which is copied with it.
    for (uint32_t i = 0; i < sizeof(kMovieVolumeMessageText); ++i) message.text[i] = kMovieVolumeMessageText[i];
    MediaMovieErrorf(rex::GuestAddressOf(message.text), handle, static_cast<uint32_t>(level), 0, 0, 0, 0, 0);
    return;
  }
  MediaMovieLinkedSetLevel(handle, level);
  MovieHandle& record = MovieAt(handle);
  MediaMovieAudioSubSetLevel(rex::GuestAddressOf(&record.audio_sub_a), level);
  MediaMovieAudioSubSetLevel(rex::GuestAddressOf(&record.audio_sub_b), level);
}

REX_FUNC(MediaMovieSetVolume);
