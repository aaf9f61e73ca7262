/*
 * Chooses the error record a report or a callback registration applies to, the decoder's own or
 * the library-wide default, and hands the request to the shared error-record helpers.
 */
#include "media/vdec/vdec_errors.h"

#include <cstddef>

#include "media/base/movie_helpers.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaErrorRecord, gMediaVdecDefaultError);

namespace {

uint32_t VdecErrorRecordOf(uint32_t decoder) {
  return decoder != 0 ? decoder + uint32_t{offsetof(VideoDecoder, error_record)} : gMediaVdecDefaultError.address();
}

}  // namespace

uint32_t MediaVdecError(uint32_t decoder, uint32_t code) {
  return MediaErrorRecordNotify(VdecErrorRecordOf(decoder), code);
}

uint32_t MediaVdecSetCallback(uint32_t decoder, uint32_t callback, uint32_t user) {
  // A nonzero handle that fails the check is reported through the default record, since no record
  // can be located from it.
  if (decoder != 0 && MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleSetCallback);
  MediaErrorRecordSet(VdecErrorRecordOf(decoder), callback, user);
  return 0;
}

void MediaClearFiveWords(uint32_t address) { MediaFillWords(address, 0, 5); }

REX_FUNC(MediaVdecError);
REX_FUNC(MediaVdecSetCallback);
REX_FUNC(MediaClearFiveWords);
