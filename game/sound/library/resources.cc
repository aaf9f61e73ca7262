/*
 * Drives a wave table and a voice table that sit inside one guest record. The two helpers add a
 * member's offset to the record's guest address, because the table routines take guest addresses,
 * not host pointers. Set-up and teardown reach both tables, while the update reaches the voices
 * alone.
 */
#include "game/sound/library/resources.h"

#include <cstddef>

#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

uint32_t Waves(uint32_t resources) { return resources + offsetof(SoundLibResources, waves); }
uint32_t Voices(uint32_t resources) { return resources + offsetof(SoundLibResources, voices); }

}  // namespace

uint32_t SoundLibResourcesInit(uint32_t resources) {
  rex::GuestPtr<SoundLibResources>(resources)->owner = 0;
  SoundLibWaveTableInit(Waves(resources));
  SoundLibVoiceTableInit(Voices(resources));
  return resources;
}

uint32_t SoundLibResourcesAttach(uint32_t resources, uint32_t owner_word) {
  rex::GuestPtr<SoundLibResources>(resources)->owner = rex::Load<uint32_t>(owner_word);
  // The attach routines take the address of a word that holds the record's address, so it goes
  // into a guest stack slot first.
  rex::GuestLocal<rex::be<uint32_t>> self;
  *self = resources;
  SoundLibWaveTableAttach(Waves(resources), self.address());
  SoundLibVoiceTableAttach(Voices(resources), self.address());
  return 1;
}

void SoundLibResourcesFinish(uint32_t resources) {
  // Teardown runs in the reverse of the set-up order, so the wave table is still there while the
  // voices are destroyed.
  SoundLibVoiceTableDestroy(Voices(resources));
  SoundLibWaveTableFinish(Waves(resources));
}

void SoundLibResourcesIdle(uint32_t /*resources*/) {}

void SoundLibResourcesUpdate(uint32_t resources) { SoundLibVoiceTablePoll(Voices(resources)); }

REX_FUNC(SoundLibResourcesInit);
REX_FUNC(SoundLibResourcesAttach);
REX_FUNC(SoundLibResourcesFinish);
REX_FUNC(SoundLibResourcesIdle);
REX_FUNC(SoundLibResourcesUpdate);
