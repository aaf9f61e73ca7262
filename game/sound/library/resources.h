// The wave table and the voice table together, inside the library state,
// with their life: made with the state, attached when the audio engine is set
// up, polled by every library update and finished at shutdown.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/wave_table.h"
#include "game/sound/library/voices/voice_records.h"
#include "rex/base/byte_order.h"

struct SoundLibResources {
  rex::be<uint32_t> owner;  // the SoundLibState [reserved word]
  SoundLibWaveTable waves;
  SoundLibVoiceTable voices;
};
REX_CHECK_OFFSET(SoundLibResources, waves, 4);
REX_CHECK_OFFSET(SoundLibResources, voices, 131084);
REX_CHECK_SIZE(SoundLibResources, 146448);

// [SoundLibStatePartsInit] Owner 0, the wave table and the voice table initialised; returns the record.
uint32_t SoundLibResourcesInit(uint32_t resources);
// [SoundWaveRegistryBind] Owner = the word at owner_word; both tables attached to this record; 1.
uint32_t SoundLibResourcesAttach(uint32_t resources, uint32_t owner_word);
// [SoundLibStatePartsFinal] Destroys every voice, then finishes the wave table.
void SoundLibResourcesFinish(uint32_t resources);
// [SoundLibStatePartsShut] Nothing to do for either table.
void SoundLibResourcesIdle(uint32_t resources);
// [SoundWaveRegistryUpdate] Polls every voice.
void SoundLibResourcesUpdate(uint32_t resources);
