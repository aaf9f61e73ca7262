// The whole movie path on the MPEG-1 video benches' 720x576 clip: a system
// stream in memory muxed from it (a header sector, then packets of 2000
// bytes), read by the movie layer's source, split by the header analysis,
// decoded by the video module into its frame records and handed out by set 6,
// all in media server passes on the calling thread; against the video decoder
// alone and ffmpeg's decoder (libavcodec, one thread) on the same video
// stream, same run. Printed as pictures per second and as the ratios of the
// movie's time to the decoder's (goal: at most 1.1) and to ffmpeg's. Before
// the timing, one play in each mode is checked picture by picture against
// the decoder alone (the clip's 5.4 MB wrap the movie's video ring twenty
// times); a picture that differs ends the bench.
//
// Play mode 0 copies each I and P picture into the two reference frames the
// decoder predicts from; play mode 3 predicts from the pictures' own frame
// records. The movie plays without audio (its set 3 is taken out), so that it has no
// time source and every picture is handed out as soon as it is decoded: the
// time measured is the movie path's work, not the clip's length.
//
// The goal's ratios come from fifteen plays of each mode and fifteen decodes
// of the decoder and of ffmpeg in turns (bench/decode_turns.h), fastest over
// fastest. With nine rounds, over four runs at a load of 2-4, play mode 0 read
// 1.074-1.106 of the decoder's time and play mode 3 1.055-1.084. Timed inside
// a play of about 88 ms (quiet machine, one core), the decodes take what the
// decoder alone takes (paired 0.98-1.01), play mode 0's reference copies
// 1.35-1.7 ms, the rest of the video module 0.7 ms and the layer about 2.8 ms.
// The layer's own work in a mode-3 play (the play's instructions less the
// decoder's alone, callgrind) then went from 41.2 to 37.9 million with a
// slot's peeks and moves on a stream buffer in one hold of the global lock,
// and to 32.0 million with the pack and packet headers read byte by byte and
// the platform device's records walked only for the states they are in; ten
// alternating runs before and after the second step (one core, load 4.4) read
// 1.078 then 1.062 in mode 0 and 1.036 then 1.028 in mode 3 (medians).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/decode_turns.h"
#include "bench/mpeg_video_clip.h"
#include "bench/times_reporter.h"
#include "media/init/media_init.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_slots.h"
#include "media/movie/video/video_buffers.h"
#include "media/movie/video/video_records.h"
#include "media/server/media_server.h"
#include "media/vdec/vdec_init.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/media/movie/movie_header_writer.h"
#include "tests/media/movie/system_stream_writer.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::bench::kVideoBenchPictures;
using qvr1::bench::VideoBenchClip;

constexpr int32_t kFrames = 8;
constexpr uint32_t kPacket = 2000;

struct MovieBenchState {
  VideoBenchClip clip;
  uint32_t stream = 0;
  int32_t stream_length = 0;
  uint32_t area = 0;
  uint32_t frames = 0;
  uint32_t references = 0;
};
MovieBenchState* g_bench = nullptr;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "movie bench: %s\n", why);
  std::exit(1);
}

std::string MuxMovieBenchStream(const std::vector<uint8_t>& video) {
  qvr1::testing::MovieHeaderLayout layout;
  layout.video.push_back({.width = 720, .height = 576, .rate_code = 3});
  const std::vector<uint8_t> sector = qvr1::testing::WriteMovieHeader(layout);
  qvr1::testing::SystemStreamWriter stream;
  stream.Raw(std::string(sector.begin(), sector.end()));
  for (size_t at = 0; at < video.size(); at += kPacket) {
    const size_t length = std::min<size_t>(kPacket, video.size() - at);
    stream.Pack(at).Packet(0xE0, std::string(reinterpret_cast<const char*>(video.data()) + at, length),
                           at == 0 ? 0 : -1);
  }
  return stream.End().bytes();
}

uint32_t Aligned(uint32_t bytes) { return (sdk::crt::calloc(1, bytes + 128) + 127) & ~127u; }

