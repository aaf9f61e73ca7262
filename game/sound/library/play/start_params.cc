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

uint32_t SoundPrepareStart(uint32_t request_address, int32_t slot, int32_t entry_index, int32_t group,
                           int32_t pitch_offset, uint32_t id, float volume, float pan, float send_offset, float bound_a,
                           float bound_b) {
  SoundManager& manager = *SoundLibManager();
  rex::GuestLocal<rex::be<uint32_t>> bank;
  if (SoundLibSlotCheckSound(manager.slotTable, slot, entry_index) != kSoundLibOk ||
      SoundLibSlotGetBank(manager.slotTable, slot, bank.address()) != kSoundLibOk) {
    return kSoundLibBadSound;
  }
  const uint32_t entry_address = SoundLibBankEntry(*bank, entry_index);
  const uint32_t element_address = SoundLibBankEntryParams(*bank, entry_index);
  if (entry_address == 0 || element_address == 0) return kSoundLibBadSound;
  const auto& entry = *rex::GuestPtr<SoundLibSoundEntry>(entry_address);
  const SoundElement& element = entry.element;
  const uint32_t guard = manager.repeatGuard;
  const uint32_t table = manager.instanceTable.address();

  const int32_t channels = SoundLibFormatChannels(entry.waveKind, SoundLibBankEntryFormat(*bank, entry_index));
  const float pan_c = SoundLibVaryParamC(guard, entry_address);
  const int32_t index = SoundLibInstanceBeginPlain(table, id, element_address, entry_address, group);
  if (index < 0) return static_cast<uint32_t>(index);
  rex::GuestLocal<SoundLibInstance> copy;
  SoundLibInstanceLoad(table, index, copy.address());
  SoundLibInstance& instance = *copy;

  const SoundChainValues chain = SoundCategoryChain(element.category);
  const float volume_variation = chain.ok ? SoundLibVaryParamA(guard, entry_address) : 0.0f;
  const SoundMixLevel level = SoundMixLevelOf(element, chain, volume_variation, volume);
  const float linear = SoundLibLevelToAmplitude(level.output) * SoundLibProgress(element.fadeIn, 0);
  const float pitch_variation = SoundLibVaryParamInt(guard, entry_address);
  const float pitch = SoundMixPitchOf(element, pitch_variation, pitch_offset, chain);
  const float pan_variation = SoundLibVaryParamB(guard, entry_address);
  const float total_pan = SoundLibSum3(pan_variation, pan, chain.second);
  SoundMixMatrix(element, channels, total_pan, pan_c, element.panB, level.output,
                 rex::GuestAddressOf(&instance.matrix));
  const SoundMixSend send = SoundMixSendOf(element, level.output, send_offset);

  instance.volume = volume;
  instance.offset = pan;
  instance.mode = pitch_offset;
  instance.sendOffset = send_offset;
  instance.boundA = bound_a;
  instance.boundB = bound_b;
  instance.slot = slot;
  instance.volumeVariation = volume_variation;
  instance.panVariation = pan_variation;
  instance.pitchVariation = pitch_variation;
  instance.panC = pan_c;
  instance.panB = element.panB;
  instance.priorityScaled = 0;
  instance.channels = channels;
  instance.currentVolume = linear;
  instance.currentLevel = level.withoutChain;
  instance.currentPitch = pitch;
  SoundLibInstanceStore(table, index, copy.address());

  SoundStartRequest& request = *rex::GuestPtr<SoundStartRequest>(request_address);
  request.volume = linear;
  request.volumeDb = SoundLibAmplitudeToLevel(linear);
  request.pitch = pitch;
  request.sendGain = send.gain;
  request.secondSend = send.second;
  request.filterA = SoundMixFilter(element.filterA, bound_a);
  request.filterB = SoundMixFilter(element.filterB, bound_b);
  for (int32_t i = 0; i < 36; ++i) request.matrix[i] = instance.matrix[i];
  request.stop = 0;
  request.formatCode = entry.waveKind;
  request.creationFlag = (element.flags & kSoundElementMusic) != 0 ? 1 : 0;
  request.regionA = entry.regionA;
  request.regionB = entry.regionB;
  request.effectBus = element.effectBus;
  request.slot = slot;
  request.entryIndex = entry_index;
  request.instanceIndex = index;
  return kSoundLibOk;
}

REX_FUNC(SoundPrepareStart);
