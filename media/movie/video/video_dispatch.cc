/*
 * Routes each unit found in the video stream and decides whether the feed may go on in the same
 * pass. The dispatcher first settles pending picture numbers at group and sequence boundaries,
 * then treats sequence ends, then tests for the end of the video or missing data, and only then
 * hands the unit to the header path, the picture path or the discard path. The filter in the video
 * side's accepted classes links the steps: a rebase narrows it to headers, and an accepted header
 * opens it again. Times of an ended sequence are added to the time base before its end code is
 * consumed.
 */
#include "media/movie/video/video_dispatch.h"

#include <algorithm>

#include "media/base/movie_helpers.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/movie_timing.h"
#include "media/movie/video/video_headers.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_pictures.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_timing.h"
#include "media/movie/video/video_units.h"
#include "media/vdec/start_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kNoPositionLimit = 0x7FFFFFFF;
constexpr int32_t kHeaderClasses = kMediaVideoClassPicture | kMediaVideoClassGop | kMediaVideoClassSequence;
constexpr int32_t kBoundaryClasses = kMediaVideoClassGop | kMediaVideoClassSequence | kMediaVideoClassSequenceEnd;
constexpr int32_t kAudioDefaultRate = 44100;
// The audio output's handler set, whose positions serve as the clock.
constexpr int32_t kAudioHandlerSet = 3;

int32_t OutputCount(uint32_t movie) {
  return static_cast<int32_t>(static_cast<uint32_t>(rex::GuestPtr<MovieHandle>(movie)->decoded_pictures));
}

// Runs the picture path for a picture's first slice.
uint32_t DispatchPicture(uint32_t movie, uint32_t buffer, uint32_t out_continue) {
  rex::GuestLocal<rex::be<uint32_t>> chunk[2];
  MediaMovieVideoGetReadChunk(movie, chunk[0].address());
  // A skipped picture lets the feed go on at once, while a decoded one leaves the continue flag at
  // 0 and so ends the pass.
  if (MediaMovieVideoSkipDecision(movie, chunk[0].address()) != 0) {
    const uint32_t status = MediaMovieVideoSkipPicture(movie, buffer);
    if (status == 0) rex::Store<int32_t>(out_continue, 1);
    return status;
  }
  // One decoded picture a pass.
  return MediaMovieVideoDecodePicture(movie, buffer);
}

// Decodes one header unit and adjusts the class filter by the outcome. A decoder status ends the
// pass, whereas a header refused with -2 does not, because its bytes are already used up.
uint32_t DispatchHeader(uint32_t movie, uint32_t buffer, int32_t unit_class, int32_t position, uint32_t out_continue) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  rex::GuestLocal<rex::be<uint32_t>> chunk[2];
  rex::GuestLocal<rex::be<int32_t>> result;
  MediaMovieVideoGetReadChunk(movie, chunk[0].address());
  const uint32_t status =
      MediaMovieVideoDecodeUnit(movie, chunk[0].address(), buffer, unit_class, position, result.address());
  if (status != 0) return status;
  if (*result == 0) {
    // The filter opens fully only for a unit of an awaited class at or after the start position;
    // an earlier header is decoded but leaves the filter narrow.
    if ((side.accepted_classes & unit_class) != 0 && position >= MediaMovieGetParam(movie, kMovieParamStartPosition)) {
      side.accepted_classes = kMovieVideoClassesAll;
    }
    side.header_accepted = 1;
  }
  // A sequence header the decoder or the size check refused: wait for the next one.
  if (unit_class == kMediaVideoClassSequence && *result == -2) side.accepted_classes = kMovieVideoClassesHeaders;
  rex::Store<int32_t>(out_continue, 1);
  return 0;
}

}  // namespace

