// A whole movie through the movie layer in the media server's passes: a
// system stream muxed here from an ffmpeg video clip, ffmpeg's native-format
// audio file and a header sector. The audio reaches the output voice as
// ffmpeg decodes that file and is the movie's clock; the pictures come out in
// display order 3003 ticks apart, each as ffmpeg decodes it, in play modes 0
// and 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/movie/movie_audio_out.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_records.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/media/movie/movie_layer_fixture.h"
#include "tests/media/movie/system_stream_writer.h"
#include "tests/media/movie_header_writer.h"
#include "tests/media/native_stream.h"
#include "tests/media/plane_psnr.h"
#include "tests/media/tool_audio.h"
#include "tests/media/vdec_input_fixture.h"
#include "tests/support/command_output.h"

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::SystemStreamWriter;

constexpr int32_t kEndToEndWidth = 176;
constexpr int32_t kEndToEndHeight = 144;
constexpr int32_t kEndToEndFrames = 8;
constexpr int32_t kEndToEndChannels = 2;
constexpr int32_t kEndToEndStreamBuffer = 64 * 1024;
constexpr uint32_t kEndToEndPacket = 2000;
constexpr int32_t kEndToEndDecodeEvery = 39;

struct ShownPicture {
  int32_t type;
  int64_t time, scale;
  int64_t clock_ticks, clock_rate;  // the movie's clock when the picture was handed out
  std::string yuv;                  // yuv420p
};

class MovieEndToEndTest : public qvr1::testing::MovieLayerTest {
 protected:
  void SetUp() override {
    with_engine_ = true;
    MovieLayerTest::SetUp();
    MovieAudioResources& resources = *gMovieAudioResources;
    resources.words[0] = kEndToEndStreamBuffer;
    resources.words[2] = stream_area_.address();
    resources.words[3] = kEndToEndChannels;
    resources.words[5] = static_cast<uint32_t>(WorkAreaSize(kEndToEndChannels, 32));
    resources.words[6] = player_area_.address();
  }
  void TearDown() override {
    MovieLayerTest::TearDown();
    *gMovieErrors = MovieErrorState{};
  }
  // The application's frame buffers, which the video module takes at open.
  void OfferFrames() {
    MovieSetupBlock& block = *gMovieSetupBlock;
    block = MovieSetupBlock{};
    block.header[2] = kEndToEndWidth;
    block.header[3] = kEndToEndHeight;
    block.header[4] = static_cast<int32_t>((references_.address() + 127) & ~127u);
    block.header[7] = kEndToEndFrames;
    block.header[8] = static_cast<int32_t>((frames_.address() + 127) & ~127u);
  }
  std::string ReadPicture(uint32_t frame_buffer) {
    GuestBuffer planes(sizeof(MediaVdecPictureBuffer));
    MediaMovieVideoPlanes(frame_buffer, kEndToEndWidth, kEndToEndHeight, planes);
    const auto& picture = *rex::GuestPtr<MediaVdecPictureBuffer>(planes);
    std::string bytes;
    for (const int plane : {2, 0, 1}) {
      const int32_t rows = plane == 2 ? kEndToEndHeight : kEndToEndHeight / 2;
      const int32_t columns = plane == 2 ? kEndToEndWidth : kEndToEndWidth / 2;
      const int32_t pitch = picture.pitches[plane == 2 ? 1 : 0];
      for (int32_t row = 0; row < rows; ++row) {
        bytes.append(rex::GuestPtr<char>(picture.planes[plane] + static_cast<uint32_t>(row * pitch)),
                     static_cast<size_t>(columns));
      }
    }
    return bytes;
  }
  // Plays the movie to its end, taking each picture as it becomes due and giving it back.
  std::vector<ShownPicture> Play(const std::string& stream, int32_t play_mode) {
    OfferFrames();
    qvr1::testing::Recorded() = {};
    EXPECT_NE(Open(stream), 0u);
    const uint32_t movie = object();
    if (movie == 0) return {};
    MediaMovieVideoSideOf(movie).play_mode = play_mode;
    // The clock follows the recorder, which takes the voice's buffers at once, and the machine's timer: on a
    // loaded machine a pass may come late, and every picture is wanted, so none is judged late.
    MediaMovieSetParam(movie, kEndToEndDecodeEvery, 1);
    std::vector<ShownPicture> shown;
    bool recording = false;
    rex::GuestLocal<rex::be<uint32_t>> info;
    rex::GuestLocal<rex::be<int32_t>> number;
    DriveUntil(
        [&] {
          MediaServerExec();
          const uint32_t player = MovieWordsOf(movie).audio_out.player;
          if (!recording && player != 0 && HasSourceVoice(player)) {
            RecordOutput(player);
            recording = true;
          }
          for (;;) {
            MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp11, info.address(), number.address());
            if (*info == 0) break;
            const PictureInfo& picture = *rex::GuestPtr<PictureInfo>(*info);
            const MovieSyncRecord& sync = MovieAt(movie).sync;
            shown.push_back({picture.picture_type, picture.time, picture.scale, sync.clock_ticks, sync.clock_rate,
                             ReadPicture(picture.frame_buffer)});
            MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp12, *info, number.address());
          }
        },
        [&] { return MovieAt(movie).state == 6 || MovieAt(movie).state < 0; });
    EXPECT_EQ(MovieAt(movie).state, 6);
    EXPECT_EQ(MovieAt(movie).error_hook.first_code, 0u);
    EXPECT_TRUE(recording);
    MediaMovieLayerClose(handle_);
    return shown;
  }

  GuestBuffer stream_area_{kEndToEndStreamBuffer};
  GuestBuffer player_area_{static_cast<uint32_t>(WorkAreaSize(kEndToEndChannels, 32))};
  GuestBuffer frames_{
      kEndToEndFrames * (MediaMovieVideoFrameBytes(kEndToEndWidth, kEndToEndHeight) + kMovieFrameExtraBytes) + 128};
  GuestBuffer references_{2 * (MediaMovieVideoFrameBytes(kEndToEndWidth, kEndToEndHeight) + kMovieFrameExtraBytes) +
                          128};
};

