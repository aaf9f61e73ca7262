#include "media/movie/video/video_pictures.h"

#include <algorithm>
#include <cstring>

#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_timing.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_headers.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/static_picture.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

bool IsReference(int32_t type) { return type == kVideoPictureI || type == kVideoPictureP; }

// Outside play mode 3 the decoder predicts from the two reference frames, which it does not write itself: a
// decoded I or P picture (each field of it) is copied from its frame record into the newer one.
void KeepReference(const MovieVideoSide& side, uint32_t frame_buffer) {
  const uint32_t bytes = MediaMovieVideoFrameBytes(side.info.width, side.info.height);
  std::memmove(rex::GuestPtr<uint8_t>(side.reference_buffers[side.backward_index].planes[2]),
               rex::GuestPtr<uint8_t>(frame_buffer), bytes);
}

MovieFrameRecord* RecordAt(uint32_t address) {
  return address != 0 ? rex::GuestPtr<MovieFrameRecord>(address) : nullptr;
}

// The planes of a frame record's buffer for the current picture's size.
void RecordPlanes(uint32_t record, const VideoInfoBlock& info, MediaVdecPictureBuffer& planes) {
  MediaMovieVideoPlanes(RecordAt(record)->frame_buffer, info.width, info.height, rex::GuestAddressOf(&planes));
}

}  // namespace

int32_t MediaMovieVideoTypeDisabled(uint32_t movie, int32_t type) {
  // Parameters 2, 3 and 4 enable I, P and B pictures.
  return type >= kVideoPictureI && type <= kVideoPictureB && MediaMovieGetParam(movie, 1 + type) == 0 ? 1 : 0;
}

int32_t MediaMovieVideoDropTest(uint32_t movie, int32_t type, uint32_t chunk) {
  if (MediaMovieGetParam(movie, kMovieParamNoDropTest) != 0) return 0;
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const uint32_t data = rex::Load<uint32_t>(chunk);
  const int32_t length = rex::Load<int32_t>(chunk + 4);
  const int32_t macroblocks = side.info.size_a * side.info.size_b;
  if (type == kVideoPictureB && MediaStaticBPicture(data, length, macroblocks) != 0) {
    side.dropped_b = side.dropped_b + 1;
    return 1;
  }
  if (type == kVideoPictureP && MediaStaticPPicture(data, length, macroblocks) != 0) {
    side.dropped_p = side.dropped_p + 1;
    return 1;
  }
  return 0;
}

int32_t MediaMovieVideoSkipByLevel(uint32_t movie, int32_t type) {
  const int32_t level = MediaMovieVideoSideOf(movie).skip_level;
  return (level == kVideoSkipPB && type != kVideoPictureI) || (level == kVideoSkipB && type == kVideoPictureB) ? 1 : 0;
}

int32_t MediaMovieVideoLateTest(uint32_t movie, int32_t type) {
  MovieHandle& handle = *rex::GuestPtr<MovieHandle>(movie);
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const MovieVideoTiming& timing = side.timing;
  const int32_t scale = timing.current_record.scale;
  int32_t position = 0;
  if (timing.first.valid != 0) {
    position = static_cast<int32_t>(static_cast<uint32_t>(timing.current_record.count) -
                                    static_cast<uint32_t>(timing.first.count) +
                                    static_cast<uint32_t>(timing.time_base_offset));
  }
  // An I or P picture is judged by the time at which the next I picture is expected.
  const uint32_t sync = rex::GuestAddressOf(&handle.sync);
  if (type == kVideoPictureI) MediaMovieIntervalUpdate(sync, position);
  if (IsReference(type)) position = MediaMovieIntervalPredict(sync, position);
  rex::GuestLocal<rex::be<int32_t>> words[2];
  MediaMovieGetControlWords(movie, words[0].address(), words[1].address());
  if (*words[0] >= *words[1] && side.late_drops >= side.late_limit) return 0;
  MediaMovieGetClock(movie, words[0].address(), words[1].address());
  const int32_t num = *words[0];
  const int32_t den = *words[1];
  if (num < 0) return 0;
  const int32_t allowance =
      side.allowance_den != 0
          ? static_cast<int32_t>(static_cast<int64_t>(side.allowance_num) * scale / side.allowance_den)
          : 0;
  if (MediaMovieFractionNotAbove(num, den, position - allowance, scale) != 0) return 0;
  side.late_drops = side.late_drops + 1;
  return 1;
}

void MediaMovieVideoUpdateSkipLevel(uint32_t movie, uint32_t block, int32_t skipped) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  int32_t level = side.skip_level;
  if (side.group_changed != 0) {
    rex::GuestLocal<rex::be<uint32_t>> flags[2];
    MediaVdecGetGopFlags(side.decoder, flags[0].address(), flags[1].address());
    if (*flags[0] == 1) {
      level = kVideoSkipNone;
    } else if (*flags[1] == 1 ||
               (side.timing.first.valid == 0 && MediaMovieGetParam(movie, kMovieParamIOnlyUntilFirstTime) == 1)) {
      level = kVideoSkipPB;
    }
  }
  const int32_t type = rex::GuestPtr<VideoInfoBlock>(block)->picture_type;
  if (skipped != 0 && IsReference(type)) level = kVideoSkipPB;
  side.skip_level = level;
}

