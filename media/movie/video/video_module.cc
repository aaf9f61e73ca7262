#include "media/movie/video/video_module.h"

#include <cstring>

#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_slots.h"
#include "media/movie/stream_stamps.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::be<uint32_t>, gMovieVideoDecoderArea);
REX_GLOBAL(rex::be<uint32_t>, gMovieVideoModuleFlags);

namespace {

constexpr uint32_t kMediaVdecSelfCheckFamily = 0xFF03FF00;

uint32_t DecoderErrorCallback() { return rex::GuestAddressOfFunction<&MediaMovieVideoDecoderError>(); }

void CopyBytes(uint8_t*& out, const uint8_t* from, size_t count) {
  std::memcpy(out, from, count);
  out += count;
}

}  // namespace

MovieVideoSide& MediaMovieVideoSideOf(uint32_t movie) {
  return *rex::GuestPtr<MovieVideoSide>(MovieAt(movie).handler_sets[kMovieVideoHandlerSet].owner_word);
}

uint32_t MediaMovieVideoHasSide(uint32_t movie) {
  return MovieAt(movie).handler_sets[kMovieVideoHandlerSet].owner_word != 0 ? 1 : 0;
}

uint32_t MediaMovieVideoModuleStart() {
  if (MediaVdecSetCallback(0, DecoderErrorCallback(), 0) != 0) return MediaMovieError(0, kMovieVideoCallbackRefused);
  if (*gMovieVideoDecoderArea == 0) {
    *gMovieVideoDecoderArea = sdk::crt::calloc(1, MediaVdecWorkAreaBytes(kMovieVideoDecoderSlots));
  }
  const uint32_t status = MediaVdecInit(kMovieVideoDecoderSlots, *gMovieVideoDecoderArea);
  if (status != 0) {
    // Any of the library's self-check codes means a broken build of it.
    const bool self_check = (status & 0xFFFFFF00u) == kMediaVdecSelfCheckFamily;
    return MediaMovieError(0, self_check ? kMovieVideoLibrarySelfCheck : kMovieVideoLibraryNotStarted);
  }
  MediaMovieSetupClear();
  *gMovieVideoModuleFlags = 0;
  return 0;
}

uint32_t MediaMovieVideoModuleFinish() {
  MediaVdecFinish();
  if (*gMovieVideoDecoderArea != 0) sdk::crt::free(*gMovieVideoDecoderArea);
  *gMovieVideoDecoderArea = 0;
  return 0;
}

void MediaMovieVideoInitPictures(uint32_t records, uint32_t buffer_list, int32_t count) {
  for (int32_t index = 0; index < count; ++index) {
    MovieFrameRecord& record = rex::GuestPtr<MovieFrameRecord>(records)[index];
    const uint32_t user_data = record.user_data;
    record = MovieFrameRecord{};
    record.user_data = user_data;
    record.picture_type = 5;
    MediaMovieTimecodeEntryInit(rex::GuestAddressOf(&record.time), -1);
    record.frame_buffer = rex::Load<uint32_t>(buffer_list + 4 * static_cast<uint32_t>(index));
    record.scale = 1;
    record.stamp_a = -1;
    record.stamp_b = -1;
    record.display_number = -1;
    std::memset(record.info, 0xFF, sizeof(record.info));
    record.stamp_time = -1;
  }
}

uint32_t MediaMovieVideoInitSide(uint32_t movie, uint32_t side_address) {
  const uint32_t status = MediaMovieSetupLoad(movie, 0);
  if (status != 0) return status;
  MovieHandle& handle = MovieAt(movie);
  MovieVideoSide& side = *rex::GuestPtr<MovieVideoSide>(side_address);
  side.decoder = 0;
  side.skip_level = kVideoSkipNone;
  side.accepted_classes = kMovieVideoClassesHeaders;
  side.late_drops = 0;
  side.sequence_count = 0;
  std::memset(rex::GuestPtr<uint8_t>(rex::GuestAddressOf(&side.info)), 0xFF, sizeof(side.info));
  side.last_group_counter = -1;
  side.group_changed = 0;
  side.ready_level = 0x7FFFFFFF;
  side.forward_index = 0;
  side.backward_index = 1;
  side.forward_ref = 0;
  side.backward_ref = 0;
  side.pending_field = 0;
  side.field_skip = 0;
  side.header_accepted = 0;
  side.mark = 0;
  side.stamp_time = -1;
  side.counter = MediaCounter{};
  side.end_marker_added = 0;
  handle.end_of_stream = 0;
  handle.last_handed_out = 0;
  MediaMovieClearBufferArea(rex::GuestAddressOf(&handle.buffer_area));
  for (int32_t index = 0; index < kMovieFrameRecordCount; ++index) {
    handle.frames[index].user_data = rex::GuestAddressOf(&handle.buffer_area.entries[index]);
  }
  MediaMovieVideoInitPictures(rex::GuestAddressOf(&handle.frames[0]), rex::GuestAddressOf(&handle.setup_entries[0]),
                              kMovieFrameRecordCount);
  MediaMovieVideoResetTimes(movie);
  return 0;
}

