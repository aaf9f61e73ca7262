// The parts of a voice's parameters that a start and every frame compute
// alike: the level from the element, the category chain and the caller's
// volume; the effect send; the pitch; the speaker matrix.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/bank_records.h"

// The sums of a category's chain; ok false when the walk failed (sums 0).
struct SoundChainValues {
  bool ok = false;
  float volume = 0.0f;
  float second = 0.0f;
  int32_t integer = 0;
};
SoundChainValues SoundCategoryChain(int32_t category);

struct SoundMixLevel {
  float without_chain;  // dB: the level before the chain is added
  float output;         // dB: the final level, the headroom taken off
};
// The level of a sound of the element in its category chain with volume
// variation `variation` and the caller's volume; the level floor for both
// when the master bus, the chain, the caller's volume or a faded chain
// silences it.
SoundMixLevel SoundMixLevelOf(const SoundElement& element, const SoundChainValues& chain, float variation,
                              float caller_volume);

struct SoundMixSend {
  float gain;    // towards the effect bus
  float second;  // the second send value
};
// The send of the element's effect bus at the output level; none (gain 0.0,
// the second value the output's amplitude) when the bus is not an active bus,
// or the bus chain, the caller's send offset or the output is silent, or the
// bus chain has faded out.
SoundMixSend SoundMixSendOf(const SoundElement& element, float output, float caller_send);

// The pitch: variation + the caller's and the chain's offsets, scaled by the
// element's pitch scale when that is not negative.
float SoundMixPitchOf(const SoundElement& element, float variation, int32_t caller_pitch,
                      const SoundChainValues& chain);

// The 6 x 6 speaker matrix at `matrix` for a source of `channels` channels
// (left as it is for an unknown count); a six-channel source keeps its LFE
// channel on the LFE speaker at 1.0.
void SoundMixMatrix(const SoundElement& element, int32_t channels, float pan, float pan_c, float pan_b, float output,
                    uint32_t matrix);

// min(element value, caller bound, 1.0).
float SoundMixFilter(float element_value, float bound);
