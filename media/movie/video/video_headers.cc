/*
 * Decodes header units and turns the decoder's picture information into numbers, times and, on
 * first use, buffers. Bytes used are measured as growth of the stream buffer's free side and
 * booked to the stream position even when decoding fails. Display numbers come from one shared
 * counter: B pictures take theirs at once, while a reference picture waits until the next
 * reference or boundary flushes its number. The counter's reset word says that such a number is
 * owed, and a stamp of -1 marks the frame it belongs to.
 */
#include "media/movie/video/video_headers.h"

#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/start_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kFrameReady = 2;
constexpr int32_t kFrameReadyKept = 4;
constexpr int32_t kFrameShownKept = 3;

// The reference-order mark of play mode 3: a P picture before the newest reference, or a B picture after it,
// belongs to the next group in presentation order.
void UpdateMark(MovieVideoSide& side, const VideoInfoBlock& info) {
  if (info.picture_type == kVideoPictureI) side.mark = 0;
  if (side.play_mode != kVideoPlayModeKeepReferences || side.backward_ref == 0) return;
  const auto& reference = *rex::GuestPtr<MovieFrameRecord>(side.backward_ref);
  const int32_t r = reinterpret_cast<const VideoInfoBlock*>(reference.info)->temporal_reference;
  const int32_t tr = info.temporal_reference;
  // With the reference at 5, a P picture at 1 or a B picture at 6 sets the mark. The 512 bound
  // allows for the ten-bit wrap of temporal references: after a reference at 1022, a P picture at
  // 1 is later, not earlier.
  if ((info.picture_type == kVideoPictureP && tr < r && r < 512) || (info.picture_type == kVideoPictureB && tr >= r)) {
    side.mark = 1;
  }
}

void NumberPicture(uint32_t movie, MovieVideoSide& side, uint32_t block) {
  const VideoInfoBlock& info = side.info;
  // The second field of a pair keeps the first field's numbers.
  if (side.pending_field != 0 && info.picture_structure != kVideoFramePicture) return;
  if (info.picture_type == kVideoPictureB || MediaMovieVideoDisplayOrderRule(movie, block) != 0) {
    MediaCounterNext(rex::GuestAddressOf(&side.counter), rex::GuestAddressOf(&side.display_number),
                     rex::GuestAddressOf(&side.relative_number));
    return;
  }
  // A reference picture is shown after the B pictures that follow it: its number waits for the next reference
  // or boundary.
  MediaMovieVideoFlushNumber(movie);
  // This has to follow the flush, which clears the word; set earlier, it would hand out a number
  // for the picture now starting.
  MediaSetFlag(rex::GuestAddressOf(&side.counter.reset));
  side.display_number = -1;
  side.relative_number = -1;
}

}  // namespace

uint32_t MediaMovieVideoCheckDecodeResult(uint32_t movie, int32_t result, int32_t consumed, uint32_t code) {
  if (result == 0) return 0;
  // These two results are tolerated as long as bytes were used, since the stream then moves on.
  // Without progress the same bytes would come up again, so the result itself is reported as the
  // error.
  if (result == -3 || result == -2) {
    return consumed > 0 ? 0 : MediaMovieError(movie, static_cast<uint32_t>(result));
  }
  return MediaMovieError(movie, code);
}

void MediaMovieVideoAccount(uint32_t movie, int32_t count) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  MediaMovieAdvanceStreamBase(movie, side.video_channel, count);
  // The count is widened with its sign before the unsigned addition, so a negative count lowers
  // the total.
  side.bytes_used = side.bytes_used + static_cast<uint64_t>(static_cast<int64_t>(count));
  if (count > 0) side.consumed_flag = 1;
}

int32_t MediaMovieVideoFreeSideCount(uint32_t buffer) { return MediaSbufGetChunkWord(buffer, 0, 1); }

uint32_t MediaMovieVideoFinishDecode(uint32_t movie, uint32_t buffer, int32_t before, int32_t result, uint32_t code,
                                     int32_t* consumed) {
  *consumed = MediaMovieVideoFreeSideCount(buffer) - before;
  const uint32_t status = MediaMovieVideoCheckDecodeResult(movie, result, *consumed, code);
  // Booked whatever the status, because the decoder has taken these bytes either way. A free side
  // of 4096 before and 4352 after means 256 consumed.
  MediaMovieVideoAccount(movie, *consumed);
  return status;
}

int32_t MediaMovieVideoDisplayOrderRule(uint32_t /*movie*/, uint32_t block) {
  return rex::GuestPtr<VideoInfoBlock>(block)->decode_order == 1 ? 1 : 0;
}

