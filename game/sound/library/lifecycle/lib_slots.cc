// The slot entries of the library's interface, and the voice stop they and
// the shutdown use.
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Without a started library the slot number is set to -1 when an address for it was given, so the
// caller is not left with an old number that looks usable. A zero out_slot is accepted in that
// case and nothing is written.
uint32_t SoundLibSlotAlloc(uint32_t bank, uint32_t out_slot, uint32_t size) {
  SoundLibCheckThread("SoundLibSlotAlloc");
  const SoundManager* manager = SoundLibManager();
  if (SoundLibStateBlock() == nullptr || manager == nullptr) {
    if (out_slot != 0) rex::Store<int32_t>(out_slot, -1);
    return kSoundLibNotStarted;
  }
  return SoundLibSlotAllocCore(manager->slot_table, bank, out_slot, size);
}

// The null check on out_status comes first because both later paths write through it. Without a
// manager the answer is kSoundLibNotStarted even when the slot is out of range too.
uint32_t SoundLibSlotStatus(int32_t slot, uint32_t out_status) {
  SoundLibCheckThread("SoundLibSlotStatus");
  if (out_status == 0) return kSoundLibNullStatus;
  const SoundManager* manager = SoundLibManager();
  if (manager == nullptr || slot < 0 || slot >= kSoundSlotCount) {
    rex::Store<int32_t>(out_status, -1);
    return manager == nullptr ? kSoundLibNotStarted : kSoundLibBadSlot;
  }
  auto& status = manager->slot_table->status[slot];
  // This query has a side effect: the first one to find kSoundSlotSetUp moves the slot on to
  // kSoundSlotReported and stores that new value, so the caller does not see the set-up state
  // itself.
  if (status == kSoundSlotSetUp) status = kSoundSlotReported;
  rex::Store<uint32_t>(out_status, status);
  return kSoundLibOk;
}

// Instances go first, then the play table's hold on the slot, and the slot itself last, so that
// its users are dealt with before it is freed. The answer is that of the free alone.
uint32_t SoundLibSlotRelease(int32_t slot) {
  SoundLibCheckThread("SoundLibSlotRelease");
  const SoundManager* manager = SoundLibManager();
  if (manager == nullptr) return kSoundLibNotStarted;
  for (int32_t index = 0; index < kSoundInstanceCount; ++index) {
    if (SoundLibInstanceGetSlot(manager->instance_table, index) != slot) continue;
    if (SoundLibInstanceRelease(manager->instance_table, index) == kSoundLibOk) SoundVoiceStop(index);
  }
  SoundLibPlayReleaseSlot(manager->play_table, slot);
  return SoundLibSlotFree(manager->slot_table, slot);
}

// The instance index is also the voice index. A missing state block and an index with no voice
// both answer kSoundLibBadInstance.
uint32_t SoundVoiceStop(int32_t index) {
  SoundLibState* state = SoundLibStateBlock();
  if (index < 0 || state == nullptr) return kSoundLibBadInstance;
  const uint32_t voice = SoundLibVoiceGet(rex::GuestAddressOf(&state->resources.voices), static_cast<uint32_t>(index));
  if (voice == 0) return kSoundLibBadInstance;
  SoundLibVoiceSetSendLevels(voice, 0.0f, 0.0f);
  SoundLibVoiceStop(voice);
  return kSoundLibOk;
}

REX_FUNC(SoundLibSlotAlloc);
REX_FUNC(SoundLibSlotStatus);
REX_FUNC(SoundLibSlotRelease);
REX_FUNC(SoundVoiceStop);
