// A prepared start becomes a sounding voice.
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/play/start_requests.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kCreationRefused = -4;

// Translates a failed voice setup; any negative result other than the two known ones becomes the
// general failure.
uint32_t SetupCode(int32_t result) {
  if (result == kSoundStepUnsupported) return kSoundLibUnsupportedWave;
  if (result == kCreationRefused) return kSoundLibOutranked;
  return kSoundLibFailed;
}

}  // namespace

uint32_t SoundVoiceStart(uint32_t request_address) {
  const SoundStartRequest& request = *rex::GuestPtr<SoundStartRequest>(request_address);
  SoundManager& manager = *SoundLibManager();
  SoundLibState& state = *SoundLibStateBlock();
  const int32_t wave = SoundLibSlotGetWave(manager.slot_table, request.slot, request.entry_index);
  // A negative wave is the lookup's error code and is returned unchanged as unsigned, before the
  // voice is touched.
  if (wave < 0) return static_cast<uint32_t>(wave);
  const int32_t index = request.instance_index;
  const uint32_t voice = SoundLibVoiceGet(rex::GuestAddressOf(&state.resources.voices), static_cast<uint32_t>(index));
  if (voice == 0) return kSoundLibFailed;
  // The send is set before the setup, while volume, pitch, filters and matrix follow only once the
  // setup has succeeded. A refused voice therefore never receives them.
  SoundLibVoiceSetSendTarget(voice, request.effect_bus);
  SoundLibVoiceSetSendLevels(voice, request.send_gain, request.second_send);
  const int32_t made = SoundLibVoiceSetup(voice, static_cast<int32_t>(static_cast<uint32_t>(request.format_code)), wave,
                                          request.creation_flag, request.region_a, request.region_b);
  if (made < 0) return SetupCode(made);
  SoundLibVoiceSetVolume(voice, request.volume);
  SoundLibVoiceSetPitch(voice, request.pitch);
  SoundLibVoiceSetLowPass(voice, request.filter_a);
  SoundLibVoiceSetHighPass(voice, request.filter_b);
  const uint32_t table = manager.instance_table.address();
  // The channel count comes from the instance, where SoundPrepareStart stored it together with the
  // matrix, so the two describe the same source.
  SoundLibVoiceSetOutput(voice, rex::GuestAddressOf(&request.matrix), kVoiceOutputDestinations,
                         SoundLibInstanceGetChannels(table, index));
  // The automatic pause has to be marked before the next test, which then finds the instance
  // paused and holds the voice. An instance already paused for another reason takes the same
  // branch.
  if (manager.instance_table->pause_all == 1) SoundLibInstancePauseAuto(table, index);
  if (SoundLibInstanceIsPaused(table, index) == 1) {
    SoundLibVoicePause(voice);
  } else {
    SoundLibVoiceStart(voice);
  }
  return kSoundLibOk;
}

REX_FUNC(SoundVoiceStart);
