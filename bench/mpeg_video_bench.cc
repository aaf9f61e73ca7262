// Decoding a 720x576 MPEG-1 clip with groups of 12 pictures: the video
// decoder on the calling thread and spread over its five workers, against
// ffmpeg's MPEG-1 video decoder (libavcodec) on one thread, same stream, same
// run, printed as time ratios (goal: at most 1.0 on the calling thread).
//
// The clip is made at start by ffmpeg in a temporary folder. The decoder
// walks it from a memory buffer picture by picture into three rotating
// picture buffers; ffmpeg's parser cuts it into pictures for its decoder.
// The three benchmarks run one after the other, each for a second, and their
// ratios move with whatever else the machine runs in that second (on a shared
// machine 1.32 one after the other where the same build read 1.00 in turns).
// The goal's ratio is therefore taken afterwards from 15 decodes of each
// decoder in turns, ours first in even rounds and ffmpeg's first in odd ones,
// on the calling thread's own processor time: the fastest of ours over the
// fastest of ffmpeg's, with the median of the 15 paired ratios beside it. At
// 954.3 million instructions a decode it read 0.94-1.07 (median 0.99) over six
// runs, pinned and unpinned, at a load of 2-4.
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
// 0.92-1.41, ffmpeg's own time swinging from 99 to 143 ms). Long run/level
// codes read from a host table, a macroblock's blocks read in one session on
// one reader, the short codes' level words found by an offset their table
// entry holds, the AVX2 transform writing its samples straight from the
// conversion and the scan's places kept beside the level words then took the
// decode from 1038.6 to 954.3 million instructions (callgrind; with cache and
// branch simulation, two decodes: D1 misses 15.53 to 15.51 million,
// mispredicted branches 8.80 to 8.57 million, 8.42 million at the 962.1
// million step). At a load of 5-12 on 15 cores, eight alternating pairs of
// the old build and the 962.1 million one gave median ratios of 1.09 and 1.11
// pinned to one core (run by run 0.67-1.65 and 0.97-1.37) and 1.16 and 0.94
// unpinned (1.02-1.22 and 0.79-1.18), the calling thread taking 115-157 ms and
// ffmpeg 96-147 ms: the wall clock of the shared machine did not resolve the
// difference, and 0.85 was not reached. The transform's column pass written out
// for each count of row pairs (its rows in registers), one range test a block
// before its samples are converted, and the spread transform tables kept while
// the guest tables hold the same bytes then took the decode from 955.5 to
// 917.8 million instructions (callgrind over the 15 decodes in turns; the
// transform from 139.1 to 108.2 million). At a load of 2-5, nine alternating
// runs of the old and new bench (four pinned to one core) gave goal ratios of
// medians 1.043 and 1.021 (run by run 0.94-1.12 and 0.98-1.23; medians of the
// paired ratios 1.061 and 1.045): not yet a steady 1.0 or less. Writing the
// macroblock's six output addresses one by one then took it to 906.9 million;
// eight alternating runs against the old build (five pinned) at a load of
// 2.5-3.7 gave goal ratios of 0.94-1.05 (median 0.99; the old build 0.99-1.16,
// median 1.00) but medians of the paired ratios of 0.98-1.10 (1.04), so the
// goal is met in the fastest decodes, not yet steadily. Taking the level words of
// every code of a magnitude below 8, long codes, escapes and a non-intra block's
// first code included, then took it to 897.6 million (the non-intra block
// decoder from 242.4 to 233.4); at a load of 1.4-2.2, eight alternating runs
// pinned to one core gave goal ratios of 0.96-1.05 (median 0.97; the old build
// 0.96-1.04, median 0.97): 14 of the 16 runs at 1.0 or less, the 1 % cut below
// the runs' spread. Before the timing the clip is decoded once each way, and
// the digest of the pictures decoded must be the one they were verified with:
// a change that keeps the output leaves it as it was.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/decode_turns.h"
#include "bench/digest_check.h"
#include "bench/mpeg_video_clip.h"
#include "bench/times_reporter.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/vdec_init.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::bench::DecodeVideoBenchClip;
using qvr1::bench::FfmpegClipDecoder;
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
  MediaVdecDestroy(decoder);
  MediaVdecFinish();
  if (pictures != kVideoBenchPictures) state.SkipWithError("the decoder decoded less than the clip");
  state.counters["pictures"] = pictures;
}

