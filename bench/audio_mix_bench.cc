// Mixing 192 playing source voices into one second of 48 kHz stereo output,
// reported as the share of real time that second costs in processor time
// (goal: under 5 %).
//
// The voices are mono 16-bit big-endian waves in guest memory at 48, 44.1,
// 32 and 22.05 kHz with frequency ratios around 1, each sent to the mastering
// voice through a six-channel matrix folded onto stereo, as the sound library
// sends them. "LibraryStyle" adds what the library's voices also carry: a
// second send to one of four one-channel reverb submixes, both sends with a
// filter, open as the library leaves it unless a sound closes it;
// "LibraryStyleFiltered" closes every filter to a low-pass (the worst case).
// The peer, in the same run, is the plain mix as a plain program writes it,
// with none of the engine around it: per voice and block, the frames the block
// needs converted in one run (split only where the wave loops), 32.32 fixed-
// point positions, linear interpolation and two gains added into the stereo
// block, four frames at a time in SSE2 (the interpolation's frames are read one
// by one). Its arithmetic is the engine's step for step, and before the timing
// the bench stops unless one second of both is the same samples.
#include <benchmark/benchmark.h>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "bench/idle_audio_output.h"
#include "bench/times_reporter.h"
#include "rex/audio/audio_system.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/channel_fold.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/audio/reverb/reverb_effect.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/crt/allocation.h"
#include "sdk/test_seams.h"