void MediaMovieVideoNextSkipLevel(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  side.skip_level = side.skip_level == kVideoSkipPB ? kVideoSkipB : kVideoSkipNone;
}

int32_t MediaMovieVideoSkipDecision(uint32_t movie, uint32_t chunk) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  if (MediaMovieGetParam(movie, kMovieParamSkipAll) == 1) return 1;
  rex::GuestLocal<rex::be<int32_t>> range_on;
  const uint32_t range_skip = MediaMovieSkipWindow(movie, range_on.address());
  if (*range_on != 0) return range_skip != 0 ? 1 : 0;
  if (MediaMovieGetParam(movie, kMovieParamDecodeAll) == 1) return 0;
  const VideoInfoBlock& info = side.info;
  if (info.second_field != 0) return side.field_skip;
  const int32_t type = info.picture_type;
  const int32_t skip = MediaMovieVideoTypeDisabled(movie, type) != 0 ||
                               MediaMovieVideoDropTest(movie, type, chunk) != 0 ||
                               MediaMovieVideoSkipByLevel(movie, type) != 0 || MediaMovieVideoLateTest(movie, type) != 0
                           ? 1
                           : 0;
  MediaMovieVideoUpdateSkipLevel(movie, rex::GuestAddressOf(&side.info), skip);
  return skip;
}

uint32_t MediaMovieVideoSkipPicture(uint32_t movie, uint32_t buffer) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  MovieVideoTiming& timing = side.timing;
  if (timing.current_record.count < timing.first.count) timing.skip_record = timing.current_record;
  const int32_t before = MediaMovieVideoFreeSideCount(buffer);
  const auto result = static_cast<int32_t>(MediaVdecSkipToPicture(side.decoder, buffer));
  int32_t consumed = 0;
  const uint32_t status = MediaMovieVideoFinishDecode(movie, buffer, before, result, kMovieVideoSkipFailed, &consumed);
  if (status != 0) return status;
  if (side.info.second_field == 0) side.field_skip = 1;
  MediaMovieCountSkipped(movie, 1, static_cast<uint32_t>(static_cast<int32_t>(side.info.picture_type)));
  return 0;
}

int32_t MediaMovieVideoPrepareOutput(uint32_t movie, uint32_t block, uint32_t descriptor, uint32_t out_record) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const VideoInfoBlock& info = *rex::GuestPtr<VideoInfoBlock>(block);
  const bool pending = side.pending_field != 0;
  const uint32_t record = pending ? static_cast<uint32_t>(side.pending_field) : MediaMovieFrameClaim(movie);
  rex::Store<uint32_t>(out_record, record);
  if (record == 0) {
    side.no_free_picture = 1;
    return -1;
  }
  MovieFrameRecord& frame = *RecordAt(record);
  frame.width = static_cast<uint16_t>(info.width);
  frame.height = static_cast<uint16_t>(info.height);
  frame.size_a = static_cast<uint16_t>(info.size_a);
  frame.size_b = static_cast<uint16_t>(info.size_b);
  frame.picture_type = info.picture_type;
  std::memcpy(frame.info, &info, sizeof(frame.info));
  frame.stamp_time = static_cast<int64_t>(side.stamp_time);
  frame.order_key_b = info.decoder_word0;
  frame.order_key_c = info.group_counter;
  frame.order_key_d = info.decoder_word6;
  frame.final = MediaMovieVideoDisplayOrderRule(movie, block);
  const bool keep_references = side.play_mode == kVideoPlayModeKeepReferences;
  if (IsReference(info.picture_type)) {
    if (keep_references) {
      if (!pending) {
        if (side.forward_ref != 0) MediaMovieFrameReleaseKept(side.forward_ref);
        side.forward_ref = static_cast<uint32_t>(side.backward_ref);
        side.backward_ref = record;
      }
    } else {
      side.forward_index = 1 - side.forward_index;
      side.backward_index = 1 - side.backward_index;
      side.backward_ref = record;
    }
  }
  MediaVdecOutputFrame& out = *rex::GuestPtr<MediaVdecOutputFrame>(descriptor);
  out = MediaVdecOutputFrame{};
  if (keep_references) {
    const uint32_t backward = side.backward_ref != 0 ? static_cast<uint32_t>(side.backward_ref) : record;
    const uint32_t forward = side.forward_ref != 0 ? static_cast<uint32_t>(side.forward_ref) : backward;
    RecordPlanes(forward, info, out.forward);
    RecordPlanes(backward, info, out.backward);
  } else {
    out.forward = side.reference_buffers[side.forward_index];
    out.backward = side.reference_buffers[side.backward_index];
  }
  RecordPlanes(record, info, out.target);
  out.info_buffer = rex::GuestAddressOf(&frame.info[0]);
  side.no_free_picture = 0;
  return 0;
}

