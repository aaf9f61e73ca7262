// The video module's operations other than its service pass: the library
// start and finish, opening and closing the video side of a movie handle,
// the decoder reset, the hand-out and return of pictures with the picture
// information record, the decoder's error callback, and the initialisation
// of the frame records.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieVideoLibraryNotStarted = 0xFF000F01;
inline constexpr uint32_t kMovieVideoNoDecoder = 0xFF000F0A;
inline constexpr uint32_t kMovieVideoCallbackRefused = 0xFF000F0B;
inline constexpr uint32_t kMovieVideoDestroyFailed = 0xFF000F0C;
inline constexpr uint32_t kMovieVideoUnsupported = 0xFF000F0D;
inline constexpr uint32_t kMovieVideoLibrarySelfCheck = 0xFF000F13;
inline constexpr int32_t kMovieVideoDecoderSlots = 48;
inline constexpr int32_t kMovieVideoClassesHeaders = 192;

// The decoder library's work area while the module is started, 0 otherwise.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieVideoDecoderArea);
// The module's library-wide flag word, cleared at every start.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieVideoModuleFlags);

uint32_t MediaMovieVideoModuleStart();
uint32_t MediaMovieVideoModuleFinish();
// 0 also when the handle plays without video (parameter 5 is 0).
uint32_t MediaMovieVideoOpen(uint32_t movie);
uint32_t MediaMovieVideoClose(uint32_t movie);
uint32_t MediaMovieVideoReset(uint32_t movie);
// Sets up the side record for a new movie; 0, or the set-up block's reported error.
uint32_t MediaMovieVideoInitSide(uint32_t movie, uint32_t side);
// *out_info the next picture's information record (a payload), 0 when none is handed out.
uint32_t MediaMovieVideoGetPicture(uint32_t movie, uint32_t out_info, uint32_t pair_word);
uint32_t MediaMovieVideoReturnPicture(uint32_t movie, uint32_t info, uint32_t pair_word);
uint32_t MediaMovieVideoUnsupported(uint32_t movie);
uint32_t MediaMovieVideoEmpty(uint32_t movie);
// Codes -3, -2 and 0 are no errors; any other is reported on the movie in the user word (0: none).
void MediaMovieVideoDecoderError(uint32_t user, int32_t code);
// Fills the payload from its frame record, the record's block copy and the movie.
void MediaMovieVideoPictureInfo(uint32_t movie, uint32_t payload);
// `count` frame records from `records`, the frame buffers from the address list.
void MediaMovieVideoInitPictures(uint32_t records, uint32_t buffer_list, int32_t count);