namespace {

using namespace sdk::audio;

constexpr uint32_t kVoices = 192;
constexpr uint32_t kRate = 48000;
constexpr uint32_t kBlocksPerSecond = kRate / mix::kBlockFrames;
constexpr uint32_t kRates[] = {48000, 44100, 32000, 22050};
constexpr float kRatios[] = {1.0f, 0.97f, 1.06f, 1.0f, 1.12f, 0.89f};

uint32_t Guest(uint32_t bytes) { return sdk::crt::calloc(1, bytes); }

// One second of a sine at `rate`, 16-bit big-endian in guest memory.
uint32_t SineWave(uint32_t rate, double frequency) {
  const uint32_t wave = Guest(rate * 2);
  for (uint32_t i = 0; i < rate; ++i) {
    const double value = 0.2 * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    rex::Store<int16_t>(wave + 2 * i, static_cast<int16_t>(std::lround(value * 32767.0)));
  }
  return wave;
}

struct Scene {
  uint32_t engine = 0;
  std::vector<uint32_t> waves;
  std::vector<uint32_t> voices;  // in the order they were made: the master, the buses, the sources
};

uint32_t Call(uint32_t object, uint32_t slot, auto... arguments) {
  return rex::GuestVirtualCall<uint32_t>(object, slot, arguments...);
}

// The voices destroyed, the last made first, as the game leaves an engine, then the engine released.
void ReleaseScene(const Scene& scene) {
  for (auto voice = scene.voices.rbegin(); voice != scene.voices.rend(); ++voice) Call(*voice, kVoiceDestroy);
  Call(scene.engine, kEngineRelease);
}

// Four one-channel submixes, each with a reverb.
std::vector<uint32_t> ReverbBuses(uint32_t engine) {
  std::vector<uint32_t> buses;
  for (int i = 0; i < 4; ++i) {
    const uint32_t word = Guest(4), descriptor = Guest(sizeof(Xa2EffectDescriptor)),
                   chain = Guest(sizeof(Xa2EffectChain));
    Xa2CreateReverb(word, 0);
    *rex::GuestPtr<Xa2EffectDescriptor>(descriptor) = {rex::Load<uint32_t>(word), 1, 1};
    *rex::GuestPtr<Xa2EffectChain>(chain) = {1, descriptor};
    Call(engine, kEngineCreateSubmixVoice, word, 1u, kRate, 0u, 0u, 0u, chain);
    buses.push_back(rex::Load<uint32_t>(word));
  }
  return buses;
}

enum class Style { kPlain, kLibrary, kLibraryFiltered };

Scene BuildScene(Style style) {
  const bool library_style = style != Style::kPlain;
  Scene scene;
  scene.engine = Xa2Create(0, 0);
  const uint32_t master = Call(scene.engine, kEngineCreateMasteringVoice, 0u, 0u, 0u, 0u, 0u);
  const std::vector<uint32_t> buses = library_style ? ReverbBuses(scene.engine) : std::vector<uint32_t>{};
  scene.voices.push_back(master);
  scene.voices.insert(scene.voices.end(), buses.begin(), buses.end());
  const uint32_t matrix = Guest(6 * 4), send_level = Guest(4), filter = Guest(sizeof(Xa2FilterParameters));
  const float levels[6] = {0.8f, 0.5f, 0.3f, 0.0f, 0.2f, 0.1f};
  for (uint32_t i = 0; i < 6; ++i) rex::Store<float>(matrix + 4 * i, levels[i]);
  rex::Store<float>(send_level, 0.3f);
  *rex::GuestPtr<Xa2FilterParameters>(filter) = {kLowPassFilter, style == Style::kLibraryFiltered ? 0.7f : 1.0f, 1.0f};
  for (uint32_t v = 0; v < kVoices; ++v) {
    const uint32_t rate = kRates[v % std::size(kRates)];
    const uint32_t format = Guest(sizeof(Xa2WaveFormat));
    *rex::GuestPtr<Xa2WaveFormat>(format) = {kWaveFormatPcm, 1, rate, rate * 2, 2, 16, 0};
    const uint32_t descriptors = Guest(2 * sizeof(Xa2SendDescriptor)), list = Guest(sizeof(Xa2SendList));
    const uint32_t flags = library_style ? kSendUseFilter : 0;
    rex::GuestPtr<Xa2SendDescriptor>(descriptors)[0] = {flags, master};
    if (library_style) rex::GuestPtr<Xa2SendDescriptor>(descriptors)[1] = {flags, buses[v % buses.size()]};
    *rex::GuestPtr<Xa2SendList>(list) = {library_style ? 2u : 1u, descriptors};
    const uint32_t word = Guest(4);
    Call(scene.engine, kEngineCreateSourceVoice, word, format, 0u, 4.0f, 0u, list, 0u);
    const uint32_t voice = rex::Load<uint32_t>(word);
    scene.voices.push_back(voice);
    const uint32_t wave = SineWave(rate, 110.0 + 7.0 * v);
    scene.waves.push_back(wave);
    const uint32_t buffer = Guest(sizeof(Xa2Buffer));
    *rex::GuestPtr<Xa2Buffer>(buffer) = {0, rate * 2, wave, 0, 0, 0, 0, kLoopInfinite, v};
    Call(voice, kSourceSubmitBuffer, buffer, 0u);
    Call(voice, kVoiceSetOutputMatrix, master, 1u, 6u, matrix, 0u);
    if (library_style) {
      const uint32_t bus = buses[v % buses.size()];
      Call(voice, kVoiceSetOutputMatrix, bus, 1u, 1u, send_level, 0u);
      Call(voice, kVoiceSetOutputFilterParameters, master, filter, 0u);
      Call(voice, kVoiceSetOutputFilterParameters, bus, filter, 0u);
    }
    Call(voice, kSourceSetFrequencyRatio, kRatios[v % std::size(kRatios)], 0u);
    Call(voice, kSourceStart, 0u, 0u);
  }
  return scene;
}

void RenderSeconds(benchmark::State& state, Style style) {
  const Scene scene = BuildScene(style);
  const auto engine = mix::PumpFind(scene.engine);
  std::vector<float> block(mix::kBlockFrames * 2);
  for (auto _ : state) {
    for (uint32_t b = 0; b < kBlocksPerSecond; ++b) {
      std::fill(block.begin(), block.end(), 0.0f);
      auto lock = engine->Lock();
      engine->Render(block, 2, kRate);
    }
    benchmark::DoNotOptimize(block.data());
  }
  ReleaseScene(scene);
}

void BM_EnginePlainMix(benchmark::State& state) { RenderSeconds(state, Style::kPlain); }
void BM_EngineLibraryStyle(benchmark::State& state) { RenderSeconds(state, Style::kLibrary); }
void BM_EngineLibraryStyleFiltered(benchmark::State& state) { RenderSeconds(state, Style::kLibraryFiltered); }

// The peer: the plain mix's voices, each a mono 16-bit big-endian wave looped
// whole, its position in 32.32 fixed point and its stereo gains.
class PeerMix {
 public:
  PeerMix() {
    // The voices' six-channel matrix folded onto stereo, summed as the engine sums it.
    const float levels[6] = {0.8f, 0.5f, 0.3f, 0.0f, 0.2f, 0.1f};
    const auto fold = mix::FoldMatrix(6, 2);
    float gains[2];
    for (uint32_t d = 0; d < 2; ++d) {
      gains[d] = 0.0f;
      for (uint32_t k = 0; k < 6; ++k) gains[d] += fold[d * 6 + k] * levels[k];
    }
    for (uint32_t v = 0; v < kVoices; ++v) {
      const uint32_t rate = kRates[v % std::size(kRates)];
      const double ratio = kRatios[v % std::size(kRatios)];
      voices_.push_back({rex::GuestPtr<const uint8_t>(SineWave(rate, 110.0 + 7.0 * v)), rate,
                         static_cast<uint64_t>(static_cast<double>(rate) / kRate * ratio * 4294967296.0 + 0.5), 0, 0,
                         gains[0], gains[1]});
    }
  }