void MediaMovieVideoSeekOffsets(uint32_t movie, int32_t type, uint32_t out_a, uint32_t out_b) {
  const MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  int32_t a = 0;
  int32_t b = 0;
  const MovieFrameRecord* forward = RecordAt(side.forward_ref);
  const MovieFrameRecord* backward = RecordAt(side.backward_ref);
  if (type == kVideoPictureP && forward != nullptr) {
    a = forward->mark_a;
    b = forward->mark_b;
  } else if (type == kVideoPictureB) {
    for (const MovieFrameRecord* reference : {forward, backward}) {
      if (reference == nullptr) continue;
      a += reference->mark_a;
      b += reference->mark_b;
    }
  }
  rex::Store<int32_t>(out_a, a);
  rex::Store<int32_t>(out_b, b);
}

uint32_t MediaMovieVideoDecodePicture(uint32_t movie, uint32_t buffer) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const uint32_t block = rex::GuestAddressOf(&side.info);
  const bool was_pending = side.pending_field != 0;
  rex::GuestLocal<MediaVdecOutputFrame> descriptor;
  rex::GuestLocal<rex::be<uint32_t>> record_word;
  if (MediaMovieVideoPrepareOutput(movie, block, descriptor.address(), record_word.address()) != 0) return 0;
  const uint32_t record = *record_word;
  const int32_t type = side.info.picture_type;
  rex::GuestLocal<rex::be<int32_t>> offsets[2];
  MediaMovieVideoSeekOffsets(movie, side.play_mode == kVideoPlayModeKeepReferences ? type : 0, offsets[0].address(),
                             offsets[1].address());
  MediaMovieVideoFirstTime(movie);
  const int32_t before = MediaMovieVideoFreeSideCount(buffer);
  const int32_t result = MediaVdecDecodePicture(side.decoder, buffer, descriptor.address());
  int32_t consumed = 0;
  const auto value_a = static_cast<int32_t>(static_cast<uint32_t>(descriptor->status_a_increase));
  const auto value_b = static_cast<int32_t>(static_cast<uint32_t>(descriptor->status_b_increase));
  side.sum_a = side.sum_a + value_a;
  side.sum_b = side.sum_b + value_b;
  const uint32_t status =
      MediaMovieVideoFinishDecode(movie, buffer, before, result, kMovieVideoPictureFailed, &consumed);
  if (status != 0) {
    MediaMovieFrameSetFree(record);
    if (side.pending_field == record) side.pending_field = 0;
    return status;
  }
  if (consumed <= 0) {
    if (side.pending_field != record) MediaMovieFrameSetFree(record);
    return 0;
  }
  MovieFrameRecord& frame = *RecordAt(record);
  if (side.play_mode != kVideoPlayModeKeepReferences && IsReference(type)) KeepReference(side, frame.frame_buffer);
  MediaMovieVideoStampPicture(movie, record);
  frame.order_key_a = side.sequence_count;
  frame.mark_a = side.mark + value_a + *offsets[0];
  frame.mark_b = value_b + *offsets[1];
  frame.value_c = descriptor->slice_count;
  if (!was_pending) {
    frame.stamp_a = side.display_number;
    frame.stamp_b = side.relative_number;
    MediaMovieVideoNextSkipLevel(movie);
  }
  // A field picture's record waits for its second field.
  side.pending_field = side.info.picture_structure != kVideoFramePicture && !was_pending ? record : 0;
  side.field_skip = 0;
  side.header_accepted = 0;
  if (side.pending_field == 0) {
    if (side.play_mode == kVideoPlayModeKeepReferences && IsReference(type)) {
      MediaMovieFrameSetDecodedKept(record);
    } else {
      MediaMovieFrameSetDecoded(record);
    }
    MediaVdecGetFrameInfo(side.decoder, rex::GuestAddressOf(&side.frame_word_a),
                          rex::GuestAddressOf(&side.frame_word_b));
    side.late_drops = 0;
  }
  MediaMovieCountDecoded(movie, 1, static_cast<uint32_t>(type));
  side.consumed_flag = 1;
  return 0;
}

REX_FUNC(MediaMovieVideoSkipDecision);
REX_FUNC(MediaMovieVideoTypeDisabled);
REX_FUNC(MediaMovieVideoDropTest);
REX_FUNC(MediaMovieVideoSkipByLevel);
REX_FUNC(MediaMovieVideoLateTest);
REX_FUNC(MediaMovieVideoUpdateSkipLevel);
REX_FUNC(MediaMovieVideoNextSkipLevel);
REX_FUNC(MediaMovieVideoSkipPicture);
REX_FUNC(MediaMovieVideoDecodePicture);
REX_FUNC(MediaMovieVideoPrepareOutput);
REX_FUNC(MediaMovieVideoSeekOffsets);
