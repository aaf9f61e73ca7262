// Decoding a 60-second stereo native-format stream to 16-bit PCM: the media
// library's decoder against ffmpeg's decoder (libavcodec) of the same file in
// the same run, printed as a time ratio (goal: at most 1.0).
//
// The stream is made at start by sox (a sweep with noise) and ffmpeg's
// encoder in a temporary folder. The library decodes it as the player's
// decode slot drives it: the header once, then runs into an 8,192-sample
// channel ring until the input is used up; ffmpeg takes the header as its
// extra data and the blocks in packets of 1,024 block pairs (it refuses a
// packet of the whole file), decoding into planar 16-bit samples. Before the
// timing both decode the whole stream once: the library's samples must have
// the digest they were verified with and ffmpeg must give as many. They are
// not the same samples: the library steps each nibble by its block's scale
// + 1, ffmpeg by the scale (some 3 % apart).
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_input.h"
#include "bench/frame_digest.h"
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
constexpr uint64_t kLibrarySamplesDigest = 0x9cabca3c48464079;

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

// Each channel's samples, in order.
using Planes = std::array<std::vector<int16_t>, 2>;

// The whole stream through the library's decoder, as the decode slot drives it; the frames it produced. With
// `planes`, each run's samples are taken from the output ring where the run wrote them.
int64_t DecodeWithLibrary(Planes* planes) {
  const auto length = static_cast<int32_t>(g_stream->bytes.size());
  int64_t frames = 0;
  const uint32_t decoder = MediaAudioDecoderCreate(2, g_stream->output, kCapacity, kStride);
  const MediaAudioDecoder& record = *rex::GuestPtr<MediaAudioDecoder>(decoder);
  int32_t at = MediaAudioDecodeHeader(decoder, g_stream->guest, length);
  while (at > 0 && at < length) {
    MediaAudioFeed(decoder, g_stream->guest + static_cast<uint32_t>(at), length - at);
    MediaAudioStart(decoder);
    int32_t position = 0;
    while (MediaAudioGetState(decoder) != kMediaDecodeOutputReady) {
      MediaAudioDecode(decoder);
      if (MediaAudioGetState(decoder) == kMediaDecodeRunning) position = record.write_position;
    }
    const int32_t used = MediaAudioGetBytesUsed(decoder);
    const int32_t produced = MediaAudioGetProduced(decoder);
    if (planes != nullptr) {
      for (uint32_t channel = 0; channel < 2; ++channel) {
        const uint32_t start = g_stream->output + 2u * (channel * kStride + static_cast<uint32_t>(position));
        for (int32_t i = 0; i < produced; ++i) {
          (*planes)[channel].push_back(rex::Load<int16_t>(start + 2u * static_cast<uint32_t>(i)));
        }
      }
    }
    frames += produced;
    MediaAudioOutputDone(decoder);
    if (used == 0) break;
    at += used;
  }
  MediaAudioDecoderDestroy(decoder);
  return frames;
}

void MediaLibrary(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) frames = DecodeWithLibrary(nullptr);
  if (frames < kStreamFrames) state.SkipWithError("the library decoded less than the stream");
  state.counters["frames"] = static_cast<double>(frames);
}

// ffmpeg's decoder over the same stream: the header as its extra data, the blocks in packets.
class FfmpegDecode {
 public:
  FfmpegDecode()
      : codec_(avcodec_find_decoder(AV_CODEC_ID_ADPCM_ADX)),
        header_(((size_t{g_stream->bytes[2]} << 8) | g_stream->bytes[3]) + 4),
        input_(g_stream->bytes) {}

  // The whole stream; the frames it produced. With `planes`, each channel's samples are kept.
  int64_t Run(Planes* planes) {
    const size_t size = g_stream->bytes.size();
    int64_t frames = 0;
    AVCodecContext* context = avcodec_alloc_context3(codec_);
    context->sample_rate = 44100;
    av_channel_layout_default(&context->ch_layout, 2);
    context->extradata = static_cast<uint8_t*>(av_mallocz(header_ + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(context->extradata, input_.data(), header_);
    context->extradata_size = static_cast<int>(header_);
    avcodec_open2(context, codec_, nullptr);
    AVPacket* packet = input_.packet();
    AVFrame* frame = input_.frame();
    for (size_t at = header_; at < size; at += kFfmpegPacketBytes) {
      packet->data = input_.data() + at;
      packet->size = static_cast<int>(std::min(kFfmpegPacketBytes, (size - at) / kPairBytes * kPairBytes));
      if (packet->size == 0 || avcodec_send_packet(context, packet) < 0) break;
      while (avcodec_receive_frame(context, frame) == 0) {
        frames += frame->nb_samples;
        if (planes == nullptr) continue;
        if (frame->format != AV_SAMPLE_FMT_S16P) {
          std::fprintf(stderr, "media decode bench: ffmpeg's samples are not planar 16-bit\n");
          std::exit(1);
        }
        for (size_t channel = 0; channel < 2; ++channel) {
          const auto* samples = reinterpret_cast<const int16_t*>(frame->extended_data[channel]);
          (*planes)[channel].insert((*planes)[channel].end(), samples, samples + frame->nb_samples);
        }
      }
    }
    avcodec_free_context(&context);
    return frames;
  }

 private:
  const AVCodec* codec_;
  size_t header_;
  qvr1::bench::FfmpegInput input_;
};

void Ffmpeg(benchmark::State& state) {
  FfmpegDecode ffmpeg;
  int64_t frames = 0;
  for (auto _ : state) frames = ffmpeg.Run(nullptr);
  if (frames < kStreamFrames) state.SkipWithError("ffmpeg decoded less than the stream");
  state.counters["frames"] = static_cast<double>(frames);
}

// The library's samples of the whole stream have the digest they were verified with, and ffmpeg gives as many; the
// bench stops otherwise. The two differ by design: the library steps each nibble by its block's scale + 1, ffmpeg by
// the scale.
void CheckSamples() {
  Planes ours;
  Planes theirs;
  const int64_t frames = DecodeWithLibrary(&ours);
  FfmpegDecode().Run(&theirs);
  if (frames < kStreamFrames || ours[0].size() != theirs[0].size() || ours[1].size() != theirs[1].size()) {
    std::fprintf(stderr, "media decode bench: the library gave %zu samples a channel, ffmpeg %zu\n", ours[0].size(),
                 theirs[0].size());
    std::exit(1);
  }
  qvr1::bench::Digest digest;
  for (const std::vector<int16_t>& plane : ours) digest.Bytes(plane.data(), plane.size() * sizeof(int16_t));
  qvr1::bench::CheckDigest("media decode bench", "the library's samples", digest.value(), kLibrarySamplesDigest);
}

BENCHMARK(MediaLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Ffmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  qvr1::testing::ScopedTempDir folder;
  Stream stream;
  stream.bytes = MakeStream(folder.path());
  stream.guest = sdk::crt::malloc(static_cast<uint32_t>(stream.bytes.size()));
  stream.output = sdk::crt::calloc(2, kStride * 2);
  std::memcpy(rex::GuestPtr<uint8_t>(stream.guest), stream.bytes.data(), stream.bytes.size());
  MediaAudioDecoderLibInit();
  g_stream = &stream;
  CheckSamples();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.TimeWithOptions("MediaLibrary");
  const double theirs = reporter.TimeWithOptions("Ffmpeg");
  if (ours > 0 && theirs > 0) {
    std::printf("media library / ffmpeg decoding time: %.3f (goal: at most 1.0)\n", ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