  // Adds one block of every voice into `out` (kBlockFrames stereo frames).
  void MixBlock(float* __restrict out) {
    static_assert(mix::kBlockFrames % 4 == 0);
    for (Voice& v : voices_) {
      const uint32_t ahead = static_cast<uint32_t>((v.fraction + (mix::kBlockFrames - 1) * v.step) >> 32) + 1;
      Convert(v, ahead + 1);
      const float* f = frames_.data();
      const __m128 left = _mm_set1_ps(v.left), right = _mm_set1_ps(v.right);
      uint64_t position = v.fraction;
      for (uint32_t i = 0; i < mix::kBlockFrames; i += 4) {
        // Four positions: their frames read one by one, the rest four at a time.
        uint32_t k[4], fraction[4];
        for (int j = 0; j < 4; ++j, position += v.step) {
          k[j] = static_cast<uint32_t>(position >> 32);
          fraction[j] = static_cast<uint32_t>(position);
        }
        const __m128 a = _mm_setr_ps(f[k[0]], f[k[1]], f[k[2]], f[k[3]]);
        const __m128 b = _mm_setr_ps(f[k[0] + 1], f[k[1] + 1], f[k[2] + 1], f[k[3] + 1]);
        const __m128 x =
            _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_mul_ps(ToFloat(fraction), _mm_set1_ps(0x1p-32f))));
        const __m128 l = _mm_mul_ps(left, x), r = _mm_mul_ps(right, x);
        float* frame = out + 2 * i;
        _mm_storeu_ps(frame, _mm_add_ps(_mm_loadu_ps(frame), _mm_unpacklo_ps(l, r)));
        _mm_storeu_ps(frame + 4, _mm_add_ps(_mm_loadu_ps(frame + 4), _mm_unpackhi_ps(l, r)));
      }
      const uint64_t end = v.fraction + mix::kBlockFrames * v.step;
      v.base = static_cast<uint32_t>((v.base + (end >> 32)) % v.frames);
      v.fraction = static_cast<uint32_t>(end);
    }
  }

 private:
  struct Voice {
    const uint8_t* samples;
    uint32_t frames;
    uint64_t step;
    uint32_t base;      // the frame at the block's position 0
    uint32_t fraction;  // of 2^32 past it
    float left, right;
  };

  // Four unsigned words rounded to floats: the high and low halves are exact, their sum rounds once.
  static __m128 ToFloat(const uint32_t (&words)[4]) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
    const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(w, 16)), _mm_set1_ps(65536.0f));
    return _mm_add_ps(high, _mm_cvtepi32_ps(_mm_and_si128(w, _mm_set1_epi32(0xFFFF))));
  }

  // The `count` frames from the voice's base into frames_, in a run up to the
  // wave's end and one from its start, eight at a time.
  void Convert(const Voice& v, uint32_t count) {
    frames_.resize(count + 8);
    float* out = frames_.data();
    const __m128 scale = _mm_set1_ps(1.0f / 32768.0f);
    for (uint32_t done = 0, at = v.base; done < count; at = 0) {
      const uint32_t run = std::min(count - done, v.frames - at);
      const uint8_t* bytes = v.samples + 2 * size_t{at};
      uint32_t j = 0;
      for (; j + 8 <= run; j += 8) {
        const __m128i big = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * j));
        const __m128i words = _mm_or_si128(_mm_slli_epi16(big, 8), _mm_srli_epi16(big, 8));
        // Each sample into the high half of a 32-bit lane, then shifted down with its sign.
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
        _mm_storeu_ps(out + done + j, _mm_mul_ps(_mm_cvtepi32_ps(low), scale));
        _mm_storeu_ps(out + done + j + 4, _mm_mul_ps(_mm_cvtepi32_ps(high), scale));
      }
      for (; j < run; ++j) {
        const auto sample = static_cast<int16_t>((bytes[2 * j] << 8) | bytes[2 * j + 1]);
        out[done + j] = static_cast<float>(sample) * (1.0f / 32768.0f);
      }
      done += run;
    }
  }

  std::vector<Voice> voices_;
  std::vector<float> frames_;
};

