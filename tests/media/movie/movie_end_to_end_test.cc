// A whole movie through the movie layer in the media server's passes: a
// system stream muxed here from an ffmpeg video clip, ffmpeg's native-format
// audio file and a header sector. The audio reaches the output voice as
// ffmpeg decodes that file and is the movie's clock; the pictures come out in
// display order 3003 ticks apart, each as ffmpeg decodes it, in play modes 0
// and 3. A video-only clip of several MiB, whose data wraps the video ring
// many times, comes out picture for picture as the video decoder alone
// decodes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/movie/movie_audio_out.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_records.h"
#include "media/server/media_server.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/media/movie/movie_header_writer.h"
#include "tests/media/movie/movie_layer_fixture.h"
#include "tests/media/movie/system_stream_writer.h"
#include "tests/media/native_stream.h"
#include "tests/media/tool_audio.h"
#include "tests/media/vdec/plane_psnr.h"
#include "tests/media/vdec/vdec_input_fixture.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::SystemStreamWriter;

constexpr int32_t kEndToEndWidth = 176;
constexpr int32_t kEndToEndHeight = 144;
constexpr int32_t kEndToEndRateCode = 4;  // 30000/1001 pictures a second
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
  // The pictures' size from now on, with frame buffers for it.
  void SetPictureSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    const uint32_t step = MediaMovieVideoFrameBytes(width, height) + kMovieFrameExtraBytes;
    frames_ = std::make_unique<GuestBuffer>(kEndToEndFrames * step + 128);
    references_ = std::make_unique<GuestBuffer>(2 * step + 128);
  }
  static uint32_t Aligned(const GuestBuffer& buffer) { return (buffer.address() + 127) & ~127u; }
  // The application's frame buffers, which the video module takes at open.
  void OfferFrames() {
    MovieSetupBlock& block = *gMovieSetupBlock;
    block = MovieSetupBlock{};
    block.header[2] = width_;
    block.header[3] = height_;
    block.header[4] = static_cast<int32_t>(Aligned(*references_));
    block.header[7] = kEndToEndFrames;
    block.header[8] = static_cast<int32_t>(Aligned(*frames_));
  }
  // The planes of a frame buffer of the pictures' size, into `planes` (a MediaVdecPictureBuffer).
  void Planes(uint32_t frame_buffer, uint32_t planes) { MediaMovieVideoPlanes(frame_buffer, width_, height_, planes); }
  std::string ReadPicture(uint32_t frame_buffer) {
    GuestBuffer planes(sizeof(MediaVdecPictureBuffer));
    Planes(frame_buffer, planes);
    const auto& picture = *rex::GuestPtr<MediaVdecPictureBuffer>(planes);
    std::string bytes;
    for (const int plane : {2, 0, 1}) {
      const int32_t rows = plane == 2 ? height_ : height_ / 2;
      const int32_t columns = plane == 2 ? width_ : width_ / 2;
      const int32_t pitch = picture.pitches[plane == 2 ? 1 : 0];
      for (int32_t row = 0; row < rows; ++row) {
        bytes.append(rex::GuestPtr<char>(picture.planes[plane] + static_cast<uint32_t>(row * pitch)),
                     static_cast<size_t>(columns));
      }
    }
    return bytes;
  }
  // Plays the movie to its end, taking each picture as it becomes due and giving it back. A movie without
  // audio has no clock, and each picture is due as soon as it is decoded.
  std::vector<ShownPicture> Play(const std::string& stream, int32_t play_mode, bool with_audio = true) {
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
    EXPECT_EQ(recording, with_audio);
    MediaMovieLayerClose(handle_);
    return shown;
  }

  GuestBuffer stream_area_{kEndToEndStreamBuffer};
  GuestBuffer player_area_{static_cast<uint32_t>(WorkAreaSize(kEndToEndChannels, 32))};
  // The video stream decoded by the video decoder alone from a memory buffer, with three picture buffers in
  // turn, in display order: a B picture is shown as it is decoded, an I or P picture when the next one is
  // decoded or the stream ends.
  std::vector<std::string> DecodeAlone(const std::string& video) {
    GuestBuffer data(static_cast<uint32_t>(video.size()));
    std::copy(video.begin(), video.end(), rex::GuestPtr<char>(data.address()));
    const uint32_t input = MediaMemBufCreate(data, static_cast<int32_t>(video.size()));
    const uint32_t decoder = MediaVdecCreate();
    EXPECT_NE(input, 0u);
    EXPECT_NE(decoder, 0u);
    if (input == 0 || decoder == 0) return {};
    const uint32_t step = MediaMovieVideoFrameBytes(width_, height_) + kMovieFrameExtraBytes;
    std::vector<std::unique_ptr<GuestBuffer>> buffers;
    for (int index = 0; index < 3; ++index) buffers.push_back(std::make_unique<GuestBuffer>(step + 128));
    GuestBuffer frame_memory(sizeof(MediaVdecOutputFrame));
    auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_memory);
    int older = 0;
    int newer = 1;
    std::vector<std::string> shown;
    std::string held;
    while (MediaVdecDecode(decoder, input) == 0) {
      const bool reference = rex::GuestPtr<VideoDecoder>(decoder)->picture_info.picture_coding_type != 3;
      int target = 3 - older - newer;
      if (reference) {
        target = older;
        older = newer;
        newer = target;
      }
      frame = MediaVdecOutputFrame{};
      Planes(Aligned(*buffers[older]), rex::GuestAddressOf(&frame.forward));
      Planes(Aligned(*buffers[newer]), rex::GuestAddressOf(&frame.backward));
      Planes(Aligned(*buffers[target]), rex::GuestAddressOf(&frame.target));
      EXPECT_EQ(MediaVdecDecodePicture(decoder, input, frame_memory), 0) << "picture " << shown.size();
      std::string picture = ReadPicture(Aligned(*buffers[target]));
      if (!reference) {
        shown.push_back(std::move(picture));
        continue;
      }
      if (!held.empty()) shown.push_back(std::move(held));
      held = std::move(picture);
    }
    if (!held.empty()) shown.push_back(std::move(held));
    MediaVdecDestroy(decoder);
    media::BufferRelease(input);
    return shown;
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<GuestBuffer> frames_;
  std::unique_ptr<GuestBuffer> references_;
};