uint32_t MediaMovieVideoOpen(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamVideo) == 0) return 0;
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const uint32_t status = MediaMovieVideoInitSide(movie, rex::GuestAddressOf(&side));
  if (status != 0) return status;
  MediaCounterCreate(rex::GuestAddressOf(&side.counter), sizeof(MediaCounter));
  const uint32_t decoder = MediaVdecCreate();
  if (decoder == 0) return MediaMovieError(0, kMovieVideoNoDecoder);
  if (MediaVdecSetCallback(decoder, DecoderErrorCallback(), movie) != 0) {
    MediaVdecDestroy(decoder);
    return MediaMovieError(0, kMovieVideoCallbackRefused);
  }
  MediaVdecSetParam(decoder, 1, MediaMovieGetParam(movie, 0));
  MediaVdecSetParam(decoder, 2, MediaMovieGetParam(movie, 1));
  // The decoder decodes pictures only in its mode 3; the handle's play mode stays its own.
  MediaVdecSetParam(decoder, kMediaVdecParamMode, kMediaVdecModeDecode);
  side.decoder = decoder;
  if (MediaMovieGetLayerMode() != 0) MediaMovieApplyBufferArea(movie);
  return 0;
}

uint32_t MediaMovieVideoClose(uint32_t movie) {
  if (MediaMovieVideoHasSide(movie) == 0) return 0;
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  if (side.decoder == 0) return 0;
  MediaMovieSetupStore(movie);
  if (MediaVdecDestroy(side.decoder) != 0) return MediaMovieError(movie, kMovieVideoDestroyFailed);
  side.decoder = 0;
  return 0;
}

uint32_t MediaMovieVideoReset(uint32_t movie) {
  if (MediaMovieVideoHasSide(movie) != 0 && MediaMovieVideoSideOf(movie).decoder != 0) {
    MediaVdecAbort(MediaMovieVideoSideOf(movie).decoder);
  }
  return 0;
}

uint32_t MediaMovieVideoGetPicture(uint32_t movie, uint32_t out_info, uint32_t pair_word) {
  return MediaMovieTakeFrame(movie, out_info, pair_word, rex::GuestAddressOfFunction<&MediaMovieVideoPictureInfo>());
}

uint32_t MediaMovieVideoReturnPicture(uint32_t movie, uint32_t info, uint32_t pair_word) {
  return MediaMovieReleaseFrameLocked(movie, info, pair_word);
}

uint32_t MediaMovieVideoUnsupported(uint32_t movie) { return MediaMovieError(movie, kMovieVideoUnsupported); }

uint32_t MediaMovieVideoEmpty(uint32_t /*movie*/) { return 0; }

void MediaMovieVideoDecoderError(uint32_t user, int32_t code) {
  if (code == -3 || code == -2 || code == 0) return;
  MediaMovieError(user, static_cast<uint32_t>(code));
}

void MediaMovieVideoPictureInfo(uint32_t movie, uint32_t payload) {
  const MovieFrameRecord& record = *rex::GuestPtr<MovieFrameRecord>(MediaMovieFrameOfSlot(movie, payload));
  const VideoInfoBlock& block = *reinterpret_cast<const VideoInfoBlock*>(record.info);
  PictureInfo& info = *rex::GuestPtr<PictureInfo>(payload);
  info.width = block.width;
  info.height = block.height;
  info.size_a = block.size_a;
  info.size_b = block.size_b;
  info.picture_type = block.picture_type;
  info.time = record.position;
  info.scale = record.scale;
  info.play_mode = MediaMovieVideoSideOf(movie).play_mode;
  info.frame_buffer = record.frame_buffer;
  info.mark_a = record.mark_a;
  info.mark_b = record.mark_b;
  info.sequence = record.order_key_a;
  info.count = record.count;
  info.count_with_offset = record.count_with_offset;
  info.display_number = record.stamp_a;
  info.relative_number = record.stamp_b;
  info.user_data = record.user_data;
  info.decoder_word2 = block.decoder_words[1];
  info.decoder_word3 = block.decoder_words[2];
  info.decoder_flag = block.decoder_words[1] != 0 ? 1 : 2;
  info.stamp_time = record.stamp_time;
  info.picture_structure = block.picture_structure;
  info.decoder_word1 = block.decoder_words[0];
  info.decoder_word4 = block.decoder_words[3];
  info.decoder_word5 = block.decoder_words[4];
  info.decoder_half1 = block.decoder_half1;
  info.decoder_half2 = block.decoder_half2;
  uint8_t* out = info.decoder_bytes;
  const uint8_t leading[3] = {block.decoder_byte1, block.decoder_byte2, block.timecode_start};
  CopyBytes(out, leading, sizeof(leading));
  CopyBytes(out, block.decoder_bytes_a, sizeof(block.decoder_bytes_a));
  CopyBytes(out, &block.decode_order, 1);
  CopyBytes(out, block.decoder_bytes_b, sizeof(block.decoder_bytes_b));
  info.value_c = static_cast<int16_t>(static_cast<uint16_t>(record.value_c));
}

REX_FUNC(MediaMovieVideoModuleStart);
REX_FUNC(MediaMovieVideoModuleFinish);
REX_FUNC(MediaMovieVideoOpen);
REX_FUNC(MediaMovieVideoClose);
REX_FUNC(MediaMovieVideoReset);
REX_FUNC(MediaMovieVideoInitSide);
REX_FUNC(MediaMovieVideoGetPicture);
REX_FUNC(MediaMovieVideoReturnPicture);
REX_FUNC(MediaMovieVideoUnsupported);
REX_FUNC(MediaMovieVideoEmpty);
REX_FUNC(MediaMovieVideoDecoderError);
REX_FUNC(MediaMovieVideoPictureInfo);
REX_FUNC(MediaMovieVideoInitPictures);