void BM_PeerVectorLoop(benchmark::State& state) {
  PeerMix peer;
  std::vector<float> out(mix::kBlockFrames * 2);
  for (auto _ : state) {
    for (uint32_t b = 0; b < kBlocksPerSecond; ++b) {
      std::fill(out.begin(), out.end(), 0.0f);
      peer.MixBlock(out.data());
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// One second of the plain mix from the engine and from the peer: the same samples.
bool PeerMatchesEngine() {
  const Scene scene = BuildScene(Style::kPlain);
  const auto engine = mix::PumpFind(scene.engine);
  PeerMix peer;
  std::vector<float> ours(mix::kBlockFrames * 2), theirs(mix::kBlockFrames * 2);
  uint32_t differing = 0;
  for (uint32_t b = 0; b < kBlocksPerSecond; ++b) {
    std::fill(ours.begin(), ours.end(), 0.0f);
    std::fill(theirs.begin(), theirs.end(), 0.0f);
    {
      auto lock = engine->Lock();
      engine->Render(ours, 2, kRate);
    }
    peer.MixBlock(theirs.data());
    for (size_t i = 0; i < ours.size(); ++i) {
      if (ours[i] == theirs[i]) continue;
      if (differing++ == 0) {
        std::fprintf(stderr, "audio mix bench: block %u, sample %zu: the engine gives %.9g, the peer %.9g\n", b, i,
                     ours[i], theirs[i]);
      }
    }
  }
  ReleaseScene(scene);
  if (differing != 0) std::fprintf(stderr, "audio mix bench: %u samples differ from the peer's\n", differing);
  return differing == 0;
}

BENCHMARK(BM_EnginePlainMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLibraryStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLibraryStyleFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerVectorLoop)->Unit(benchmark::kMillisecond);

void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  // Processor time: the cost of the mix whatever else the machine runs meanwhile.
  const auto share = [&](const char* name) { return reporter.CpuTime(name) / 1000.0 * 100.0; };
  for (const char* name :
       {"BM_EnginePlainMix", "BM_EngineLibraryStyle", "BM_EngineLibraryStyleFiltered", "BM_PeerVectorLoop"}) {
    if (reporter.Has(name)) std::printf("%s: one second of output costs %.2f%% of real time\n", name, share(name));
  }
  if (reporter.Has("BM_EnginePlainMix") && reporter.Has("BM_PeerVectorLoop")) {
    std::printf("engine / plain vector loop: %.2f\n",
                reporter.CpuTime("BM_EnginePlainMix") / reporter.CpuTime("BM_PeerVectorLoop"));
  }
  std::printf("goal: under 5%% of real time for 192 voices\n");
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  IdleOutput idle;
  SetAudioOutputOverride(&idle);
  if (!PeerMatchesEngine()) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  SetAudioOutputOverride(nullptr);
  Xa2StopProcessing();
  benchmark::Shutdown();
  return 0;
}
