// libFuzzer target for the sound library's settings reader (settings come
// from archives that mods can replace): the input is settings data, placed so
// that it ends at an uncommitted page, given to SoundLibInit. A start-up from
// it must read nothing past the data, and whatever it does, a start-up that
// fails leaves the library not started, and one that succeeds serves every
// output mode and shuts down.
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/guest_fence.h"
#include "bench/guest_fuzz.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_master.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/support/files/sound_bank_builder.h"

namespace {

constexpr uint32_t kMaxSettings = 64 * 1024;

struct Harness {
  Harness() {
    SoundLibStaticInit();
    SoundElement element = qvr1::testing::PlainElement();
    element.category = 1;
    element.effect_bus = 0;
    bank = std::make_unique<qvr1::testing::GuestBlob>(
        qvr1::testing::SoundBankBuilder().Add({.data = std::vector<uint8_t>(4096), .element = element}).Build());
  }
  rex::GuestThreadScope thread;
  GuestFence fence{kMaxSettings};
  std::unique_ptr<qvr1::testing::GuestBlob> bank;
};

// A sound played twice through three updates, then released through one more.
void PlayThrough(const qvr1::testing::GuestBlob& bank) {
  rex::GuestLocal<rex::be<int32_t>> slot;
  rex::GuestLocal<rex::be<uint32_t>> id;
  if (SoundLibSlotAlloc(bank.address(), slot.address(), bank.size()) != kSoundLibOk) __builtin_trap();
  SoundLibPlay(*slot, 0, 0, id.address(), 1.0f, 0.0f);
  SoundLibPlay(*slot, 0, 0, id.address(), 0.5f, 90.0f);
  for (const int32_t elapsed : {16, 17, 17}) SoundLibUpdate(elapsed);
  SoundLibStopRelease(*id);
  SoundLibUpdate(16);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxSettings) return 0;
  const uint32_t settings = GuestFuzzHarness<Harness>()->fence.Place(data, static_cast<uint32_t>(size));
  if (SoundLibInit(settings, static_cast<uint32_t>(size)) != kSoundLibOk) {
    if (SoundLibStateBlock() != nullptr || SoundLibManager() != nullptr) __builtin_trap();
    return 0;
  }
  const int32_t modes = static_cast<int32_t>(SoundLibManager()->settings->counts[kSoundTableOutputModes]);
  for (int32_t mode = -1; mode <= modes; ++mode) {
    const uint32_t code = SoundLibSetIndexParam(mode);
    if ((code == kSoundLibOk) != (mode >= 0 && mode < modes)) __builtin_trap();
  }
  SoundLibSetFloatParam(0.5f);
  PlayThrough(*GuestFuzzHarness<Harness>()->bank);
  if (SoundLibShutdown() != kSoundLibOk) __builtin_trap();
  return 0;
}
