// Decoding a 60-second stereo native-format stream to 16-bit PCM: the media
// library's decoder against ffmpeg's decoder (libavcodec) of the same file in
// the same run, printed as a time ratio (goal: at most 1.0).
//
// The stream is made at start by sox (a sweep with noise) and ffmpeg's
// encoder in a temporary folder. The library decodes it as the player's
// decode slot drives it: the header once, then runs into an 8,192-sample
// channel ring until the input is used up; ffmpeg takes the header as its
// extra data and the blocks in packets of 1,024 block pairs (it refuses a
// packet of the whole file), decoding into planar 16-bit samples.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/times_reporter.h"
#include "media/decoder/audio_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

constexpr uint32_t kCapacity = 8192;
constexpr uint32_t kStride = 8288;
constexpr int64_t kStreamFrames = 60 * 44100;
constexpr size_t kPairBytes = 36;  // a block of each channel
constexpr size_t kFfmpegPacketBytes = 1024 * kPairBytes;

struct Stream {
  std::vector<uint8_t> bytes;
  uint32_t guest = 0;  // the same bytes in guest memory
  uint32_t output = 0;
};
Stream* g_stream = nullptr;

void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    std::fprintf(stderr, "media decode bench: failed: %s\n", command.c_str());
    std::exit(1);
  }
}

std::vector<uint8_t> MakeStream(const std::filesystem::path& folder) {
  const std::string wav = (folder / "signal.wav").string();
  const std::string native = (folder / "signal.native").string();
  Run("sox -R -n -r 44100 -c 2 -b 16 '" + wav + "' synth 60 sine 150-6000 whitenoise vol 0.3");
  Run("ffmpeg -nostdin -v error -y -i '" + wav + "' -c:a adpcm_adx -f adx '" + native + "'");
  std::ifstream in(native, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void MediaLibrary(benchmark::State& state) {
  const auto length = static_cast<int32_t>(g_stream->bytes.size());
  int64_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    const uint32_t decoder = MediaAudioDecoderCreate(2, g_stream->output, kCapacity, kStride);
    int32_t at = MediaAudioDecodeHeader(decoder, g_stream->guest, length);
    while (at > 0 && at < length) {
      MediaAudioFeed(decoder, g_stream->guest + static_cast<uint32_t>(at), length - at);
      MediaAudioStart(decoder);
      while (MediaAudioGetState(decoder) != kMediaDecodeOutputReady) MediaAudioDecode(decoder);
      const int32_t used = MediaAudioGetBytesUsed(decoder);
      frames += MediaAudioGetProduced(decoder);
      MediaAudioOutputDone(decoder);
      if (used == 0) break;
      at += used;
    }
    MediaAudioDecoderDestroy(decoder);
  }
  if (frames < kStreamFrames) state.SkipWithError("the library decoded less than the stream");
  state.counters["frames"] = static_cast<double>(frames);
}

void Ffmpeg(benchmark::State& state) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_ADX);
  const std::vector<uint8_t>& bytes = g_stream->bytes;
  const size_t header = ((size_t{bytes[2]} << 8) | bytes[3]) + 4;
  std::vector<uint8_t> padded(bytes);
  padded.resize(padded.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = 44100;
    av_channel_layout_default(&context->ch_layout, 2);
    context->extradata = static_cast<uint8_t*>(av_mallocz(header + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(context->extradata, bytes.data(), header);
    context->extradata_size = static_cast<int>(header);
    avcodec_open2(context, codec, nullptr);
    for (size_t at = header; at < bytes.size(); at += kFfmpegPacketBytes) {
      packet->data = padded.data() + at;
      packet->size = static_cast<int>(std::min(kFfmpegPacketBytes, (bytes.size() - at) / kPairBytes * kPairBytes));
      if (packet->size == 0 || avcodec_send_packet(context, packet) < 0) break;
      while (avcodec_receive_frame(context, frame) == 0) frames += frame->nb_samples;
    }
    avcodec_free_context(&context);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  if (frames < kStreamFrames) state.SkipWithError("ffmpeg decoded less than the stream");
  state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(MediaLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Ffmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::testing::ScopedTempDir folder;
  Stream stream;
  stream.bytes = MakeStream(folder.path());
  stream.guest = sdk::crt::malloc(static_cast<uint32_t>(stream.bytes.size()));
  stream.output = sdk::crt::calloc(2, kStride * 2);
  std::memcpy(rex::GuestPtr<uint8_t>(stream.guest), stream.bytes.data(), stream.bytes.size());
  MediaAudioDecoderLibInit();
  g_stream = &stream;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.TimeWithOptions("MediaLibrary");
  const double theirs = reporter.TimeWithOptions("Ffmpeg");
  if (ours > 0 && theirs > 0) {
    std::printf("media library / ffmpeg decoding time: %.3f (goal: at most 1.0)\n", ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
