/*
 * Computes the plane layout of a frame and spreads frame buffers over the configured memory.
 * Set-up runs on a picture header, stores the stream's size and rates in the handle and then calls
 * the layout, which reads them back from there. The layout checks the picture against the
 * configured maximum, fills the buffer address lists if a work area was given, and binds the
 * addresses to frame records. The sizes and plane offsets come from the same stride calculation
 * and must stay in step.
 */
#include "media/movie/video/video_buffers.h"

#include <algorithm>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/decode_entry.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Words of the set-up block's configuration the layout reads.
constexpr uint32_t kConfigMaxWidth = 2;
constexpr uint32_t kConfigMaxHeight = 3;
constexpr uint32_t kConfigReferenceArea = 4;
constexpr uint32_t kConfigFrameCount = 7;
constexpr uint32_t kConfigWorkArea = 8;

// The sum must stay within 32 bits. 720 rounded to 128 gives 768.
uint32_t RoundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

struct Strides {
  uint32_t luma, chroma, rows;
};
// The width is rounded to 16 before it is halved for chroma, then each pitch is rounded to 128 by
// itself, so the chroma pitch is not always half the luma pitch. For 352 x 240 they are 384 and
// 256. Negative sizes count as 0.
Strides StridesOf(int32_t width, int32_t height) {
  const uint32_t columns = RoundUp(static_cast<uint32_t>(std::max(width, 0)), 16);
  return {RoundUp(columns, 128), RoundUp(columns / 2, 128), RoundUp(static_cast<uint32_t>(std::max(height, 0)), 16)};
}

uint32_t ConfigWord(const MovieHandle& handle, uint32_t word) {
  return rex::Load<uint32_t>(rex::GuestAddressOf(&handle.setup_header[0]) + 4 * word);
}

}  // namespace

uint32_t MediaMovieVideoFrameBytes(int32_t width, int32_t height) {
  const Strides strides = StridesOf(width, height);
  // For 720 x 480: 768 * 480 + 2 * 384 * 240 = 552960 bytes.
  return strides.luma * strides.rows + 2 * strides.chroma * (strides.rows / 2);
}

void MediaMovieVideoPlanes(uint32_t address, int32_t width, int32_t height, uint32_t out) {
  const Strides strides = StridesOf(width, height);
  // Two chroma planes, then the luma plane; the chroma planes follow the luma plane in memory.
  MediaVdecPictureBuffer& planes = *rex::GuestPtr<MediaVdecPictureBuffer>(out);
  // Index 2 is the luma plane, yet in the pitches luma is index 1 and chroma index 0. For 720 x
  // 480 the chroma planes start 368640 and 460800 bytes after the address.
  planes.planes[2] = address;
  planes.planes[0] = address + strides.luma * strides.rows;
  planes.planes[1] = planes.planes[0] + strides.chroma * (strides.rows / 2);
  planes.pitches[0] = static_cast<int16_t>(strides.chroma);
  planes.pitches[1] = static_cast<int16_t>(strides.luma);
}

uint32_t MediaMovieVideoSetupBuffers(uint32_t movie, uint32_t decoder, uint32_t block) {
  MovieHandle& handle = *rex::GuestPtr<MovieHandle>(movie);
  // A nonzero stored bit rate marks the set-up as done, so later headers leave the buffers and the
  // sizes alone.
  if (handle.layout_bit_rate != 0) return 0;
  rex::GuestLocal<rex::be<uint32_t>> words[4];
  if (MediaVdecGetBitRate(decoder, words[0].address()) != 0) return MediaMovieError(movie, kMovieVideoNoBitRate);
  MediaVdecGetStreamParams(decoder, words[1].address(), words[2].address(), words[3].address());
  const auto vbv_bytes = static_cast<int32_t>(static_cast<uint32_t>(*words[1]));
  const auto start_amount = static_cast<int32_t>(static_cast<uint32_t>(*words[3]));
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  int32_t level = 0;
  if (MediaMovieGetParam(movie, kMovieParamLevelFromStart) != 0) {
    // A start amount of -1 stands for none, and the VBV size takes its place. The cap keeps the
    // level within what the stream area can hold.
    level = std::min(start_amount == -1 ? vbv_bytes : start_amount,
                     static_cast<int32_t>(MediaMovieGetStreamAreaSize(movie, side.video_channel)));
  }
  side.ready_level = level;
  const VideoInfoBlock& info = *rex::GuestPtr<VideoInfoBlock>(block);
  handle.layout_width = info.width;
  handle.layout_height = info.height;
  handle.layout_size_a = info.size_a;
  handle.layout_size_b = info.size_b;
  // The layout call below takes width and height from the handle, so these fields have to be
  // stored before it.
  handle.layout_bit_rate = static_cast<int32_t>(static_cast<uint32_t>(*words[0]));
  handle.rate_code = info.frame_rate_code;
  handle.layout_vbv_bytes = vbv_bytes;
  return MediaMovieVideoLayoutBuffers(movie);
}

