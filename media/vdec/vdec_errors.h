// Error reports of the video decoder: a report goes to the decoder's error
// record, or to the library's default record when there is no valid decoder,
// and from there to the caller's callback (user word, code).
#pragma once

#include <cstdint>

#include "media/base/error_record.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaVdecBadHandleSetCallback = 0xFF030203;

REX_DECLARE_GLOBAL(MediaErrorRecord, gMediaVdecDefaultError);

// Reports through the decoder's record (the default record for 0); returns the code.
uint32_t MediaVdecError(uint32_t decoder, uint32_t code);
// Decoder 0 sets the default record.
uint32_t MediaVdecSetCallback(uint32_t decoder, uint32_t callback, uint32_t user);
void MediaClearFiveWords(uint32_t address);
