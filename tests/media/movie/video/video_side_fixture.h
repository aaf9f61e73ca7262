// A movie handle with its video side open on the real decoder library: the
// video elementary stream's slot over a stream-buffer ring and a set-up block
// whose frame buffers fit 176x144 pictures.
#pragma once

#include <cstdint>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_records.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace qvr1::testing {

inline constexpr int32_t kVideoSideChannel = 1;
// The ring's memory, the stream buffer made over it and the slot's area size all use this value
// and have to agree.
inline constexpr int32_t kVideoSideRing = 65536;
inline constexpr int32_t kVideoSideFrames = 4;

class VideoSideTest : public MediaTest {
 protected:
  // The order matters: the buffer tables come before the stream buffer, and the module start,
  // video parameter and set-up block before the open, which reads them.
  void SetUp() override {
    MediaTest::SetUp();
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaMovieBufferKindsInit();
    *gMovieErrors = MovieErrorState{};
    ASSERT_EQ(MediaMovieVideoModuleStart(), 0u);
    movie()->state = 4;
    movie()->handler_sets[kMovieVideoHandlerSet].owner_word = side_.address();
    // Without this the open returns 0 but makes no decoder.
    movie()->params[kMovieParamVideo] = 1;
    for (const int32_t type_param : {2, 3, 4}) movie()->params[type_param] = 1;  // decode I, P and B pictures
    sbuf_ = MediaSbufCreate(ring_, kVideoSideRing, 0);
    MovieStreamSlot& slot = movie()->stream_slots[kVideoSideChannel];
    slot.open = 1;
    slot.reader = sbuf_;
    slot.area_size = kVideoSideRing;
    MovieSetupBlock& block = *gMovieSetupBlock;
    // The picture size has to match the one the frame and reference buffers below are sized for.
    block.header[2] = 176;
    block.header[3] = 144;
    block.header[4] = static_cast<int32_t>(references());
    block.header[7] = kVideoSideFrames;
    block.header[8] = static_cast<int32_t>(frames());
    ASSERT_EQ(MediaMovieVideoOpen(handle_), 0u);
    // Set after the open, since the open writes the side's starting values.
    side().video_channel = kVideoSideChannel;
  }
  // Undoes the set-up backwards: the side is closed while its stream buffer still exists, and the
  // buffer is released before the tables go.
  void TearDown() override {
    MediaMovieVideoClose(handle_);
    MediaMovieVideoModuleFinish();
    media::BufferRelease(sbuf_);
    MediaMemBufTableFinish();
    MediaSbufTableFinish();
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }

 public:
  // Public because free helper functions in the tests read the handle and side through a fixture
  // reference.
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieVideoSide& side() { return *rex::GuestPtr<MovieVideoSide>(side_); }

 protected:
  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer side_{sizeof(MovieVideoSide)};
  GuestBuffer view_{sizeof(MovieChunkView)};
  GuestBuffer ring_{kVideoSideRing};
  // The decoder wants its planes on 128-byte boundaries.
  uint32_t frames() const { return (frames_.address() + 127) & ~127u; }
  // Rounds up to the next multiple of 128: 0x1010 becomes 0x1080, while 0x1080 stays. The start
  // moves by 127 bytes at most, which the 128 spare bytes in each buffer cover.
  uint32_t references() const { return (references_.address() + 127) & ~127u; }
  GuestBuffer frames_{kVideoSideFrames * (MediaMovieVideoFrameBytes(176, 144) + kMovieFrameExtraBytes) + 128};
  // Two pictures' worth, one for each of the side's reference buffers.
  GuestBuffer references_{2 * (MediaMovieVideoFrameBytes(176, 144) + kMovieFrameExtraBytes) + 128};
  uint32_t sbuf_ = 0;
};

}  // namespace qvr1::testing
