/*
 * Runs the video side of a movie one pass at a time, keeping its progress in the MovieVideoSide
 * record and in the attributes of two stream slots. Attribute A of the output slot records that
 * showing may start, and attribute B records that the output has ended. A pass first prepares the
 * decoder and the input, then feeds units until something stops it, and only then tests readiness
 * and the end, so both tests see the pictures this pass produced. Failures inside a pass are not
 * returned; the work left is taken up by a later pass.
 */
#include "media/movie/video/video_server.h"

#include <cstring>

#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_info.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_dispatch.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_units.h"
#include "media/vdec/decode_entry.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kStateHeaderPass = 2;
constexpr int32_t kHeaderAnalysisSet = 1;
constexpr int32_t kVideoStreamSlot = 1;
constexpr int32_t kHeaderStreamSlot = 0;
constexpr int32_t kDecoderParamHint = 5;
constexpr int32_t kClassesWithGroups = 200;

// A block of stream bytes for the decoder: {address, size}.
struct HeaderBlock {
  // Big-endian words, because the decoder is handed the address of this block and reads it from
  // guest memory.
  rex::be<uint32_t> address;
  rex::be<uint32_t> size;
};

MovieVideoSide& SideOf(uint32_t movie) { return MediaMovieVideoSideOf(movie); }

// The stream lock covers only the count, so the result is a snapshot. CheckFinished treats -1 as
// an end in its own right.
int32_t PendingPictures(uint32_t movie) {
  MediaMovieStreamLock();
  const int32_t pending = MediaMovieCountWaitingFrames(movie);
  MediaMovieStreamUnlock();
  return pending;
}

bool BufferLevelReached(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  if (MediaMovieVideoInputEnded(movie) == 1) return true;
  rex::GuestLocal<rex::be<uint32_t>> bit_rate;
  // With a variable bit rate the number of buffered bytes says little about playing time, so the
  // level is not waited for.
  if (MediaVdecGetBitRate(side.decoder, bit_rate.address()) == 0 && *bit_rate == kMovieVideoVariableBitRate) {
    return true;
  }
  if (MediaMovieGetStreamPosition(movie, kVideoStreamSlot) >= side.ready_level) return true;
  // A full slot also counts as reached, since a ready_level above the slot's size could otherwise
  // hold playback back forever. With handler set 1 present the slot measured is 0, not 1.
  const int32_t slot = MediaMovieHasHandlerSet(movie, kHeaderAnalysisSet) != 0 ? kHeaderStreamSlot : kVideoStreamSlot;
  return MediaMovieGetStreamPosition(movie, slot) >= static_cast<int32_t>(MediaMovieGetStreamAreaSize(movie, slot));
}

bool ReadyToShow(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  // Once the stream has ended no more pictures can be waited for, so neither the count nor the
  // buffer level matters.
  if (MediaMovieGetStreamEnd(movie) != 0) return true;
  int32_t pending = PendingPictures(movie);
  if (side.pair_mode == 2) pending += side.pair_limit;
  // A pre_roll_base of 1 gives a target of 3 pictures; a pre_roll_limit of 2 lowers it to 2, while
  // -1 leaves it at 3.
  int32_t target = side.pre_roll_base + 2;
  if (side.pre_roll_limit != -1 && side.pre_roll_limit < target) target = side.pre_roll_limit;
  return pending >= target && BufferLevelReached(movie);
}

}  // namespace

int32_t MediaMovieVideoInputEnded(uint32_t movie) {
  return MediaMovieGetStreamAttrB(movie, SideOf(movie).video_channel);
}
int32_t MediaMovieVideoOutputEnded(uint32_t movie) {
  return MediaMovieGetStreamAttrB(movie, SideOf(movie).output_channel);
}
void MediaMovieVideoSetOutputEnded(uint32_t movie, int32_t value) {
  MediaMovieSetStreamAttrB(movie, SideOf(movie).output_channel, value);
}

uint32_t MediaMovieVideoSetDecoderParam(uint32_t movie, int32_t parameter, int32_t value) {
  // The handle is checked before SideOf uses it, and a bad one is reported against movie 0.
  if (MediaMovieCheckOpen(movie) != 0) return MediaMovieError(0, kMovieVideoBadHandle);
  if (MediaVdecSetParam(SideOf(movie).decoder, parameter, value) != 0)
    return MediaMovieError(movie, kMovieVideoBadParam);
  return 0;
}

void MediaMovieVideoApplyHeaderParam(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamHeaderHint) != 0 && MediaMovieGetExtValue1(movie) != -1) {
    MediaMovieVideoSetDecoderParam(movie, kDecoderParamHint, 0);
  }
}

void MediaMovieVideoDecodeHeaderBuffer(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  // Success below changes accepted_classes, which closes this guard and makes the decode happen
  // once. After a decoder error nothing has changed, so a later pass can try again.
  if (side.header_buf == 0 || side.header_len == 0 || side.accepted_classes != kMovieVideoClassesHeaders) return;
  rex::GuestLocal<HeaderBlock> block;
  block->address = side.header_buf;
  block->size = side.header_len;
  rex::GuestLocal<rex::be<uint32_t>> consumed;
  if (MediaVdecDecodeBuffer(side.decoder, block.address(), consumed.address()) != 0) return;
  // No reference picture has been decoded yet, so P and B pictures are skipped until the level is
  // raised.
  side.skip_level = kVideoSkipPB;
  side.accepted_classes = kClassesWithGroups;
}