constexpr int32_t kOnTheCallingThread = 0;
constexpr int32_t kOnFiveWorkers = 0x3E;

void Serial(benchmark::State& state) { VideoDecoderOn(state, kOnTheCallingThread); }
void FiveWorkers(benchmark::State& state) { VideoDecoderOn(state, kOnFiveWorkers); }

// The digest of the clip's pictures as the decoder was verified to decode
// them, on the calling thread and on its workers alike.
constexpr uint64_t kClipPicturesDigest = 0x8EABABFE9143EF18ull;

// Decodes the clip once on the calling thread and once on five workers; ends
// the bench with 1 when either decodes less than the clip or pictures other
// than the verified ones.
void CheckPictures(const VideoBenchClip& clip) {
  const struct {
    int32_t processors;
    const char* what;
  } ways[] = {{kOnTheCallingThread, "the calling thread's pictures"}, {kOnFiveWorkers, "five workers' pictures"}};
  for (const auto& way : ways) {
    MediaMemBufTableInit();
    MediaVdecInit(kMediaVdecSlotsPerDecoder, clip.area);
    const uint32_t decoder = MediaVdecCreate();
    MediaVdecSetParam(decoder, kMediaVdecParamProcessors, way.processors);
    uint64_t digest = qvr1::bench::kVideoBenchDigestStart;
    const int pictures = DecodeVideoBenchClip(clip, decoder, &digest);
    MediaVdecDestroy(decoder);
    MediaVdecFinish();
    if (pictures != kVideoBenchPictures) {
      std::fprintf(stderr, "mpeg video bench: %s are %d, not the clip's %d\n", way.what, pictures, kVideoBenchPictures);
      std::exit(1);
    }
    qvr1::bench::CheckDigest("mpeg video bench", way.what, digest, kClipPicturesDigest);
  }
}

void Ffmpeg(benchmark::State& state) {
  FfmpegClipDecoder ffmpeg(*g_clip);
  int pictures = 0;
  for (auto _ : state) pictures = ffmpeg.Decode();
  if (pictures != kVideoBenchPictures) state.SkipWithError("ffmpeg decoded less than the clip");
  state.counters["pictures"] = pictures;
}

constexpr int kTurnRounds = 15;

BENCHMARK(Serial)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FiveWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Ffmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  qvr1::testing::ScopedTempDir folder;
  VideoBenchClip clip;
  qvr1::bench::MakeVideoBenchClip(folder.path(), clip);
  g_clip = &clip;
  CheckPictures(clip);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double serial = reporter.TimeWithOptions("Serial");
  const double workers = reporter.TimeWithOptions("FiveWorkers");
  const double theirs = reporter.TimeWithOptions("Ffmpeg");
  if (serial > 0 && theirs > 0) {
    std::printf("video decoder / ffmpeg decoding time, one after the other: calling thread %.3f, five workers %.3f\n",
                serial / theirs, workers / theirs);
  }
  // The goal's ratio: the fastest of the decodes in turns of each, on the
  // thread's own processor time (the least disturbed by the rest of the machine).
  MediaMemBufTableInit();
  MediaVdecInit(kMediaVdecSlotsPerDecoder, clip.area);
  const uint32_t decoder = MediaVdecCreate();
  MediaVdecSetParam(decoder, kMediaVdecParamProcessors, kOnTheCallingThread);
  FfmpegClipDecoder ffmpeg(clip);
  const std::vector<std::vector<double>> turns =
      qvr1::bench::TimeInTurns({[&] { return DecodeVideoBenchClip(clip, decoder); }, [&] { return ffmpeg.Decode(); }},
                               kTurnRounds, kVideoBenchPictures, qvr1::bench::TurnClock::kThread);
  MediaVdecDestroy(decoder);
  MediaVdecFinish();
  const double ours = qvr1::bench::Fastest(turns[0]);
  const double fastest_theirs = qvr1::bench::Fastest(turns[1]);
  std::printf(
      "video decoder / ffmpeg decoding time, %d decodes each in turns: calling thread %.3f (fastest %.1f ms / %.1f ms; "
      "goal: at most 1.0), median of the paired ratios %.3f\n",
      kTurnRounds, ours / fastest_theirs, ours, fastest_theirs, qvr1::bench::MedianPairedRatio(turns[0], turns[1]));
  benchmark::Shutdown();
  return 0;
}
