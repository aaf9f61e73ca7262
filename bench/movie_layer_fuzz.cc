// libFuzzer target for the movie layer and the movie object over a movie file
// (movies come from archives that mods can replace): the input is a system
// stream in memory, a buffer of exactly its bytes whose following bytes are
// poisoned, played by the movie layer as a game movie is: its source reads the
// stream, the header analysis splits it, the video module decodes it into four
// frame records of 320 x 240, and set 6 hands the pictures out, all in media
// server passes on the calling thread, without audio (set 3 is taken out, as
// the movie bench does). A play ends when the movie ends or fails, or after 600
// passes; then the movie is closed, and the layer must hold no movie. The
// media library and the layer are started once. With "--write-seeds=<folder>"
// each .m1v file in the folder (the script makes them with ffmpeg) is muxed
// behind a movie header into a seed, in packets of 2000 bytes, and also as a
// header naming a larger picture, a stream cut in half, and packets of
// another stream id; the .m1v files are then removed.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "media/init/media_init.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_buffers.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/media/movie/movie_header_writer.h"
#include "tests/media/movie/system_stream_writer.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 18;
constexpr uint32_t kGuard = 4096;
constexpr int32_t kFrameWidth = 320;
constexpr int32_t kFrameHeight = 240;
constexpr int32_t kFrames = 4;
constexpr int kMaxPasses = 600;
constexpr uint32_t kPacket = 2000;
constexpr int32_t kMovieEnded = 6;

uint32_t Aligned(uint32_t bytes) { return (sdk::crt::calloc(1, bytes + 128) + 127) & ~127u; }

struct Harness {
  Harness() {
    MediaInit(sdk::crt::calloc(1, 8));
    if (MediaServerInit(1, 0) != 1 || MediaAudioOutSetup(0, 0) != 0) __builtin_trap();
    MediaStreamInit();
    if (MediaMovieLayerStart() != 0) __builtin_trap();
    MediaMovieLayerSetTable(kMovieSetAudioOut, 0);
  }

  // Muxes each .m1v file of the folder into seeds, then removes it.
  void WriteSeeds(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".m1v") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string video((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string stem = entry.path().stem().string();
      const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(std::filesystem::path(folder) / (stem + "_" + name), std::ios::binary) << bytes;
      };
      write("movie", Mux(video, 160, 112, 0xE0));
      write("larger_header", Mux(video, 720, 576, 0xE0));
      const std::string whole = Mux(video, 160, 112, 0xE0);
      write("cut_in_half", whole.substr(0, whole.size() / 2));
      write("other_stream", Mux(video, 160, 112, 0xE1));
      std::filesystem::remove(entry.path());
    }
  }

  static std::string Mux(const std::string& video, uint16_t width, uint16_t height, uint8_t id) {
    qvr1::testing::MovieHeaderLayout layout;
    layout.video.push_back({.width = width, .height = height, .rate_code = 3});
    const std::vector<uint8_t> sector = qvr1::testing::WriteMovieHeader(layout);
    qvr1::testing::SystemStreamWriter stream;
    stream.Raw(std::string(sector.begin(), sector.end()));
    for (size_t at = 0; at < video.size(); at += kPacket) {
      stream.Pack(at).Packet(id, video.substr(at, kPacket), at == 0 ? 0 : -1);
    }
    return stream.End().bytes();
  }

  rex::GuestThreadScope thread{1};
  uint32_t input = sdk::crt::calloc(1, kMaxInput + kGuard);
  uint32_t area = (sdk::crt::calloc(1, kMovieLayerAreaSize + 16) + 15) & ~15u;
  uint32_t frame_bytes = MediaMovieVideoFrameBytes(kFrameWidth, kFrameHeight) + kMovieFrameExtraBytes;
  uint32_t frames = Aligned(kFrames * frame_bytes);
  uint32_t references = Aligned(2 * frame_bytes);
};

void PlayFuzzMovie(const Harness& harness, int32_t length) {
  MovieSetupBlock& block = *gMovieSetupBlock;
  block = MovieSetupBlock{};
  block.header[2] = kFrameWidth;
  block.header[3] = kFrameHeight;
  block.header[4] = static_cast<int32_t>(harness.references);
  block.header[7] = kFrames;
  block.header[8] = static_cast<int32_t>(harness.frames);
  const uint32_t handle = MediaMovieLayerOpen(harness.area, kMovieLayerAreaSize, harness.input, length);
  if (handle == 0) return;
  const uint32_t movie = MediaMovieObjectOf(handle);
  rex::GuestLocal<rex::be<uint32_t>> info;
  rex::GuestLocal<rex::be<int32_t>> number;
  for (int pass = 0; pass < kMaxPasses && MovieAt(movie).state > 0 && MovieAt(movie).state != kMovieEnded; ++pass) {
    MediaServerExec();
    for (int picture = 0; picture < kFrames; ++picture) {
      MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp11, info.address(), number.address());
      if (*info == 0) break;
      MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp12, *info, number.address());
    }
  }
  MediaMovieLayerClose(handle);
  for (const auto& open : gMovieLayer->movies) {
    if (open != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<Harness>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  std::memcpy(rex::GuestPtr<uint8_t>(harness.input), data, size);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  PlayFuzzMovie(harness, static_cast<int32_t>(size));
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.input + size), kGuard);
  return 0;
}