// The header sector, then the video and the audio (if any) in packets of 2000 bytes, interleaved by their share
// of each stream, the first packet of each stamped at 0.
std::string MuxEndToEnd(const std::string& video, const std::string& audio, int32_t width, int32_t height,
                        int32_t rate_code) {
  qvr1::testing::MovieHeaderLayout layout;
  if (!audio.empty()) layout.audio.push_back({});
  layout.video.push_back({.width = static_cast<uint16_t>(width),
                          .height = static_cast<uint16_t>(height),
                          .rate_code = static_cast<uint8_t>(rate_code)});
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
  SetPictureSize(kEndToEndWidth, kEndToEndHeight);
  const std::string stream =
      MuxEndToEnd(folder_.Read("clip.m1v"), native.bytes, kEndToEndWidth, kEndToEndHeight, kEndToEndRateCode);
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

// The video ring holds 256 KiB: the data of a clip of several MiB wraps it many times, with pictures, slices
// and start codes across the wrap. One slice a picture makes slices of tens of KiB; a slice a row puts slice
// start codes at every place of the ring.
TEST_F(MovieEndToEndTest, AClipThatWrapsTheVideoRingShowsTheDecodersPictures) {
  constexpr int32_t kWidth = 640;
  constexpr int32_t kHeight = 480;
  constexpr int32_t kRateCode = 3;  // 25 pictures a second
  struct Clip {
    const char* name;
    const char* options;
  };
  const Clip clips[] = {
      {"one slice a picture", "-threads 1 -frames:v 120 -g 12 -bf 2 -qscale:v 2"},
      {"a slice a row", "-threads 1 -frames:v 120 -g 12 -bf 2 -qscale:v 2 -slices 30"},
  };
  SetPictureSize(kWidth, kHeight);
  MediaMovieLayerSetTable(kMovieSetAudioOut, 0);
  const size_t luma = size_t{kWidth} * kHeight;
  const size_t picture_bytes = luma * 3 / 2;
  const size_t offsets[3] = {0, luma, luma + luma / 4};
  const size_t sizes[3] = {luma, luma / 4, luma / 4};
  for (const Clip& clip : clips) {
    SCOPED_TRACE(clip.name);
    const std::string file = qvr1::testing::WriteFfmpegClip(folder_, "testsrc2=size=640x480:rate=25", clip.options);
    qvr1::testing::CommandOutput("ffmpeg -v error -y -idct simple -i '" + file +
                                 "' -fps_mode passthrough -f rawvideo -pix_fmt yuv420p '" +
                                 (folder_.path() / "clip.yuv").string() + "'");
    const std::string reference = folder_.Read("clip.yuv");
    const std::string video = folder_.Read("clip.m1v");
    ASSERT_GE(video.size(), size_t{10} * kMovieVideoRing) << "the clip wraps the video ring many times";
    const std::vector<std::string> alone = DecodeAlone(video);
    ASSERT_EQ(alone.size() * picture_bytes, reference.size());
    for (size_t index = 0; index < alone.size(); ++index) {
      for (int plane = 0; plane < 3; ++plane) {
        const auto [psnr, largest] = qvr1::testing::PictureTestCompare(
            alone[index], reference.substr(index * picture_bytes, picture_bytes), offsets[plane], sizes[plane]);
        EXPECT_GE(psnr, 55.0) << "picture " << index << " plane " << plane;
        EXPECT_LE(largest, 4) << "picture " << index << " plane " << plane;
      }
    }
    const std::string stream = MuxEndToEnd(video, "", kWidth, kHeight, kRateCode);
    for (const int32_t play_mode : {0, kVideoPlayModeKeepReferences}) {
      SCOPED_TRACE("play mode " + std::to_string(play_mode));
      const std::vector<ShownPicture> shown = Play(stream, play_mode, false);
      ASSERT_EQ(shown.size(), alone.size());
      std::string differing;
      for (size_t index = 0; index < shown.size(); ++index) {
        if (shown[index].yuv != alone[index]) differing += " " + std::to_string(index);
      }
      EXPECT_EQ(differing, "") << "the pictures that differ from the decoder's";
    }
  }
}

}  // namespace
