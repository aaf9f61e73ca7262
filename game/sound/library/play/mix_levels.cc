/*
 * Turns an element's settings, the sums of its category chain and the caller's values into the
 * numbers a voice needs. The chain is summed first, and its result feeds the level and the pitch;
 * the output level then feeds the effect send and the speaker matrix. Apart from the matrix, which
 * is written to guest memory, results are returned by value, and no function here changes the
 * manager's state.
 */
#include "game/sound/library/play/mix_levels.h"

#include <algorithm>

#include "game/sound/library/config/categories.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/math/parameter_math.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/spatial/panning.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kSixChannels = 6;
constexpr int32_t kLfeToLfe = 21;  // row 3, column 3

}  // namespace

SoundChainValues SoundCategoryChain(int32_t category) {
  rex::GuestLocal<SoundLibCategorySum> sum;
  // A failed walk gives zero sums, and a volume of 0 dB would read as full level, so callers have
  // to look at the ok flag before using it.
  if (SoundLibCategoryChainSum(category, sum.address()) != kSoundLibOk) return {};
  return {true, sum->volume, sum->second, sum->integer};
}

SoundMixLevel SoundMixLevelOf(const SoundElement& element, const SoundChainValues& chain, float variation,
                              float caller_volume) {
  const SoundLevelSettings& settings = SoundLibManager()->levels;
  const float floor = settings.level_floor;
  const bool audible = chain.ok && SoundLevelToVolume(SoundLibCategoryGetVolume(kSoundMasterCategory)) > 0.0f &&
                       chain.volume > floor && caller_volume > 0.0f &&
                       SoundLibCategoryChainFaded(element.category) == 0;
  if (!audible) return {floor, floor};
  const float level = SoundLibSum3Knee(variation, SoundVolumeToLevel(caller_volume), chain.volume, element.extra_level,
                                       settings.knee_level);
  // The two results differ in what is taken off. If the sum comes to -10 with a chain volume of -4
  // and a headroom of 3, the level without the chain is -6 and the output is -13. The first one
  // still contains the headroom.
  return {level - chain.volume, level - settings.headroom};
}

SoundMixSend SoundMixSendOf(const SoundElement& element, float output, float caller_send) {
  const float floor = SoundLibGetLevelFloor();
  const int32_t bus = element.effect_bus;
  if (SoundLibBusIsActive(bus) == 1) {
    const float chain = SoundLibBusChainVolume(bus);
    if (chain > floor && caller_send > floor && output > floor && SoundLibBusFaded(bus) == 0) {
      const float send = SoundLibSum3(element.send_level, chain, caller_send);
      // An output of 0 dB or more does not raise the second value. With a send of -4, an output of
      // -6 gives the amplitude of -10, while an output of +2 gives the amplitude of -4, the same
      // as the gain.
      const float second = output < 0.0f ? SoundLibLevelToAmplitude(output + send) : SoundLibLevelToAmplitude(send);
      return {SoundLibLevelToAmplitude(send), second};
    }
  }
  return {0.0f, SoundLibLevelToAmplitude(output)};
}

float SoundMixPitchOf(const SoundElement& element, float variation, int32_t caller_pitch,
                      const SoundChainValues& chain) {
  rex::GuestLocal<rex::be<float>> pitch;
  *pitch = variation;
  // The variation has to be in the guest word before this call, which accumulates the offsets onto
  // it in place.
  SoundLibAccumulate(pitch.address(), caller_pitch, chain.integer, 0.0f, element.pitch_scale);
  return *pitch;
}

void SoundMixMatrix(const SoundElement& element, int32_t channels, float pan, float pan_c, float pan_b, float output,
                    uint32_t matrix) {
  const float lfe = SoundLibLevelToAmplitude(element.level_offset + output);
  SoundLibPanMatrix(channels, pan, element.pan_a, pan_c, pan_b, lfe, matrix);
  // This has to follow the panning call, which works on the same matrix and would otherwise have
  // the last word. Element 21 is row 3 times 6 columns plus column 3, at byte offset 84.
  if (channels == kSixChannels) rex::Store<float>(matrix + 4 * kLfeToLfe, 1.0f);
}

// The lowest value wins: 0.8 with a bound of 0.5 gives 0.5. A bound of 1.0, as SoundLibPlay
// passes, leaves the element's value in charge.
float SoundMixFilter(float element_value, float bound) { return std::min(std::min(element_value, bound), 1.0f); }
