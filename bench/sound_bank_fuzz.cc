// libFuzzer target for the sound library's bank reader (banks come from
// archives that mods can replace): the input is a bank, placed so that it
// ends at an uncommitted page. A bank the library takes into a slot must hold
// every byte the library and its audio engine will read of it: each sound's
// entry and element, its format record and the extra bytes it names, and its
// wave data. A refused bank must leave its slot empty.
#include <cstdint>

#include "bench/guest_fence.h"
#include "bench/guest_fuzz.h"
#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxBank = 1 << 20;

struct Harness {
  Harness() {
    waves = sdk::crt::calloc(1, sizeof(SoundLibWaveTable));
    slots = sdk::crt::calloc(1, sizeof(SoundLibSlotTable));
    SoundLibWaveTableInit(waves);
    SoundLibSlotTableInit(slots);
    SoundLibSlotTableReset(slots, waves);
  }
  rex::GuestThreadScope thread;
  GuestFence fence{kMaxBank};
  uint32_t waves = 0;
  uint32_t slots = 0;
};

// Reads every byte of the range (a read past the bank faults).
uint32_t Touch(uint32_t address, uint32_t length) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += rex::Load<uint8_t>(address + i);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxBank) return 0;
  Harness& h = *GuestFuzzHarness<Harness>();
  const uint32_t bank = h.fence.Place(data, static_cast<uint32_t>(size));
  rex::GuestLocal<rex::be<int32_t>> slot;
  const uint32_t code = SoundLibSlotAllocCore(h.slots, bank, slot.address(), static_cast<uint32_t>(size));
  const auto& table = *rex::GuestPtr<SoundLibSlotTable>(h.slots);
  if (code != kSoundLibOk) {
    if (*slot != -1 || table.slots[0].bank != 0 || table.count != 0) __builtin_trap();
    return 0;
  }
  const auto& registry = *rex::GuestPtr<SoundLibWaveTable>(h.waves);
  uint32_t sum = 0;
  for (int32_t sound = 0; sound < SoundLibBankSoundCount(bank); ++sound) {
    const SoundLibWave& wave = registry.waves[SoundLibSlotGetWave(h.slots, *slot, sound)];
    sum += Touch(wave.entry, sizeof(SoundLibSoundEntry));
    sum += Touch(wave.data, wave.data_length);
    if (wave.format != 0) {
      const auto& format = *rex::GuestPtr<sdk::audio::Xa2WaveFormat>(wave.format);
      sum += Touch(wave.format, sizeof(sdk::audio::Xa2WaveFormat) + format.extra_size);
      if (rex::GuestPtr<SoundLibSoundEntry>(wave.entry)->wave_kind == kSoundWaveXma2) sum += Touch(wave.format, 48);
    }
  }
  if (SoundLibSlotFree(h.slots, *slot) != kSoundLibOk || registry.budget != 0) __builtin_trap();
  return static_cast<int>(sum & 0);
}