void MediaMovieVideoAssignNumber(uint32_t movie, int32_t number, int32_t relative) {
  MovieHandle& handle = *rex::GuestPtr<MovieHandle>(movie);
  for (MovieFrameRecord& frame : handle.frames) {
    const int32_t state = frame.state;
    // The first unnumbered frame in record order takes the number. If none matches, the number is
    // used up all the same.
    if ((state == kFrameReady || state == kFrameShownKept || state == kFrameReadyKept) && frame.stamp_a == -1) {
      frame.stamp_a = number;
      frame.stamp_b = relative;
      return;
    }
  }
}

void MediaMovieVideoFlushNumber(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  // Both the boundary handling and the next reference picture call this; whichever comes second
  // finds the word cleared and does nothing.
  if (side.counter.reset == 0) return;
  rex::GuestLocal<rex::be<int32_t>> numbers[2];
  MediaCounterReset(rex::GuestAddressOf(&side.counter), numbers[0].address(), numbers[1].address());
  MediaMovieVideoAssignNumber(movie, *numbers[0], *numbers[1]);
}

uint32_t MediaMovieVideoDecodeUnit(uint32_t movie, uint32_t chunk, uint32_t buffer, int32_t unit_class,
                                   int32_t position, uint32_t out_result) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const uint32_t decoder = side.decoder;
  // Must be read before the decode, as the difference afterwards is the only measure of the bytes
  // used.
  const int32_t before = MediaMovieVideoFreeSideCount(buffer);
  const auto result = static_cast<int32_t>(MediaVdecDecode(decoder, buffer));
  rex::Store<int32_t>(out_result, result);
  int32_t consumed = 0;
  const uint32_t status =
      MediaMovieVideoFinishDecode(movie, buffer, before, result, kMovieVideoHeaderFailed, &consumed);
  if (status != 0) return status;
  // A refused unit has used its bytes but leaves the picture information and group state of the
  // previous one in place.
  if (result == -2) return 0;

  const uint32_t block = rex::GuestAddressOf(&side.info);
  if (const uint32_t error = MediaVdecGetPictureInfo(decoder, block); error != 0) {
    rex::Store<int32_t>(out_result, static_cast<int32_t>(error));
    return MediaMovieError(movie, kMovieVideoNoInfoBlock);
  }
  const VideoInfoBlock& info = side.info;
  if ((unit_class & kMediaVideoClassSequence) != 0 && MediaMovieCheckPictureSize(movie, info.width, info.height) != 0) {
    // A refused size is reported like a refused header, so that the dispatcher waits for the next
    // sequence header.
    rex::Store<int32_t>(out_result, -2);
    return 0;
  }
  UpdateMark(side, info);
  const int32_t group_changed = info.group_counter != side.last_group_counter ? 1 : 0;
  side.last_group_counter = info.group_counter;
  side.group_changed = group_changed;

  const uint32_t chunk_address = rex::Load<uint32_t>(chunk);
  const int32_t chunk_length = rex::Load<int32_t>(chunk + 4);
  // The caller fetched this chunk before the decode, so the search covers the unit just decoded
  // and not the data behind it.
  const uint32_t picture_start = MediaMpegFindStartCode(chunk_address, chunk_length, kMediaVideoClassPicture);
  rex::GuestLocal<rex::be<int64_t>> times[2];
  MediaMovieVideoPictureTime(movie, block, picture_start, times[0].address(), times[1].address(), group_changed);
  side.stamp_time = static_cast<int64_t>(*times[1]);
  const int64_t presentation_time = *times[0];

  // Units that are not awaited or come before the start position still update the group state and
  // stamp time above, but take no display number.
  if ((side.accepted_classes & unit_class) == 0) return 0;
  if (position < MediaMovieGetParam(movie, kMovieParamStartPosition)) return 0;
  NumberPicture(movie, side, block);
  MediaMovieVideoTrackOrder(movie, block, group_changed);
  MediaMovieVideoUpdateTimecode(movie, block, presentation_time, group_changed);
  MediaMovieVideoFirstTimecode(movie, block);
  MediaMovieVideoLastTimecode(movie, block);
  // Reached for each accepted unit; after the first set-up it returns at once.
  return MediaMovieVideoSetupBuffers(movie, decoder, block);
}

REX_FUNC(MediaMovieVideoCheckDecodeResult);
REX_FUNC(MediaMovieVideoAccount);
REX_FUNC(MediaMovieVideoDecodeUnit);
REX_FUNC(MediaMovieVideoDisplayOrderRule);
REX_FUNC(MediaMovieVideoFlushNumber);
REX_FUNC(MediaMovieVideoAssignNumber);
