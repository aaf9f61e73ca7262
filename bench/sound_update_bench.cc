// One update of the sound library with 192 playing voices, reported as the
// share of a 60 Hz frame (16.667 ms) it costs (goal: under 2 %).
//
// The library runs over its own audio engine with the test settings (two
// categories, four buses, a ducking rule watching the sounds' category) and
// 192 instances of a mono sound in category 1, each with a reverb send; the
// engine's output stays full, so the voices stay queued and every update
// computes and applies every voice's level, send, pitch, matrix and filters.
// Before the timing the first updates are checked: every instance plays at a
// volume and through an output matrix it computed, and the instance table has
// the digest it was verified with.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "bench/frame_digest.h"
#include "bench/idle_audio_output.h"
#include "bench/times_reporter.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/audio/audio_system.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/test_seams.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/game/sound/support/sound_settings_builder.h"
#include "tests/support/files/sound_bank_builder.h"

namespace {

constexpr double kFrameMicroseconds = 1e6 / 60.0;
constexpr int32_t kSoundCheckedUpdates = 4;
constexpr uint64_t kSoundInstancesDigest = 0xDCCF1AB395D6D55Eull;

[[noreturn]] void SoundBenchDie(const char* why) {
  std::fprintf(stderr, "sound update bench: %s\n", why);
  std::exit(1);
}

struct Library {
  Library() {
    qvr1::testing::SoundSettingsBuilder settings_data;
    settings_data.groups.assign(kSoundGroupEntries, SoundGroupEntry{kSoundInstanceCount, 0, {0, 0}});
    settings_data.duck_rules = {{1, 0, -40.0f, 0.1f, 0.1f, -6.0f, {0, 0}}};
    settings = std::make_unique<qvr1::testing::GuestBlob>(settings_data.Build());
    SoundLibStaticInit();
    if (SoundLibInit(settings->address(), settings->size()) != kSoundLibOk) std::abort();
    SoundElement element = qvr1::testing::PlainElement();
    element.category = 1;
    element.effect_bus = 0;
    bank = std::make_unique<qvr1::testing::GuestBlob>(
        qvr1::testing::SoundBankBuilder()
            .Add({.data = qvr1::testing::SineWave(440, 0.5, 48000), .element = element})
            .Build());
    rex::GuestLocal<rex::be<int32_t>> slot;
    rex::GuestLocal<rex::be<uint32_t>> id;
    if (SoundLibSlotAlloc(bank->address(), slot.address(), bank->size()) != kSoundLibOk) std::abort();
    for (int32_t i = 0; i < kSoundInstanceCount; ++i) {
      if (SoundLibPlay(*slot, 0, 0, id.address(), 1.0f, static_cast<float>(i)) != kSoundLibOk) std::abort();
    }
  }
  ~Library() { SoundLibShutdown(); }
  std::unique_ptr<qvr1::testing::GuestBlob> settings, bank;
};

// The first updates: every instance plays at a volume and through an output matrix it computed, and the instance
// table is as it was verified.
void CheckUpdates() {
  for (int32_t update = 0; update < kSoundCheckedUpdates; ++update) SoundLibUpdate(16);
  const SoundLibInstanceTable& table = *SoundLibManager()->instance_table;
  for (const SoundLibInstance& instance : table.instances) {
    if (instance.state != kSoundInstancePlaying) SoundBenchDie("an instance does not play");
    if (!(instance.current_volume > 0.0f)) SoundBenchDie("an instance plays at no volume");
    if (instance.matrix[0] == 1.0f) SoundBenchDie("an instance's output matrix was not computed");
  }
  qvr1::bench::Digest digest;
  digest.Bytes(&table, sizeof(table));
  qvr1::bench::CheckDigest("sound update bench", "the instance table", digest.value(), kSoundInstancesDigest);
}

void BM_SoundLibUpdate192Voices(benchmark::State& state) {
  int32_t playing = 0;
  for (const SoundLibInstance& instance : SoundLibManager()->instance_table->instances) {
    playing += instance.state == kSoundInstancePlaying ? 1 : 0;
  }
  state.counters["playing"] = playing;
  for (auto _ : state) benchmark::DoNotOptimize(SoundLibUpdate(16));
}
BENCHMARK(BM_SoundLibUpdate192Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  IdleOutput full;
  sdk::audio::SetAudioOutputOverride(&full);
  {
    Library library;
    CheckUpdates();
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  if (reporter.Has("BM_SoundLibUpdate192Voices")) {
    std::printf("one library update with 192 playing voices costs %.2f%% of a 60 Hz frame\n",
                reporter.CpuTime("BM_SoundLibUpdate192Voices") / kFrameMicroseconds * 100.0);
  }
  sdk::audio::SetAudioOutputOverride(nullptr);
  sdk::audio::Xa2StopProcessing();
  benchmark::Shutdown();
  return 0;
}
