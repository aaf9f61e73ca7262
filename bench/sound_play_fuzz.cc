// libFuzzer target for plays of banks (banks come from archives that mods can
// replace): the input is a bank, placed so that it ends at an uncommitted
// page, loaded into a slot of the started library; every sound of it is
// played, the library updated, and the sounds stopped. Its chains, delays,
// categories, buses, envelopes and formats must read nothing past the bank,
// every play and update must end, and once the slot is released no instance
// and no queued start of it may remain.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/guest_fence.h"
#include "bench/guest_fuzz.h"
#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/audio/xa2_engine.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/game/sound/support/sound_settings_builder.h"

namespace {

constexpr uint32_t kMaxBank = 1 << 20;
constexpr int32_t kMaxPlays = 8;
constexpr int32_t kElapsed[] = {16, 17, 17, 16, 500};

struct Harness {
  Harness() {
    SoundLibStaticInit();
    qvr1::testing::SoundSettingsBuilder builder;
    builder.duck_rules = {{0, 1, -60.0f, 0.05f, 0.05f, -6.0f, {0, 0}}};
    settings = std::make_unique<qvr1::testing::GuestBlob>(builder.Build());
    if (SoundLibInit(settings->address(), settings->size()) != kSoundLibOk) __builtin_trap();
  }
  rex::GuestThreadScope thread;
  GuestFence fence{kMaxBank};
  std::unique_ptr<qvr1::testing::GuestBlob> settings;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int started = StartGuestFuzzing<Harness>();
  // The library stays started: its engine's mixing thread stops before the
  // statics it uses (made while the library started) go.
  std::atexit([] { sdk::audio::Xa2StopProcessing(); });
  return started;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxBank) return 0;
  Harness& h = *GuestFuzzHarness<Harness>();
  const uint32_t bank = h.fence.Place(data, static_cast<uint32_t>(size));
  rex::GuestLocal<rex::be<int32_t>> slot;
  if (SoundLibSlotAlloc(bank, slot.address(), static_cast<uint32_t>(size)) != kSoundLibOk) return 0;
  rex::GuestLocal<rex::be<uint32_t>> id;
  uint32_t ids[kMaxPlays] = {};
  const int32_t sounds = SoundLibBankSoundCount(bank);
  for (int32_t sound = 0; sound < sounds && sound < kMaxPlays; ++sound) {
    if (SoundLibPlay(*slot, sound, sound * 100, id.address(), 1.0f, 45.0f * static_cast<float>(sound)) == kSoundLibOk) {
      ids[sound] = *id;
    }
  }
  for (const int32_t elapsed : kElapsed) SoundLibUpdate(elapsed);
  for (const uint32_t played : ids) SoundLibStopRelease(played);
  SoundLibUpdate(16);
  if (SoundLibSlotRelease(*slot) != kSoundLibOk) __builtin_trap();
  const SoundManager& manager = *SoundLibManager();
  for (const SoundLibInstance& instance : manager.instance_table->instances) {
    if (instance.slot == *slot) __builtin_trap();
  }
  for (const SoundLibPlayRecord& record : manager.play_table->records) {
    if (record.slot == *slot) __builtin_trap();
  }
  SoundLibUpdate(16);
  return 0;
}
