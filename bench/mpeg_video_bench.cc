// Decoding a 720x576 MPEG-1 clip with groups of 12 pictures: the video
// decoder on the calling thread and spread over its five workers, against
// ffmpeg's MPEG-1 video decoder (libavcodec) on one thread, same stream, same
// run, printed as time ratios (goal: at most 1.0 on the calling thread).
//
// The clip is made at start by ffmpeg in a temporary folder. The decoder
// walks it from a memory buffer picture by picture into three rotating
// picture buffers; ffmpeg's parser cuts it into pictures for its decoder.
//
// Measured pinned to one core (taskset), runs of the old and new build taken
// in turn, medians of CPU time: dequantising in integers took the calling
// thread from 290 to 257 ms (ratio 2.44 to 2.13) at a load of 17-25 on 8
// cores, and from 245 to 233 ms at a load of 28-37, where ffmpeg's own time
// varied too much for its ratio to mean much. The bit reader's cache, the
// block loop's pointers in registers, two-row kernels and the transform's AVX2
// build then took it from 247-252 to 208-211 ms (ratio 2.2 to 1.84, medians of
// five runs, load 22-23), and from 167-169 to 140-144 ms at a load of 7-8
// (ratio 1.85 to 1.54-1.64). Calling the decoder's own prediction handlers
// directly took it from a mean of 144 to 139 ms over five alternating pairs
// at a load of 9-10 (ffmpeg 83-95 ms); calling the plain kernels directly
// then took its median from 172 to 159 ms at a load of 26-28 (ffmpeg 100-121
// ms, ratio about 1.5), and calling the block decoders, transforms and handlers
// directly from 159 to 155 ms at a load of 26-27 (ffmpeg 95-108 ms). One
// run/level code a table step, the bit reader's masked refill and the long
// codes read by their leading zeros then took it from a median ratio of about
// 1.6-1.7 to 1.4-1.5; the later steps (the transform's row pairs, tables and
// sample conversion, the kernels' per-block choice, the code word layout, the
// reader's single bound) each ran 1-2% fewer instructions under cachegrind,
// below the noise of wall-clock runs on the shared machine. The short codes'
// level table, up to three codes a refill, the transform on blocks as they lie
// in guest memory, unrolled kernels, the matrix known for a macroblock's later
// blocks and the motion reader on the slice's reader then took the decode from
// about 1440 to 1070 million instructions (libavcodec's about 760 million) and,
// at a load of 11-12 on 15 cores, the calling thread's CPU time from a median
// of 146 to 119 ms against ffmpeg's 112-116 ms (least of six repetitions a run,
// six alternating runs: ratio 1.30 to 1.05). AVX2 store and combine kernels
// and rows stepped on host pointers then took it to about 1040 million
// instructions and, pinned at a load of 1-9, the median ratio of five
// alternating pairs from 1.06 to 0.95 (single runs 0.86-1.19, the old build's
// 0.92-1.41, ffmpeg's own time swinging from 99 to 143 ms). Each way of
// decoding prints a digest of the pictures it decoded, which a change that
// keeps the output leaves as it was.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/mpeg_video_clip.h"
#include "bench/times_reporter.h"
#include "media/stream/memory_buffer.h"
#include "media/vdec/vdec_init.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using qvr1::bench::DecodeVideoBenchClip;
using qvr1::bench::kVideoBenchPictures;
using qvr1::bench::VideoBenchClip;

VideoBenchClip* g_clip = nullptr;

void VideoDecoderOn(benchmark::State& state, int32_t processors) {
  MediaMemBufTableInit();
  MediaVdecInit(kMediaVdecSlotsPerDecoder, g_clip->area);
  const uint32_t decoder = MediaVdecCreate();
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, processors);
  int pictures = 0;
  for (auto _ : state) pictures = DecodeVideoBenchClip(*g_clip, decoder);
  // Once more outside the timing, for the digest of what was decoded.
  uint64_t digest = 0xCBF29CE484222325ull;
  DecodeVideoBenchClip(*g_clip, decoder, &digest);
  std::printf("%s decoded the clip to digest %016llx\n", processors == 0 ? "the calling thread" : "five workers",
              static_cast<unsigned long long>(digest));
  MediaVdecDestroy(decoder);
  MediaVdecFinish();
  if (pictures != kVideoBenchPictures) state.SkipWithError("the decoder decoded less than the clip");
  state.counters["pictures"] = pictures;
}

void Serial(benchmark::State& state) { VideoDecoderOn(state, 0); }
void FiveWorkers(benchmark::State& state) { VideoDecoderOn(state, 0x3E); }

void Ffmpeg(benchmark::State& state) {
  int pictures = 0;
  for (auto _ : state) pictures = qvr1::bench::FfmpegDecodeVideoBenchClip(*g_clip);
  if (pictures != kVideoBenchPictures) state.SkipWithError("ffmpeg decoded less than the clip");
  state.counters["pictures"] = pictures;
}

BENCHMARK(Serial)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FiveWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Ffmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::testing::ScopedTempDir folder;
  VideoBenchClip clip;
  qvr1::bench::MakeVideoBenchClip(folder.path(), clip);
  g_clip = &clip;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double serial = reporter.TimeWithOptions("Serial");
  const double workers = reporter.TimeWithOptions("FiveWorkers");
  const double theirs = reporter.TimeWithOptions("Ffmpeg");
  if (serial > 0 && theirs > 0) {
    std::printf("video decoder / ffmpeg decoding time: calling thread %.3f (goal: at most 1.0), five workers %.3f\n",
                serial / theirs, workers / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
