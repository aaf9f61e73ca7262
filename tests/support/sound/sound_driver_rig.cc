/*
 * Runs the real sound driver for a test and reads back what it plays from its voice table. The
 * constructor finds or makes the system work block that holds the driver, starts the library and
 * the driver, then loads one bank per slot. The readers keep no record of their own: they scan the
 * driver's voices at the moment of the call, so what they return depends on the ticks run before.
 * The destructor shuts the driver down before the block goes.
 */
#include "tests/support/sound/sound_driver_rig.h"

#include <gtest/gtest.h>

#include <map>

#include "game/core/steps/step_watch.h"
#include "game/render/work/system_work_address.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/allocation.h"
#include "tests/game/sound/support/sound_settings_builder.h"
#include "tests/support/files/sound_bank_builder.h"

namespace qvr1::testing {

namespace {

// Two seconds at 48 kHz: a voice sounds on through any test, so what a test reads never depends on time.
constexpr uint32_t kSoundFrames = 96000;

// The bank of `sounds` sounds, built once for each count.
const std::vector<uint8_t>& BankBytes(int sounds) {
  // Kept for the whole run, since synthesising the waves for each rig would repeat the same work.
  // An empty entry means this count has not been built yet.
  static std::map<int, std::vector<uint8_t>> banks;
  std::vector<uint8_t>& bytes = banks[sounds];
  if (bytes.empty()) {
    SoundBankBuilder bank;
    for (int i = 0; i < sounds; ++i) bank.Add(BankSound{.data = SineWave(440, 0.5, kSoundFrames)});
    bytes = bank.Build();
  }
  return bytes;
}

uint32_t DriverAddress() { return rex::GuestAddressOf(&SystemWorkSoundDriver(*gSystemWork)); }

}  // namespace

SoundDriverRig::SoundDriverRig(std::initializer_list<int32_t> slots, int sounds) {
  const step_watch::Running unheard;  // the library's start-up steps are the rig's, not the test's
  // A block already in place belongs to a fixture and is used as it is. own_work_ stays 0 then,
  // which tells the destructor to leave it alone.
  if (*gSystemWork == 0) {
    own_work_ = sdk::crt::calloc(1, sizeof(SystemWork));
    *gSystemWork = own_work_;
  }
  SoundLibStaticInit();
  SoundDriverReset(DriverAddress());
  // Held in a member, as the banks are, so the address given to the driver outlives the shutdown
  // in the destructor's body.
  settings_ = std::make_unique<GuestBlob>(SoundSettingsBuilder().Build());
  EXPECT_EQ(SoundDriverInit(DriverAddress(), settings_->address(), settings_->size()), 0) << "the driver starts";
  const std::vector<uint8_t>& bytes = BankBytes(sounds);
  for (const int32_t slot : slots) {
    banks_.push_back(std::make_unique<GuestBlob>(bytes));
    rex::GuestLocal<SoundCue> cue;
    *cue = SoundCue{};
    cue->slot = slot;
    cue->bank_size = banks_.back()->size();
    cue->bank_address = banks_.back()->address();
    SoundCommandLoadBank(cue.address());
    // One tick follows each load command, and the slot must report ready straight after it.
    SoundDriverTick();
    EXPECT_EQ(driver().slots[slot].lib_status, kSlotReady) << "slot " << slot << " has its bank ready";
  }
  *gSoundLoadState = 0;
}

SoundDriverRig::~SoundDriverRig() {
  const step_watch::Running unheard;
  // The driver lives inside the work block, so it has to shut down before the block is freed.
  SoundDriverShutdown(DriverAddress());
  if (own_work_ != 0) {
    *gSystemWork = 0;
    sdk::crt::free(own_work_);
  }
}

SoundDriver& SoundDriverRig::driver() const { return SystemWorkSoundDriver(*gSystemWork); }

std::vector<int32_t> SoundDriverRig::Sounds(int32_t slot) const {
  std::vector<int32_t> sounds;
  for (const DriverVoice& voice : driver().voices) {
    if (voice.in_use && voice.slot == slot) sounds.push_back(voice.sound);
  }
  return sounds;
}

std::vector<int32_t> SoundDriverRig::Sounding(int32_t slot) const {
  std::vector<int32_t> sounds;
  for (const DriverVoice& voice : driver().voices) {
    // The instance is looked up first, so the ended check runs only for one that still exists.
    if (voice.in_use && voice.slot == slot && SoundLibInstanceExists(voice.instance_id) != 0 &&
        SoundLibInstanceIsEnded(voice.instance_id) == 0) {
      sounds.push_back(voice.sound);
    }
  }
  return sounds;
}

std::vector<SlotSound> SoundDriverRig::Voices() const {
  std::vector<SlotSound> sounds;
  for (const DriverVoice& voice : driver().voices) {
    if (voice.in_use) sounds.push_back({voice.slot, voice.sound});
  }
  return sounds;
}

std::vector<SlotSound> SoundDriverRig::StartedSinceTick() const {
  std::vector<SlotSound> sounds;
  for (const DriverVoice& voice : driver().voices) {
    // A voice started while the counter is 12 is listed only while it is still 12, so this has to
    // be read before the next tick.
    if (voice.in_use && voice.start_frame == driver().frame_counter) sounds.push_back({voice.slot, voice.sound});
  }
  return sounds;
}

float SoundDriverRig::MasterLevel() const { return SoundLibCategoryGetVolume(0); }

void SoundDriverRig::Clear() const {
  SoundCommandKillBank(kEveryBank);
  Tick();
}

std::vector<int32_t> SoundDriverRig::TakeSounds(int32_t slot) const {
  // The sounds are read first because Clear cuts the voices they are read from.
  std::vector<int32_t> sounds = Sounds(slot);
  Clear();
  return sounds;
}

void SoundDriverRig::Tick(int frames) const {
  for (int frame = 0; frame < frames; ++frame) SoundDriverTick();
}

}  // namespace qvr1::testing