// The class mask applied below, 0xCC, equals kMovieVideoClassesAll (204). Until the filter is
// fully open and a header was accepted, a slice unit loses its class bits there and ends in the
// discard path.
uint32_t MediaMovieVideoDispatchUnit(uint32_t movie, int32_t length, int32_t unit_class, int32_t skip, int32_t position,
                                     uint32_t out_continue) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  // Cleared up front, so each early return ends the pass unless its branch stores 1.
  rex::Store<int32_t>(out_continue, 0);
  side.starved = 0;
  // Once a picture has been decoded the start position no longer matters; the largest value passes
  // every later comparison with it.
  if (OutputCount(movie) > 0) position = kNoPositionLimit;
  // Slices of a picture whose header was not accepted are no units.
  if (side.accepted_classes != kMovieVideoClassesAll || side.header_accepted != 1) unit_class &= 0xCC;
  rex::GuestLocal<rex::be<uint32_t>> reader;
  if (MediaMovieGetStreamReader(movie, side.video_channel, reader.address()) != 0) return 0;
  const uint32_t buffer = *reader;
  // No further B picture can come before the waiting reference picture, so it gets its number now,
  // before the next header is decoded and numbered.
  if ((unit_class & kBoundaryClasses) != 0) {
    MediaMovieVideoFlushNumber(movie);
    MediaMovieMarkFramesFinal(movie);
  }
  if ((unit_class & kMediaVideoClassSequenceEnd) != 0) {
    MediaMovieVideoKeepLastTime(movie);
    if (MediaMovieGetParam(movie, kMovieParamEndGoesOn) != 0) {
      // If the audio position is not there yet, nothing is consumed and the flag stays 0, so the
      // same end code can be handled again later.
      if (MediaMovieVideoSequenceEnd(movie, buffer) == 0) rex::Store<int32_t>(out_continue, 1);
      return 0;
    }
    if (MediaMovieGetParam(movie, kMovieParamStepOverEnd) != 0) {
      MediaMovieVideoSkipEndCodes(movie, buffer);
      rex::Store<int32_t>(out_continue, 1);
      return 0;
    }
  }
  // A nonzero skip passes over both the end test and the shortage test. The end test comes first,
  // so that a short remainder of a finished stream ends the video instead of counting as starved.
  if (skip == 0) {
    if (MediaMovieVideoStopTest(movie, length, unit_class) != 0) {
      MediaMovieVideoFlushNumber(movie);
      MediaMovieSetStreamEnd(movie);
      return 0;
    }
    if (length <= 4) {
      side.starved = 1;
      return 0;
    }
  }
  if ((unit_class & kHeaderClasses) != 0) return DispatchHeader(movie, buffer, unit_class, position, out_continue);
  if ((unit_class & kMediaVideoClassFirstSlice) != 0) return DispatchPicture(movie, buffer, out_continue);
  // Continuing only after bytes were really dropped keeps the feed from circling on the same unit.
  if (MediaMovieVideoSkipToBoundary(movie, kMovieVideoBoundaryMask) > 0) rex::Store<int32_t>(out_continue, 1);
  return 0;
}

// A limit of -1 is off. The picture limit is met on equality, the group limit only when passed: 10
// stops at the tenth picture, but a group limit of 3 stops at counter 4.
int32_t MediaMovieVideoLimitReached(uint32_t movie) {
  const int32_t most_pictures = MediaMovieGetParam(movie, kMovieParamMaxPictures);
  const int32_t most_group = MediaMovieGetParam(movie, kMovieParamMaxGroup);
  return (most_pictures != -1 && OutputCount(movie) >= most_pictures) ||
                 (most_group != -1 && most_group < MediaMovieVideoSideOf(movie).last_group_counter)
             ? 1
             : 0;
}

int32_t MediaMovieVideoStopTest(uint32_t movie, int32_t length, int32_t unit_class) {
  if (unit_class == kMediaVideoClassSequenceEnd) return 1;
  if (length <= 4 && MediaMovieGetStreamAttrB(movie, MediaMovieVideoSideOf(movie).video_channel) == 1) return 1;
  return MediaMovieVideoLimitReached(movie);
}

void MediaMovieVideoKeepLastTime(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  // The position just behind the four-byte end code. Both values are taken only while negative, so
  // a repeated call for the same end code keeps the first ones.
  if (side.end_code_position < 0) side.end_code_position = MediaMovieGetStreamBase(movie, side.video_channel) + 4;
  if (side.timing.last.count < 0) side.timing.last = side.timing.newest;
}