// The header sector, then the video and audio in packets of 2000 bytes, interleaved by their share of each
// stream, the first packet of each stamped at 0.
std::string MuxEndToEnd(const std::string& video, const std::string& audio) {
  qvr1::testing::MovieHeaderLayout layout;
  layout.audio.push_back({});
  layout.video.push_back({.width = kEndToEndWidth, .height = kEndToEndHeight, .rate_code = 4});
  const std::vector<uint8_t> sector = qvr1::testing::WriteMovieHeader(layout);
  SystemStreamWriter stream;
  stream.Raw(std::string(sector.begin(), sector.end()));
  size_t video_at = 0;
  size_t audio_at = 0;
  while (video_at < video.size() || audio_at < audio.size()) {
    const bool video_next =
        audio_at >= audio.size() || (video_at < video.size() && video_at * audio.size() <= audio_at * video.size());
    const std::string& data = video_next ? video : audio;
    size_t& at = video_next ? video_at : audio_at;
    stream.Pack(at).Packet(video_next ? 0xE0 : 0xC0, data.substr(at, kEndToEndPacket), at == 0 ? 0 : -1);
    at += kEndToEndPacket;
  }
  return stream.End().bytes();
}

TEST_F(MovieEndToEndTest, AMovieShowsFfmpegsPicturesInDisplayOrderOnTheAudioClock) {
  const std::string clip = qvr1::testing::WriteFfmpegClip(folder_, "testsrc=size=176x144:rate=30000/1001",
                                                          "-frames:v 30 -g 12 -bf 2 -qscale:v 4");
  const std::string raw = (folder_.path() / "clip.yuv").string();
  qvr1::testing::CommandOutput("ffmpeg -v error -y -idct simple -i '" + clip +
                               "' -fps_mode passthrough -f rawvideo -pix_fmt yuv420p '" + raw + "'");
  const std::string reference = folder_.Read("clip.yuv");
  const std::string types = qvr1::testing::CommandOutput(
      "ffprobe -v error -show_entries frame=pict_type -of default=nw=1:nk=1 '" + clip + "'");
  qvr1::testing::ToolAudio native = qvr1::testing::NativeByFfmpeg(folder_, kEndToEndChannels, 44100, 1.2);
  native.bytes = qvr1::testing::StepLessOne(native.bytes);  // the same blocks in this library's scale words
  const std::string stream = MuxEndToEnd(folder_.Read("clip.m1v"), native.bytes);
  const size_t picture_bytes = size_t{kEndToEndWidth} * kEndToEndHeight * 3 / 2;
  ASSERT_EQ(reference.size() % picture_bytes, 0u);
  const size_t pictures = reference.size() / picture_bytes;
  ASSERT_EQ(pictures, 30u);

  for (const int32_t play_mode : {0, 3}) {
    SCOPED_TRACE("play mode " + std::to_string(play_mode));
    const std::vector<ShownPicture> shown = Play(stream, play_mode);
    ASSERT_EQ(shown.size(), pictures);
    const std::vector<int16_t>& heard = qvr1::testing::Recorded().frames;
    ASSERT_GE(heard.size(), native.samples.size());
    EXPECT_TRUE(std::equal(native.samples.begin(), native.samples.end(), heard.begin()))
        << "the voice plays ffmpeg's decoding of the audio";
    size_t on_audio_clock = 0;
    const size_t luma = size_t{kEndToEndWidth} * kEndToEndHeight;
    const size_t offsets[3] = {0, luma, luma + luma / 4};
    const size_t sizes[3] = {luma, luma / 4, luma / 4};
    for (size_t index = 0; index < shown.size(); ++index) {
      SCOPED_TRACE("picture " + std::to_string(index));
      const ShownPicture& picture = shown[index];
      EXPECT_EQ("?IPB"[picture.type], types[2 * index]) << "ffprobe's type in display order";
      for (int plane = 0; plane < 3; ++plane) {
        const auto [psnr, largest] = qvr1::testing::PictureTestCompare(
            picture.yuv, reference.substr(index * picture_bytes, picture_bytes), offsets[plane], sizes[plane]);
        EXPECT_GE(psnr, 55.0) << "plane " << plane;
        EXPECT_LE(largest, 4) << "plane " << plane;
      }
      // Once the audio plays, the clock counts its samples, and a picture is handed out only when it has
      // reached the picture's time.
      if (picture.clock_rate == 44100) {
        ++on_audio_clock;
        EXPECT_LE(picture.time * picture.clock_rate, picture.clock_ticks * picture.scale);
      }
      if (index > 0) {
        const ShownPicture& before = shown[index - 1];
        ASSERT_EQ(picture.scale, before.scale);
        EXPECT_EQ(std::llround(static_cast<double>(picture.time - before.time) * 90000 / picture.scale), 3003)
            << "3003 ticks of 90 kHz apart";
      }
    }
    // Only the pictures handed out before the audio started come out on the fallback clock.
    EXPECT_GE(on_audio_clock, pictures - 2);
  }
}

}  // namespace