// Plays the movie to its end in `play_mode`; the pictures handed out. With `shown`, gives each picture's digest
// in the order handed out.
int PlayMovie(int32_t play_mode, std::vector<uint64_t>* shown = nullptr) {
  MovieSetupBlock& block = *gMovieSetupBlock;
  block = MovieSetupBlock{};
  block.header[2] = 720;
  block.header[3] = 576;
  block.header[4] = static_cast<int32_t>(g_bench->references);
  block.header[7] = kFrames;
  block.header[8] = static_cast<int32_t>(g_bench->frames);
  const uint32_t handle =
      MediaMovieLayerOpen(g_bench->area, kMovieLayerAreaSize, g_bench->stream, g_bench->stream_length);
  if (handle == 0) Die("the movie did not open");
  const uint32_t movie = MediaMovieObjectOf(handle);
  MediaMovieVideoSideOf(movie).play_mode = play_mode;
  rex::GuestLocal<rex::be<uint32_t>> info;
  rex::GuestLocal<rex::be<int32_t>> number;
  int pictures = 0;
  while (MovieAt(movie).state > 0 && MovieAt(movie).state != 6) {
    MediaServerExec();
    for (;;) {
      MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp11, info.address(), number.address());
      if (*info == 0) break;
      ++pictures;
      if (shown != nullptr) {
        rex::GuestLocal<MediaVdecPictureBuffer> planes;
        MediaMovieVideoPlanes(rex::GuestPtr<PictureInfo>(*info)->frame_buffer, 720, 576, planes.address());
        uint64_t digest = qvr1::bench::kVideoBenchDigestStart;
        qvr1::bench::DigestVideoBenchPlanes(*planes, digest);
        shown->push_back(digest);
      }
      MediaMovieCallHandler(movie, kMovieSet6, kMovieHandlerOp12, *info, number.address());
    }
  }
  if (MovieAt(movie).state != 6) Die("the movie failed");
  MediaMovieLayerClose(handle);
  return pictures;
}

void PlayMovieOn(benchmark::State& state, int32_t play_mode) {
  int pictures = 0;
  for (auto _ : state) pictures = PlayMovie(play_mode);
  if (pictures != kVideoBenchPictures) state.SkipWithError("the movie showed less than the clip");
  state.counters["pictures"] = pictures;
  state.counters["pictures/s"] = benchmark::Counter(pictures, benchmark::Counter::kIsIterationInvariantRate);
}

// Play mode 0: the reference pictures are copied into the two reference frames; play mode 3: they stay in
// their frame records.
void Movie(benchmark::State& state) { PlayMovieOn(state, 0); }
void MovieKeepingReferences(benchmark::State& state) { PlayMovieOn(state, kVideoPlayModeKeepReferences); }

// The decoder alone, from the library the movie layer started.
void Decoder(benchmark::State& state) {
  const uint32_t decoder = MediaVdecCreate();
  if (decoder == 0) Die("no decoder");
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, 0);
  int pictures = 0;
  for (auto _ : state) pictures = qvr1::bench::DecodeVideoBenchClip(g_bench->clip, decoder);
  MediaVdecDestroy(decoder);
  if (pictures != kVideoBenchPictures) state.SkipWithError("the decoder decoded less than the clip");
  state.counters["pictures/s"] = benchmark::Counter(pictures, benchmark::Counter::kIsIterationInvariantRate);
}

void Ffmpeg(benchmark::State& state) {
  int pictures = 0;
  qvr1::bench::FfmpegClipDecoder ffmpeg(g_bench->clip);
  for (auto _ : state) pictures = ffmpeg.Decode();
  if (pictures != kVideoBenchPictures) state.SkipWithError("ffmpeg decoded less than the clip");
  state.counters["pictures/s"] = benchmark::Counter(pictures, benchmark::Counter::kIsIterationInvariantRate);
}

// Each mode's pictures against the decoder's, in display order.
void CheckPictures() {
  const uint32_t decoder = MediaVdecCreate();
  if (decoder == 0) Die("no decoder");
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, 0);
  std::vector<uint64_t> expected;
  qvr1::bench::DecodeVideoBenchClip(g_bench->clip, decoder, nullptr, &expected);
  MediaVdecDestroy(decoder);
  if (expected.size() != kVideoBenchPictures) Die("the decoder decoded less than the clip");
  for (const int32_t play_mode : {0, kVideoPlayModeKeepReferences}) {
    std::vector<uint64_t> shown;
    PlayMovie(play_mode, &shown);
    if (shown.size() != expected.size()) Die("the movie showed less than the clip");
    const auto differs = std::mismatch(shown.begin(), shown.end(), expected.begin());
    if (differs.first != shown.end()) {
      std::fprintf(stderr, "movie bench: picture %td of play mode %d differs from the decoder's\n",
                   differs.first - shown.begin(), play_mode);
      std::exit(1);
    }
  }
  std::printf("the movie's %d pictures in play modes 0 and 3 are the decoder's\n", kVideoBenchPictures);
}

