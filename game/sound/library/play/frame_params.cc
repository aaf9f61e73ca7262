// The per-frame parameters of a sounding instance from its stored values.
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/math/parameter_math.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/play/mix_levels.h"
#include "game/sound/library/play/start_requests.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t SoundFrameParams(int32_t index, uint32_t record) {
  if (index < 0 || index >= kSoundInstanceCount) return kSoundLibBadInstance;
  SoundLibInstance& instance = SoundLibManager()->instanceTable->instances[index];
  if (instance.id == 0 || instance.sound == 0) return kSoundLibFailed;
  const SoundElement& element = *instance.sound;
  SoundStartRequest& r = *rex::GuestPtr<SoundStartRequest>(record);

  const SoundChainValues chain = SoundCategoryChain(element.category);
  const SoundMixLevel level = SoundMixLevelOf(element, chain, instance.volumeVariation, instance.volume);
  float volume = SoundLibLevelToAmplitude(level.output);
  const SoundMixSend send = SoundMixSendOf(element, level.output, instance.sendOffset);
  float second = send.second;

  const float fade_in =
      SoundLibProgress(element.fadeIn, static_cast<int32_t>(static_cast<uint32_t>(instance.playClock)));
  const int32_t releasing = static_cast<int32_t>(static_cast<uint32_t>(instance.stopClock));
  volume = volume * fade_in;
  second = second * fade_in;
  r.stop = 0;
  if (releasing >= 1) {
    const float fade_out = SoundLibRemaining(element.fadeOut, releasing);
    volume = volume * fade_out;
    second = second * fade_out;
    if (!(fade_out > 0.0f)) {
      volume = 0.0f;
      r.stop = 1;
    }
  }
  r.volume = volume;
  r.sendGain = send.gain;
  r.secondSend = second;
  r.volumeDb = SoundLibAmplitudeToLevel(volume);
  const float pitch = SoundMixPitchOf(element, instance.pitchVariation, instance.mode, chain);
  r.pitch = pitch;
  const float pan = SoundLibSum3(instance.panVariation, instance.offset, chain.second);
  SoundMixMatrix(element, instance.channels, pan, instance.panC, instance.panB, level.output,
                 rex::GuestAddressOf(&r.matrix));
  r.filterA = SoundMixFilter(element.filterA, instance.boundA);
  r.filterB = SoundMixFilter(element.filterB, instance.boundB);

  instance.currentVolume = volume;
  instance.currentLevel = level.withoutChain;
  instance.currentPitch = pitch;
  return kSoundLibOk;
}

REX_FUNC(SoundFrameParams);
