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

// The library must be started, as the manager is used directly. A bad index or an instance without
// an id or a sound returns before the record is touched.
uint32_t SoundFrameParams(int32_t index, uint32_t record) {
  if (index < 0 || index >= kSoundInstanceCount) return kSoundLibBadInstance;
  SoundLibInstance& instance = SoundLibManager()->instance_table->instances[index];
  if (instance.id == 0 || instance.sound == 0) return kSoundLibFailed;
  const SoundElement& element = *instance.sound;
  SoundStartRequest& r = *rex::GuestPtr<SoundStartRequest>(record);

  const SoundChainValues chain = SoundCategoryChain(element.category);
  const SoundMixLevel level = SoundMixLevelOf(element, chain, instance.volume_variation, instance.volume);
  float volume = SoundLibLevelToAmplitude(level.output);
  // The sends are worked out from the level before the fades. The second send is then faded along
  // with the volume, while send.gain is passed on unfaded.
  const SoundMixSend send = SoundMixSendOf(element, level.output, instance.send_offset);
  float second = send.second;

  const float fade_in =
      SoundLibProgress(element.fade_in, static_cast<int32_t>(static_cast<uint32_t>(instance.play_clock)));
  // A stop clock below 1 means the instance is not being released.
  const int32_t releasing = static_cast<int32_t>(static_cast<uint32_t>(instance.stop_clock));
  volume = volume * fade_in;
  second = second * fade_in;
  r.stop = 0;
  if (releasing >= 1) {
    // The fades multiply: a sound halfway through its fade in and a quarter through its fade out
    // plays at 0.5 x 0.75 = 0.375.
    const float fade_out = SoundLibRemaining(element.fade_out, releasing);
    volume = volume * fade_out;
    second = second * fade_out;
    // Once nothing remains, the record asks for the stop. With a fade-out length of 0 that happens
    // in the first frame whose stop clock reaches 1.
    if (!(fade_out > 0.0f)) {
      volume = 0.0f;
      r.stop = 1;
    }
  }
  r.volume = volume;
  r.send_gain = send.gain;
  r.second_send = second;
  // The dB value is made again from the faded amplitude, so a silent frame reports the level
  // floor.
  r.volume_db = SoundLibAmplitudeToLevel(volume);
  const float pitch = SoundMixPitchOf(element, instance.pitch_variation, instance.mode, chain);
  r.pitch = pitch;
  const float pan = SoundLibSum3(instance.pan_variation, instance.offset, chain.second);
  SoundMixMatrix(element, instance.channels, pan, instance.pan_c, instance.pan_b, level.output,
                 rex::GuestAddressOf(&r.matrix));
  r.filter_a = SoundMixFilter(element.filter_a, instance.bound_a);
  r.filter_b = SoundMixFilter(element.filter_b, instance.bound_b);

  // The stored volume includes the fades, whereas the stored level is taken before them and
  // without the category chain.
  instance.current_volume = volume;
  instance.current_level = level.without_chain;
  instance.current_pitch = pitch;
  return kSoundLibOk;
}

REX_FUNC(SoundFrameParams);
