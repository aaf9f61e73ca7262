// A start prepared: the instance started and the start request filled.
#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/math/parameter_math.h"
#include "game/sound/library/math/random_variation.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/play/mix_levels.h"
#include "game/sound/library/play/start_requests.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Validates the entry, begins an instance, computes its first parameters and writes them to both
// the instance and the request. The request is touched only at the end, so a call that fails
// leaves it as it was and the caller can reuse it.
uint32_t SoundPrepareStart(uint32_t request_address, int32_t slot, int32_t entry_index, int32_t group,
                           int32_t pitch_offset, uint32_t id, float volume, float pan, float send_offset, float bound_a,
                           float bound_b) {
  SoundManager& manager = *SoundLibManager();
  rex::GuestLocal<rex::be<uint32_t>> bank;
  if (SoundLibSlotCheckSound(manager.slot_table, slot, entry_index) != kSoundLibOk ||
      SoundLibSlotGetBank(manager.slot_table, slot, bank.address()) != kSoundLibOk) {
    return kSoundLibBadSound;
  }
  const uint32_t entry_address = SoundLibBankEntry(*bank, entry_index);
  const uint32_t element_address = SoundLibBankEntryParams(*bank, entry_index);
  if (entry_address == 0 || element_address == 0) return kSoundLibBadSound;
  const auto& entry = *rex::GuestPtr<SoundLibSoundEntry>(entry_address);
  const SoundElement& element = entry.element;
  const uint32_t guard = manager.repeat_guard;
  const uint32_t table = manager.instance_table.address();

  const int32_t channels = SoundLibFormatChannels(entry.wave_kind, SoundLibBankEntryFormat(*bank, entry_index));
  const float pan_c = SoundLibVaryParamC(guard, entry_address);
  const int32_t index = SoundLibInstanceBeginPlain(table, id, element_address, entry_address, group);
  // A negative index is itself the error code and is passed on as unsigned, so -1 arrives at the
  // caller as 0xFFFFFFFF.
  if (index < 0) return static_cast<uint32_t>(index);
  rex::GuestLocal<SoundLibInstance> copy;
  // The instance is edited in a local copy, loaded after the begin so that the fields set there
  // survive the store further down. Until that store, the table does not have the new values.
  SoundLibInstanceLoad(table, index, copy.address());
  SoundLibInstance& instance = *copy;

  const SoundChainValues chain = SoundCategoryChain(element.category);
  // Without a usable chain the sound is silent anyway, so no volume variation is drawn for it.
  const float volume_variation = chain.ok ? SoundLibVaryParamA(guard, entry_address) : 0.0f;
  const SoundMixLevel level = SoundMixLevelOf(element, chain, volume_variation, volume);
  // The fade-in is evaluated at time 0, so a sound with a fade-in begins at the envelope's first
  // value instead of its full level.
  const float linear = SoundLibLevelToAmplitude(level.output) * SoundLibProgress(element.fade_in, 0);
  const float pitch_variation = SoundLibVaryParamInt(guard, entry_address);
  const float pitch = SoundMixPitchOf(element, pitch_variation, pitch_offset, chain);
  const float pan_variation = SoundLibVaryParamB(guard, entry_address);
  const float total_pan = SoundLibSum3(pan_variation, pan, chain.second);
  SoundMixMatrix(element, channels, total_pan, pan_c, element.pan_b, level.output,
                 rex::GuestAddressOf(&instance.matrix));
  const SoundMixSend send = SoundMixSendOf(element, level.output, send_offset);

  instance.volume = volume;
  instance.offset = pan;
  instance.mode = pitch_offset;
  instance.send_offset = send_offset;
  instance.bound_a = bound_a;
  instance.bound_b = bound_b;
  instance.slot = slot;
  // The drawn variations are kept with the instance, so its parameters can be computed again later
  // without a new draw changing the sound.
  instance.volume_variation = volume_variation;
  instance.pan_variation = pan_variation;
  instance.pitch_variation = pitch_variation;
  instance.pan_c = pan_c;
  instance.pan_b = element.pan_b;
  instance.priority_scaled = 0;
  instance.channels = channels;
  // Two measures of loudness are stored: the volume is linear and includes the chain, the headroom
  // and the fade-in, while the level is in dB without any of these. SoundMeterAdd relies on the
  // second and adds the chain itself.
  instance.current_volume = linear;
  instance.current_level = level.without_chain;
  instance.current_pitch = pitch;
  SoundLibInstanceStore(table, index, copy.address());

  SoundStartRequest& request = *rex::GuestPtr<SoundStartRequest>(request_address);
  request.volume = linear;
  // Converted back from the linear volume so that the fade-in factor is included, which the output
  // level computed above does not have.
  request.volume_db = SoundLibAmplitudeToLevel(linear);
  request.pitch = pitch;
  request.send_gain = send.gain;
  request.second_send = send.second;
  request.filter_a = SoundMixFilter(element.filter_a, bound_a);
  request.filter_b = SoundMixFilter(element.filter_b, bound_b);
  // The request gets its own copy of the 6 x 6 matrix, because the voice start passes the
  // request's matrix on and not the instance's.
  for (int32_t i = 0; i < 36; ++i) request.matrix[i] = instance.matrix[i];
  request.stop = 0;
  request.format_code = entry.wave_kind;
  // The flag bit is reduced to exactly 1 or 0, whatever its position in the word.
  request.creation_flag = (element.flags & kSoundElementMusic) != 0 ? 1 : 0;
  request.region_a = entry.region_a;
  request.region_b = entry.region_b;
  request.effect_bus = element.effect_bus;
  request.slot = slot;
  request.entry_index = entry_index;
  // The same index later selects the voice in SoundVoiceStart, as instances and voices are paired
  // by position.
  request.instance_index = index;
  return kSoundLibOk;
}

REX_FUNC(SoundPrepareStart);
