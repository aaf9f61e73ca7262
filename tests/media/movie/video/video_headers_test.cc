// Header units through the real decoder: an ffmpeg elementary stream fed
// through a ring, its headers decoded by the video side and its slices
// stepped over; the sizes, rate, picture types in display order, group time
// codes and picture counts against ffprobe and an independent reader of the
// group headers; the decoder results the side maps to errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_headers.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_pictures.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_units.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/start_codes.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/movie/video/video_side_fixture.h"
#include "tests/media/movie/video/video_slot_writer.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

struct HeaderPicture {
  int32_t group, tr, type;
  int32_t count;
  int32_t hours, minutes, seconds, pictures;
};

class VideoHeadersTest : public qvr1::testing::VideoSideTest {
 protected:
  // Walks the stream as the dispatcher does for headers; slices are stepped over.
  std::vector<HeaderPicture> Walk(std::vector<uint8_t> data) {
    data.insert(data.end(), {0, 0, 1, 0xB7});
    std::vector<HeaderPicture> pictures;
    GuestBuffer out{16};
    GuestBuffer chunk{8};
    GuestBuffer result{4};
    size_t written = 0;
    for (int guard = 0; guard < 100000; ++guard) {
      EXPECT_EQ(MediaMovieVideoFindUnit(handle_, out, out + 4, out + 8, out + 12), 0u);
      const int32_t length = rex::Load<int32_t>(out);
      const int32_t unit_class = rex::Load<int32_t>(out + 4);
      if (rex::Load<int32_t>(out + 8) != 0) {
        MediaMovieVideoSkipToBoundary(handle_, kMovieVideoBoundaryMask);
      } else if ((unit_class & kMediaVideoClassSequenceEnd) != 0) {
        MediaMovieVideoConsume(handle_, 4);
      } else if (length > 4 && (unit_class & 0x4C) != 0) {
        MediaMovieVideoGetReadChunk(handle_, chunk);
        EXPECT_EQ(MediaMovieVideoDecodeUnit(handle_, chunk, sbuf_, unit_class, rex::Load<int32_t>(out + 12), result),
                  0u);
        EXPECT_EQ(rex::Load<int32_t>(result), 0);
        side().accepted_classes = 204;
        const VideoInfoBlock& info = side().info;
        const MovieVideoTiming& timing = side().timing;
        pictures.push_back({info.group_counter, info.temporal_reference, info.picture_type, timing.current_record.count,
                            info.hours, info.minutes, info.seconds, info.pictures});
      } else if (length > 4) {
        EXPECT_EQ(MediaMovieVideoSkipPicture(handle_, sbuf_), 0u);
      } else {
        const int32_t more =
            qvr1::testing::WriteToSlot(handle_, qvr1::testing::kVideoSideChannel, view_, data, written);
        if (more == 0) break;
        written += static_cast<size_t>(more);
      }
    }
    EXPECT_EQ(written, data.size());
    EXPECT_EQ(MediaMovieSlotAvailable(handle_, qvr1::testing::kVideoSideChannel), 0);
    return pictures;
  }
};

TEST_F(VideoHeadersTest, HeadersOfAnFfmpegStreamMatchFfprobeAndTheGroupHeaders) {
  qvr1::testing::TempFolder folder;
  const std::string file = (folder.path() / "clip.m1v").string();
  CommandOutput(
      "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=30000/1001 -frames:v 30 -c:v mpeg1video "
      "-g 12 -bf 2 -flags +cgop -sc_threshold 1000000000 -timecode '00:00:59;28' -f mpeg1video '" +
      file + "'");
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<HeaderPicture> pictures = Walk(data);
  ASSERT_EQ(pictures.size(), 30u);

  // Sizes and rate as ffprobe reads them, and the layout made from the first header.
  EXPECT_EQ(CommandOutput("ffprobe -v error -show_entries stream=width,height,r_frame_rate -of csv=p=0 '" + file + "'"),
            std::to_string(side().info.width) + "," + std::to_string(side().info.height) + ",30000/1001\n");
  EXPECT_EQ(side().info.frame_rate_code, 4);
  EXPECT_EQ(movie()->layout_width, 160);
  EXPECT_NE(movie()->layout_bit_rate, 0);
  EXPECT_EQ(movie()->frames_in_use, qvr1::testing::kVideoSideFrames);
  EXPECT_EQ(movie()->frames[1].frame_buffer, frames() + MediaMovieVideoFrameBytes(160, 120) + 128);
  EXPECT_EQ(side().reference_buffers[1].planes[2], references() + MediaMovieVideoFrameBytes(160, 120) + 128);
  EXPECT_EQ(side().reference_buffers[0].pitches[1], 256);
  EXPECT_EQ(side().reference_buffers[0].planes[0], references() + 256 * 128);

  // Picture types in display order (group, then temporal reference) as ffprobe gives them.
  std::vector<HeaderPicture> shown = pictures;
  std::stable_sort(shown.begin(), shown.end(), [](const HeaderPicture& a, const HeaderPicture& b) {
    return a.group != b.group ? a.group < b.group : a.tr < b.tr;
  });
  std::string types;
  for (const HeaderPicture& picture : shown) types += "?IPB"[picture.type];
  std::string wanted = CommandOutput("ffprobe -v error -show_entries frame=pict_type -of csv=p=0 '" + file + "'");
  std::erase_if(wanted, [](char c) { return c == '\n' || c == ','; });
  EXPECT_EQ(types, wanted);

  // Without stamps the time codes count from the first picture: 100 counts a picture at 29.97, the temporal
  // reference included, carried over each closed group.
  for (size_t index = 0; index < shown.size(); ++index)
    EXPECT_EQ(shown[index].count, 100 * static_cast<int32_t>(index));

  // Each group's time code as an independent reader of the group headers finds it.
  std::istringstream lines(CommandOutput(std::string(QVR1_PYTHON) + " '" + QVR1_GOP_TIMECODES + "' '" + file + "'"));
  int32_t drop = 0;
  HeaderPicture code{};
  int32_t group = -1;
  for (const HeaderPicture& picture : pictures) {
    if (picture.group == group) continue;
    group = picture.group;
    ASSERT_TRUE(lines >> drop >> code.hours >> code.minutes >> code.seconds >> code.pictures);
    EXPECT_EQ(std::vector({picture.hours, picture.minutes, picture.seconds, picture.pictures}),
              std::vector({code.hours, code.minutes, code.seconds, code.pictures}));
  }
  EXPECT_EQ(side().info.drop_frame, 1);
  EXPECT_EQ(movie()->error_hook.first_code, 0u);
  EXPECT_EQ(side().bytes_used, data.size());  // the end marker was taken off unbooked
}

TEST_F(VideoHeadersTest, DecoderResultsMapToReportsOnlyWhenNothingWasConsumed) {
  struct Case {
    int32_t result, consumed;
    uint32_t wanted;
  };
  const Case cases[] = {
      {0, 0, 0},
      {-2, 12, 0},
      {-3, 1, 0},
      {-2, 0, 0xFFFFFFFEu},
      {-3, 0, 0xFFFFFFFDu},
      {-1, 40, kMovieVideoHeaderFailed},
      {static_cast<int32_t>(0xFF03020Cu), 0, kMovieVideoHeaderFailed},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.result << " after " << test.consumed);
    movie()->error_hook.first_code = 0;
    EXPECT_EQ(MediaMovieVideoCheckDecodeResult(handle_, test.result, test.consumed, kMovieVideoHeaderFailed),
              test.wanted);
    EXPECT_EQ(movie()->error_hook.first_code, test.wanted);
  }
}

}  // namespace