void MediaMovieVideoAppendEndCode(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  if (MediaMovieGetParam(movie, kMovieParamEndMarker) == 0 || side.end_marker_added != 0 ||
      MediaMovieVideoInputEnded(movie) != 1) {
    return;
  }
  rex::GuestLocal<rex::be<uint32_t>> reader;
  if (MediaMovieGetStreamReader(movie, side.video_channel, reader.address()) != 0) return;
  // Only four contiguous free bytes take the marker; otherwise the next pass tries again.
  rex::GuestLocal<MovieChunkView> view;
  MediaMovieSlotChunks0(movie, side.video_channel, view.address());
  if (view->first_length < 4) return;
  std::memcpy(rex::GuestPtr<uint8_t>(view->first_address), kMovieVideoEndMarker, sizeof(kMovieVideoEndMarker));
  // The write counts only once the slot is moved by 4; the flag set after it keeps a second marker
  // out.
  MediaMovieSlotMove0(movie, side.video_channel, 4);
  side.end_marker_added = 1;
}

void MediaMovieVideoUpdateByteTotal(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  rex::GuestLocal<rex::be<uint32_t>> reader;
  if (MediaMovieGetStreamReader(movie, side.video_channel, reader.address()) != 0) return;
  rex::GuestLocal<rex::be<uint32_t>> totals[2];
  MediaMovieStreamTotals(*reader, totals[0].address(), totals[1].address());
  // The slot's total is a 32-bit word, so the previous 64-bit value is passed in for the count to
  // continue from.
  side.bytes_in = MediaExtendCounter64(side.bytes_in, *totals[0]);
}

uint32_t MediaMovieVideoFeedLoop(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  rex::GuestLocal<rex::be<int32_t>> unit[5];
  for (;;) {
    // Tested before every unit, so a stop raised while one is dispatched takes effect before the
    // next is looked for.
    if (side.stop_a != 0 || side.stop_b != 0) break;
    if (MediaMovieVideoFindUnit(movie, unit[0].address(), unit[1].address(), unit[2].address(), unit[3].address()) !=
        0) {
      break;
    }
    if (MediaMovieVideoDispatchUnit(movie, *unit[0], *unit[1], *unit[2], *unit[3], unit[4].address()) != 0) break;
    // The fifth word is the dispatcher's answer: 0 ends this pass even though the call succeeded.
    if (*unit[4] == 0) break;
  }
  MediaMovieVideoUpdateByteTotal(movie);
  return 0;
}

void MediaMovieVideoCheckReady(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  // Attribute A works as a latch: while it is 1, readiness is not judged again and the first time
  // is not touched.
  if (MediaMovieGetStreamAttrA(movie, side.output_channel) == 1) return;
  if (MediaMovieGetStreamAttrA(movie, side.video_channel) != 1 || !ReadyToShow(movie)) return;
  MediaMovieSetStreamAttrA(movie, side.output_channel, 1);
  if (side.timing.first.count != kMovieNoFirstTime) side.timing.first.valid = 1;
}

void MediaMovieVideoCheckFinished(uint32_t movie) {
  MovieVideoSide& side = SideOf(movie);
  const int32_t pending = PendingPictures(movie);
  const bool ended = MediaMovieGetStreamEnd(movie) != 0;
  // In pair mode 1 a single leftover picture also ends the output while pair_count is below
  // pair_limit: with a limit of 2 and a count of 1, one pending picture finishes it, but with a
  // count of 2 it is still waited for.
  const bool finished =
      pending == -1 ||
      (ended && (pending == 0 || (side.pair_mode == 1 && pending == 1 && side.pair_count < side.pair_limit)));
  if (!finished) return;
  MediaMovieVideoSetOutputEnded(movie, 1);
  // A movie whose data ended before any picture was output plays on without video.
  if (rex::GuestPtr<MovieHandle>(movie)->decoded_pictures == 0) {
    // Clearing the parameter makes every later step return at its first test.
    rex::GuestPtr<MovieHandle>(movie)->params[kMovieParamVideo] = 0;
  }
}

uint32_t MediaMovieVideoStep(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamVideo) == 0) return 0;
  if (MediaMovieVideoOutputEnded(movie) == 1) return 0;
  MediaMovieVideoApplyHeaderParam(movie);
  if (rex::GuestPtr<MovieHandle>(movie)->state == kStateHeaderPass) MediaMovieVideoDecodeHeaderBuffer(movie);
  // The marker goes in ahead of the feed so that the same pass can already find the last picture's
  // boundary.
  MediaMovieVideoAppendEndCode(movie);
  MediaMovieVideoFeedLoop(movie);
  MediaMovieVideoCheckReady(movie);
  MediaMovieVideoCheckFinished(movie);
  return 0;
}

uint32_t MediaMovieVideoServer(uint32_t movie) { return MediaMovieVideoStep(movie); }

REX_FUNC(MediaMovieVideoServer);
REX_FUNC(MediaMovieVideoStep);
REX_FUNC(MediaMovieVideoFeedLoop);
REX_FUNC(MediaMovieVideoApplyHeaderParam);
REX_FUNC(MediaMovieVideoSetDecoderParam);
REX_FUNC(MediaMovieVideoDecodeHeaderBuffer);
REX_FUNC(MediaMovieVideoAppendEndCode);
REX_FUNC(MediaMovieVideoCheckReady);
REX_FUNC(MediaMovieVideoCheckFinished);
REX_FUNC(MediaMovieVideoInputEnded);
REX_FUNC(MediaMovieVideoOutputEnded);
REX_FUNC(MediaMovieVideoSetOutputEnded);
REX_FUNC(MediaMovieVideoUpdateByteTotal);
