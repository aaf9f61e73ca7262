// What a voice record reaches through its owner: the library state (engine
// and mastering voice) and the wave table.
#pragma once

#include <cstdint>

#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/voices/voice_records.h"
#include "rex/memory/guest_access.h"

inline SoundLibVoice& VoiceRecord(uint32_t record) { return *rex::GuestPtr<SoundLibVoice>(record); }

inline SoundLibResources& VoiceResources(const SoundLibVoice& voice) {
  return *rex::GuestPtr<SoundLibResources>(voice.owner);
}

inline SoundLibState& VoiceState(const SoundLibVoice& voice) {
  return *rex::GuestPtr<SoundLibState>(VoiceResources(voice).owner);
}

inline const SoundLibWave& VoiceWave(const SoundLibVoice& voice, int32_t wave_index) {
  return VoiceResources(voice).waves.waves[wave_index];
}
