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
// The peer, in the same run, is a straightforward float
// loop doing the plain mix's arithmetic (convert, interpolate, two gains, add)
// with none of the engine around it.
#include <benchmark/benchmark.h>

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
};

uint32_t Call(uint32_t object, uint32_t slot, auto... arguments) {
  return rex::GuestVirtualCall<uint32_t>(object, slot, arguments...);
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
  Call(scene.engine, kEngineRelease);
}

void BM_EnginePlainMix(benchmark::State& state) { RenderSeconds(state, Style::kPlain); }
void BM_EngineLibraryStyle(benchmark::State& state) { RenderSeconds(state, Style::kLibrary); }
void BM_EngineLibraryStyleFiltered(benchmark::State& state) { RenderSeconds(state, Style::kLibraryFiltered); }

// The peer: the plain mix's arithmetic as one straightforward loop per voice.
void BM_PeerFloatLoop(benchmark::State& state) {
  struct PeerVoice {
    const uint16_t* samples;
    uint32_t frames;
    double step, position;
    float left, right;
  };
  std::vector<PeerVoice> voices;
  for (uint32_t v = 0; v < kVoices; ++v) {
    const uint32_t rate = kRates[v % std::size(kRates)];
    const uint32_t wave = SineWave(rate, 110.0 + 7.0 * v);
    voices.push_back({rex::GuestPtr<const uint16_t>(wave), rate,
                      static_cast<double>(rate) / kRate * kRatios[v % std::size(kRatios)], 0.0,
                      0.8f + 0.707f * (0.3f + 0.2f), 0.5f + 0.707f * (0.3f + 0.1f)});
  }
  std::vector<float> out(mix::kBlockFrames * 2);
  const auto sample = [](const PeerVoice& v, uint32_t i) {
    return static_cast<float>(static_cast<int16_t>(__builtin_bswap16(v.samples[i < v.frames ? i : i - v.frames]))) *
           (1.0f / 32768.0f);
  };
  for (auto _ : state) {
    for (uint32_t b = 0; b < kBlocksPerSecond; ++b) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (PeerVoice& v : voices) {
        for (uint32_t i = 0; i < mix::kBlockFrames; ++i) {
          const uint32_t k = static_cast<uint32_t>(v.position);
          const float f = static_cast<float>(v.position - k);
          const float a = sample(v, k), c = sample(v, k + 1);
          const float x = a + (c - a) * f;
          out[2 * i] += x * v.left;
          out[2 * i + 1] += x * v.right;
          v.position += v.step;
          if (v.position >= v.frames) v.position -= v.frames;
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_EnginePlainMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLibraryStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLibraryStyleFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFloatLoop)->Unit(benchmark::kMillisecond);

void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  // Processor time: the cost of the mix whatever else the machine runs meanwhile.
  const auto share = [&](const char* name) { return reporter.CpuTime(name) / 1000.0 * 100.0; };
  for (const char* name :
       {"BM_EnginePlainMix", "BM_EngineLibraryStyle", "BM_EngineLibraryStyleFiltered", "BM_PeerFloatLoop"}) {
    if (reporter.Has(name)) std::printf("%s: one second of output costs %.2f%% of real time\n", name, share(name));
  }
  if (reporter.Has("BM_EnginePlainMix") && reporter.Has("BM_PeerFloatLoop")) {
    std::printf("engine / plain float loop: %.2f\n",
                reporter.CpuTime("BM_EnginePlainMix") / reporter.CpuTime("BM_PeerFloatLoop"));
  }
  std::printf("goal: under 5%% of real time for 192 voices\n");
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  IdleOutput idle;
  SetAudioOutputOverride(&idle);
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  SetAudioOutputOverride(nullptr);
  Xa2StopProcessing();
  benchmark::Shutdown();
  return 0;
}