uint32_t MediaMovieVideoLayoutBuffers(uint32_t movie) {
  MovieHandle& handle = *rex::GuestPtr<MovieHandle>(movie);
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  const int32_t width = handle.layout_width;
  const int32_t height = handle.layout_height;
  const uint32_t largest = MediaMovieVideoFrameBytes(static_cast<int32_t>(ConfigWord(handle, kConfigMaxWidth)),
                                                     static_cast<int32_t>(ConfigWord(handle, kConfigMaxHeight)));
  const uint32_t frame = MediaMovieVideoFrameBytes(width, height);
  if (frame > largest) return MediaMovieError(movie, kMovieVideoLayoutTooSmall);
  const uint32_t step = frame + kMovieFrameExtraBytes;
  const uint32_t list = rex::GuestAddressOf(&handle.setup_entries[0]);
  const uint32_t references = rex::GuestAddressOf(&handle.setup_pair[0]);
  const auto configured = static_cast<int32_t>(ConfigWord(handle, kConfigFrameCount));
  int32_t buffers = std::clamp(configured, 0, kMovieFrameRecordCount);
  // Without a work area the addresses already in the set-up lists are used as they are.
  if (const uint32_t work_area = ConfigWord(handle, kConfigWorkArea); work_area != 0) {
    // The work area holds the configured number of the largest frames; smaller ones fit more often.
    const uint64_t room = static_cast<uint64_t>(std::max(configured, 0)) * (largest + kMovieFrameExtraBytes);
    // Four configured frames of 720 x 480 give 4 * 553088 = 2212352 bytes; 352 x 240 frames take
    // 153728 each, so 14 fit, subject to the record count. The extra bytes keep the step from
    // being zero.
    buffers = static_cast<int32_t>(std::min<uint64_t>(room / step, kMovieFrameRecordCount));
    // The step is never larger than the largest frame with its extra bytes, so the room alone
    // always suffices; this triggers when more frames are configured than there are records.
    if (buffers < configured) return MediaMovieError(movie, kMovieVideoLayoutTooSmall);
    for (int32_t index = 0; index < buffers; ++index) {
      rex::Store<uint32_t>(list + 4 * static_cast<uint32_t>(index), work_area + static_cast<uint32_t>(index) * step);
    }
    const uint32_t reference_area = ConfigWord(handle, kConfigReferenceArea);
    rex::Store<uint32_t>(references, reference_area);
    // The reference area must hold two frames at this step, one after the other.
    rex::Store<uint32_t>(references + 4, reference_area + step);
  }
  for (uint32_t index = 0; index < 2; ++index) {
    MediaMovieVideoPlanes(rex::Load<uint32_t>(references + 4 * index), width, height,
                          rex::GuestAddressOf(&side.reference_buffers[index]));
  }
  const uint32_t records = rex::GuestAddressOf(&handle.frames[0]);
  if (side.play_mode == kVideoPlayModeKeepReferences) {
    // The two reference frames are frame records of their own, kept out of the pool while they are references.
    const int32_t others = std::min(buffers, kMovieFrameRecordCount - 2);
    // Records 0 and 1 take the reference frames and the pool starts at record 2, which is why the
    // pool is cut to two below the record count.
    MediaMovieVideoInitPictures(records, references, 2);
    MediaMovieVideoInitPictures(records + 2 * sizeof(MovieFrameRecord), list, others);
    handle.frames_in_use = others + 2;
  } else {
    MediaMovieVideoInitPictures(records, list, buffers);
    handle.frames_in_use = buffers;
  }
  return 0;
}

REX_FUNC(MediaMovieVideoFrameBytes);
REX_FUNC(MediaMovieVideoPlanes);
REX_FUNC(MediaMovieVideoSetupBuffers);
REX_FUNC(MediaMovieVideoLayoutBuffers);