// Adds the queued samples to a running total over all sequences, scales it to time counts and
// takes off what earlier sequences used. At 44100 Hz and scale 30000, 88200 samples are 60000
// counts; with an offset of 40000 this sequence lasted 20000. The result is -1 only if no position
// was queued, hence the clamp to 0.
int32_t MediaMovieVideoAudioTime(uint32_t movie) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  rex::GuestLocal<rex::be<int32_t>> samples;
  rex::GuestLocal<rex::be<int32_t>> rate;
  int32_t sample_rate = kAudioDefaultRate;
  int32_t count = 0;
  if (MediaMovieHasHandlerSet(movie, kAudioHandlerSet) != 0) {
    // The audio output queues its positions as {samples, sample rate}.
    if (MediaMovieQueuePop(movie, samples.address(), rate.address()) == 0) return -1;
    count = *samples;
    sample_rate = *rate;
  }
  timing.sample_total = timing.sample_total + count;
  const int32_t time = MediaMulDiv(timing.sample_total, timing.origin.scale, sample_rate) - timing.time_base_offset;
  return std::max(time, 0);
}

int32_t MediaMovieVideoTimecodeTime(uint32_t movie) {
  const MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  if (timing.newest.valid == 0) return 0;
  rex::GuestLocal<MovieTimecode> next;
  // Steps one picture past the newest time code, so that the last picture's own duration is
  // included in the length.
  MediaTimecodeAdvance(rex::GuestAddressOf(&timing.newest.timecode), next.address());
  next->temporal_reference = 0;
  rex::GuestLocal<rex::be<int32_t>> ticks;
  rex::GuestLocal<rex::be<int32_t>> rate;
  MediaMovieTimecodeToTime(next.address(), ticks.address(), rate.address());
  return *ticks - timing.origin.count;
}

int32_t MediaMovieVideoRebase(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  int32_t elapsed = 0;
  if (MediaMovieGetParam(movie, kMovieParamAudio) != 0) {
    elapsed = MediaMovieVideoAudioTime(movie);
    // Nothing has been changed up to here, so the whole rebase can be repeated.
    if (elapsed < 0) return -1;
  } else {
    elapsed = MediaMovieVideoTimecodeTime(movie);
  }
  if (elapsed > 0) {
    // The next sequence's numbers and times continue after this one's.
    MediaWordCopy(rex::GuestAddressOf(&side.counter));
    side.timing.time_base_offset = side.timing.time_base_offset + elapsed;
    side.sequence_count = side.sequence_count + 1;
  }
  // Reset only after the elapsed time is known, as that calculation reads both entries. This also
  // happens when the elapsed time is 0 and the base stays put.
  MediaMovieTimecodeEntryInit(rex::GuestAddressOf(&side.timing.origin), 0x7FFFFFFF);
  MediaMovieTimecodeEntryInit(rex::GuestAddressOf(&side.timing.newest), -1);
  side.accepted_classes = kMovieVideoClassesHeaders;
  return 0;
}

// The rebase must succeed before the end codes go, because they are what brings the feed back here
// for another try.
int32_t MediaMovieVideoSequenceEnd(uint32_t movie, uint32_t buffer) {
  if (MediaMovieVideoRebase(movie) == -1) return -1;
  MediaMovieVideoSkipEndCodes(movie, buffer);
  return 0;
}

void MediaMovieVideoSkipEndCodes(uint32_t movie, uint32_t /*buffer*/) {
  const int32_t channel = MediaMovieVideoSideOf(movie).video_channel;
  rex::GuestLocal<MovieChunkView> view;
  for (;;) {
    MediaMovieSlotChunks1(movie, channel, view.address());
    // The length test comes first so that a code is not read beyond the chunk; fewer than four
    // bytes end the loop.
    if (view->first_length < 4 || MediaMpegStartCodeClass(view->first_address) != kMediaVideoClassSequenceEnd) return;
    // The bytes taken from the buffer and the stream position must move by the same amount.
    MediaMovieVideoConsume(movie, 4);
    MediaMovieVideoAccount(movie, 4);
  }
}

REX_FUNC(MediaMovieVideoDispatchUnit);
REX_FUNC(MediaMovieVideoStopTest);
REX_FUNC(MediaMovieVideoLimitReached);
REX_FUNC(MediaMovieVideoKeepLastTime);
REX_FUNC(MediaMovieVideoSequenceEnd);
REX_FUNC(MediaMovieVideoRebase);
REX_FUNC(MediaMovieVideoSkipEndCodes);
REX_FUNC(MediaMovieVideoAudioTime);
REX_FUNC(MediaMovieVideoTimecodeTime);
