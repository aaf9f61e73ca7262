// The video module's entries: the decoder's error callback, opening a handle
// with and without video through the real decoder library, closing it, and
// the picture information record made from a frame record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "media/movie/movie_error.h"
#include "media/movie/movie_frames.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_setup.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_records.h"
#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// The handle and the side are bare guest buffers with no stream slot or ring behind them, so each
// test sets the fields it relies on itself.
class VideoModuleTest : public qvr1::testing::MediaTest {
 protected:
  // The module's calls take the handle and reach the side through the handler set's owner word, so
  // that link has to be in place before a test makes its first call. The error state is global and
  // is cleared both here and in TearDown, so that one test's error does not show up in the next.
  void SetUp() override {
    MediaTest::SetUp();
    *gMovieErrors = MovieErrorState{};
    movie()->state = 4;
    movie()->handler_sets[kMovieVideoHandlerSet].owner_word = side_.address();
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieVideoSide& side() { return *rex::GuestPtr<MovieVideoSide>(side_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer side_{sizeof(MovieVideoSide)};
};

TEST_F(VideoModuleTest, DecoderErrorsOtherThanEndAndRetryReachTheMovie) {
  struct Case {
    int32_t code;
    uint32_t reported;
  };
  // The reported value is the code's own bits read as unsigned: -1 becomes 0xFFFFFFFF, and
  // 0xFF03020C, negative as an int32_t, comes back unchanged. The codes -3, -2 and 0 must leave no
  // trace.
  const Case cases[] = {{-3, 0}, {-2, 0}, {0, 0}, {-1, 0xFFFFFFFFu}, {static_cast<int32_t>(0xFF03020Cu), 0xFF03020Cu}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.code);
    // A reported case leaves a code and state -4 behind, so both fields are put back before the
    // next one.
    movie()->error_hook.first_code = 0;
    movie()->state = 4;
    MediaMovieVideoDecoderError(handle_, test.code);
    EXPECT_EQ(movie()->error_hook.first_code, test.reported);
    EXPECT_EQ(movie()->state, test.reported != 0 ? -4 : 4);
  }
  EXPECT_EQ(MediaMovieVideoUnsupported(handle_), kMovieVideoUnsupported);
}

TEST_F(VideoModuleTest, OpeningMakesADecoderAndInitialisesTheSideAndItsFrames) {
  // Without video nothing is touched.
  side().accepted_classes = 7;
  // The video parameter is not set yet, so the open succeeds without making a decoder; the 7
  // stored above would show a write to the side.
  EXPECT_EQ(MediaMovieVideoOpen(handle_), 0u);
  EXPECT_EQ(side().accepted_classes, 7);
  EXPECT_EQ(side().decoder, 0u);

  *gMovieVideoModuleFlags = 1;
  // The module has to be started before a handle with video is opened. The flag word was set to 1
  // first, so the 0 below can only come from the start.
  ASSERT_EQ(MediaMovieVideoModuleStart(), 0u);
  EXPECT_EQ(*gMovieVideoModuleFlags, 0u) << "the start clears the module's flag word";
  MovieSetupBlock& block = *gMovieSetupBlock;
  block.header[4] = 0x100000;
  block.header[7] = kMovieFrameRecordCount;
  block.header[8] = 0x200000;
  // Each frame gets its own address 0x1000 apart, so frame 2 is expected at 0x302000. No picture
  // is decoded in this test, so the addresses are only compared.
  for (int32_t index = 0; index < kMovieFrameRecordCount; ++index) block.entries[index] = 0x300000 + index * 0x1000;
  movie()->params[kMovieParamVideo] = 1;
  // This and the frame state below are stale values on purpose: the zeros expected after the open
  // prove that it resets them.
  movie()->end_of_stream = 1;
  movie()->frames[3].state = 2;
  ASSERT_EQ(MediaMovieVideoOpen(handle_), 0u);
  EXPECT_NE(side().decoder, 0u);
  EXPECT_EQ(side().accepted_classes, kMovieVideoClassesHeaders);
  EXPECT_EQ(side().skip_level, 5);
  EXPECT_EQ(side().ready_level, 0x7FFFFFFF);
  EXPECT_EQ(side().last_group_counter, -1);
  EXPECT_EQ(side().stamp_time, -1);
  EXPECT_EQ(side().info.width, -1);
  EXPECT_EQ(side().timing.time_base, -1);
  EXPECT_EQ(side().stamp.stamp_copy.stamp, -1);
  EXPECT_EQ(movie()->end_of_stream, 0);
  for (int32_t index = 0; index < kMovieFrameRecordCount; ++index) {
    SCOPED_TRACE(index);
    const MovieFrameRecord& frame = movie()->frames[index];
    EXPECT_EQ(frame.state, 0);
    // Decoded pictures use types 1 to 3 for I, P and B, so 5 cannot be mistaken for one of them.
    EXPECT_EQ(frame.picture_type, 5);
    EXPECT_EQ(frame.frame_buffer, 0x300000u + index * 0x1000u);
    EXPECT_EQ(frame.stamp_a, -1);
    EXPECT_EQ(frame.display_number, -1);
    EXPECT_EQ(frame.stamp_time, -1);
    EXPECT_EQ(frame.info[0], 0xFF);
    // Each record points at the buffer area entry with its own index.
    EXPECT_EQ(frame.user_data, rex::GuestAddressOf(&movie()->buffer_area.entries[index]));
  }
  EXPECT_EQ(MediaMovieVideoReset(handle_), 0u);
  EXPECT_EQ(MediaMovieVideoClose(handle_), 0u);
  EXPECT_EQ(side().decoder, 0u);
  // Closing again with the decoder already 0 must succeed too, and record no error.
  EXPECT_EQ(MediaMovieVideoClose(handle_), 0u);
  EXPECT_EQ(movie()->error_hook.first_code, 0u);

  // A set-up block without frame buffers fails the open.
  block.header[7] = 0;
  // The video parameter is still 1, so the open gets as far as the set-up block. It fails with no
  // decoder left in the side, and the module can be finished without another close.
  EXPECT_EQ(MediaMovieVideoOpen(handle_), kMovieSetupInvalid);
  EXPECT_EQ(side().decoder, 0u);
  EXPECT_EQ(MediaMovieVideoModuleFinish(), 0u);
  EXPECT_EQ(*gMovieVideoDecoderArea, 0u);
}

TEST_F(VideoModuleTest, PictureInformationComesFromTheFrameRecordAndItsBlock) {
  // The call below is given no index, only a payload address. Record 5 belongs with the payload of
  // picture slot 5, so the two indices have to change together.
  MovieFrameRecord& frame = movie()->frames[5];
  VideoInfoBlock block{};
  block.width = 352;
  block.height = 240;
  block.size_a = 22;
  block.size_b = 15;
  block.picture_type = 2;
  block.picture_structure = 3;
  for (int32_t index = 0; index < 5; ++index) block.decoder_words[index] = 10 + index;
  block.decoder_half1 = -2;
  block.decoder_half2 = 7;
  block.decoder_byte1 = 1;
  block.decoder_byte2 = 2;
  block.timecode_start = 3;
  block.second_field = 0x55;  // not handed out
  // With the two decoder bytes and the time code start before them, these values run from 1 to 15
  // in the order the handed-out byte array is expected to have: 4 to 9 here, 10 for the decode
  // order, 11 to 15 last.
  for (uint8_t index = 0; index < 6; ++index) block.decoder_bytes_a[index] = static_cast<uint8_t>(4 + index);
  block.decode_order = 10;
  for (uint8_t index = 0; index < 5; ++index) block.decoder_bytes_b[index] = static_cast<uint8_t>(11 + index);
  // The record holds its own copy, so later changes to `block` would not reach it; the flag case
  // at the end edits the copy instead.
  std::memcpy(frame.info, &block, sizeof(block));
  frame.position = 3003;
  frame.scale = 90000;
  frame.frame_buffer = 0x123400;
  frame.mark_a = 1;
  frame.mark_b = 2;
  frame.order_key_a = 4;
  frame.count = 40;
  frame.count_with_offset = 41;
  frame.stamp_a = 6;
  frame.stamp_b = 7;
  frame.user_data = 0x5550;
  frame.stamp_time = 0x123456789LL;
  frame.value_c = 0xBEEF;
  side().play_mode = 3;
  const uint32_t payload = rex::GuestAddressOf(&movie()->picture_slots[5].payload[0]);
  MediaMovieVideoPictureInfo(handle_, payload);
  const PictureInfo& info = *rex::GuestPtr<PictureInfo>(payload);
  EXPECT_EQ(info.width, 352);
  EXPECT_EQ(info.size_b, 15);
  EXPECT_EQ(info.picture_type, 2);
  EXPECT_EQ(info.time, 3003);
  EXPECT_EQ(info.scale, 90000);
  EXPECT_EQ(info.play_mode, 3);
  EXPECT_EQ(info.frame_buffer, 0x123400u);
  EXPECT_EQ(info.sequence, 4);
  EXPECT_EQ(info.count_with_offset, 41);
  // The display number comes from stamp_a, not from the record's field called display_number.
  EXPECT_EQ(info.display_number, 6);
  EXPECT_EQ(info.relative_number, 7);
  EXPECT_EQ(info.user_data, 0x5550u);
  EXPECT_EQ(info.decoder_word1, 10);
  EXPECT_EQ(info.decoder_word2, 11);
  EXPECT_EQ(info.decoder_word3, 12);
  EXPECT_EQ(info.decoder_word5, 14);
  EXPECT_EQ(info.decoder_flag, 1);
  EXPECT_EQ(info.stamp_time, 0x123456789LL);
  EXPECT_EQ(info.picture_structure, 3);
  EXPECT_EQ(info.decoder_half1, -2);
  for (uint8_t index = 0; index < 15; ++index) EXPECT_EQ(info.decoder_bytes[index], index + 1) << int{index};
  // Narrowing to 16 bits first makes the comparison hold even if the field is wider and
  // sign-extended.
  EXPECT_EQ(static_cast<uint16_t>(static_cast<int16_t>(info.value_c)), 0xBEEF);

  // A decoder word 2 of 0 gives flag 2.
  reinterpret_cast<VideoInfoBlock*>(frame.info)->decoder_words[1] = 0;
  // `info` refers to the payload itself, so it shows the second call's result without being
  // fetched again.
  MediaMovieVideoPictureInfo(handle_, payload);
  EXPECT_EQ(info.decoder_flag, 2);
}

}  // namespace