constexpr int kTurnRounds = 15;

BENCHMARK(Movie)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(MovieKeepingReferences)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Decoder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Ffmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  qvr1::testing::ScopedTempDir folder;
  MovieBenchState bench;
  qvr1::bench::MakeVideoBenchClip(folder.path(), bench.clip);
  const std::string stream = MuxMovieBenchStream(bench.clip.bytes);
  bench.stream = sdk::crt::malloc(static_cast<uint32_t>(stream.size()));
  std::memcpy(rex::GuestPtr<uint8_t>(bench.stream), stream.data(), stream.size());
  bench.stream_length = static_cast<int32_t>(stream.size());
  const uint32_t frame_bytes = MediaMovieVideoFrameBytes(720, 576) + kMovieFrameExtraBytes;
  bench.frames = Aligned(kFrames * frame_bytes);
  bench.references = Aligned(2 * frame_bytes);
  bench.area = (sdk::crt::calloc(1, kMovieLayerAreaSize + 16) + 15) & ~15u;
  g_bench = &bench;

  const uint32_t config = sdk::crt::calloc(1, 8);
  MediaInit(config);
  if (MediaServerInit(1, 0) != 1 || MediaAudioOutSetup(0, 0) != 0) Die("the media library did not start");
  MediaStreamInit();
  if (MediaMovieLayerStart() != 0) Die("the movie layer did not start");
  MediaMovieLayerSetTable(kMovieSetAudioOut, 0);
  CheckPictures();

  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double decoder_time = reporter.TimeWithOptions("Decoder");
  const double theirs = reporter.TimeWithOptions("Ffmpeg");
  for (const char* name : {"Movie", "MovieKeepingReferences"}) {
    const double movie = reporter.TimeWithOptions(name);
    if (movie <= 0 || decoder_time <= 0 || theirs <= 0) continue;
    std::printf("%s, one after the other: %.1f pictures per second; / decoder time %.3f, / ffmpeg %.3f\n", name,
                kVideoBenchPictures / (movie / 1000.0), movie / decoder_time, movie / theirs);
  }
  // The goal's ratios: the fastest of the plays and decodes in turns of each,
  // on the wall clock (the decoder library's threads may take part).
  const uint32_t decoder = MediaVdecCreate();
  if (decoder == 0) Die("no decoder");
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, 0);
  qvr1::bench::FfmpegClipDecoder ffmpeg(bench.clip);
  const std::vector<std::vector<double>> turns = qvr1::bench::TimeInTurns(
      {[] { return PlayMovie(0); }, [] { return PlayMovie(kVideoPlayModeKeepReferences); },
       [&] { return qvr1::bench::DecodeVideoBenchClip(bench.clip, decoder); }, [&] { return ffmpeg.Decode(); }},
      kTurnRounds, kVideoBenchPictures, qvr1::bench::TurnClock::kWall);
  MediaVdecDestroy(decoder);
  const double fastest_decoder = qvr1::bench::Fastest(turns[2]);
  const double fastest_theirs = qvr1::bench::Fastest(turns[3]);
  const char* names[] = {"Movie", "MovieKeepingReferences"};
  for (size_t k = 0; k < 2; ++k) {
    const double movie = qvr1::bench::Fastest(turns[k]);
    std::printf(
        "%s, %d plays in turns with the decoder and ffmpeg: %.1f pictures per second; / decoder time %.3f (goal: at "
        "most 1.1; median of the paired ratios %.3f), / ffmpeg %.3f\n",
        names[k], kTurnRounds, kVideoBenchPictures / (movie / 1000.0), movie / fastest_decoder,
        qvr1::bench::MedianPairedRatio(turns[k], turns[2]), movie / fastest_theirs);
  }
  MediaMovieLayerStop();
  MediaStreamFinish();
  MediaAudioOutTeardown();
  MediaServerFinish();
  MediaFinish();
  benchmark::Shutdown();
  return 0;
}
