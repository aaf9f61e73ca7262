// The parameters of a voice record: volume, pitch, the send levels and their
// bus, the output filter values, and the output and send matrices.
#include <algorithm>
#include <cmath>

#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "game/sound/library/voices/voice_owner.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace audio = sdk::audio;

namespace {

// Sizes both arrays of OutputLevels and caps the channel and output counts, so the loops in
// SoundLibVoiceSetOutput stay inside them.
constexpr int32_t kMaxChannels = 6;
constexpr uint32_t kDestinationChannels = 6;
constexpr uint32_t kSendChannels = 1;
constexpr float kOneOverQ = 1.0f;

// One guest-stack block for everything SoundLibVoiceSetOutput hands to the engine, since the
// engine calls take guest addresses; each part is passed as the block's address plus its offset.
struct OutputLevels {
  rex::be<float> matrix[kMaxChannels * kMaxChannels];  // destination-major
  rex::be<float> sends[kMaxChannels];
  audio::Xa2FilterParameters filter;
};

// Below 0 gives 0, above 1 gives 1; a NaN stays.
float ClampStored(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

// Below 0 and NaN give 0, above 1 gives 1.
float ClampLevel(float value) {
  // NaN fails every comparison, so it needs its own test to become silence before it reaches the
  // engine.
  if (value < 0.0f || std::isnan(value)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

}  // namespace

int32_t SoundLibVoiceSetVolume(uint32_t record, float volume) {
  const SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  // The volume is not kept in the record: with no source voice it is dropped, and the call still
  // reports kSoundStepOk.
  if (voice.source_voice != 0) {
    rex::GuestVirtualCall<uint32_t>(voice.source_voice, audio::kVoiceSetVolume, ClampLevel(volume),
                                    audio::kXa2CommitNow);
  }
  return kSoundStepOk;
}

int32_t SoundLibVoiceSetPitch(uint32_t record, float pitch) {
  const SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  float ratio = SoundLibPitchToRatio(pitch);
  // The upper limit is applied first, so the minimum wins if a record's maximum lies below it. As
  // with volume, the ratio is not stored.
  if (ratio > voice.max_frequency_ratio) ratio = voice.max_frequency_ratio;
  if (ratio < kSoundLibMinFrequencyRatio) ratio = kSoundLibMinFrequencyRatio;
  if (voice.source_voice != 0) {
    rex::GuestVirtualCall<uint32_t>(voice.source_voice, audio::kSourceSetFrequencyRatio, ratio, audio::kXa2CommitNow);
  }
  return kSoundStepOk;
}

void SoundLibVoiceSetSendLevels(uint32_t record, float send, float second) {
  SoundLibVoice& voice = VoiceRecord(record);
  // Nothing is sent to the engine here; send_level takes effect at the next
  // SoundLibVoiceSetOutput. The record need not be set up.
  voice.send_level = ClampStored(send);
  voice.second_send_level = ClampStored(second);
}

int32_t SoundLibVoiceSetSendTarget(uint32_t record, int32_t bus) {
  SoundLibVoice& voice = VoiceRecord(record);
  if (bus < 0) {
    // A negative bus detaches the send voice and reports failure, while send_index keeps its
    // former value.
    voice.send_voice = 0;
    return kSoundStepFailed;
  }
  voice.send_index = bus;
  // The library state is found through two owner links, record to resources to state, so both must
  // be in place before a bus is chosen. The new target is used from the next
  // SoundLibVoiceSetOutput on.
  voice.send_voice = SoundLibBusVoice(rex::GuestAddressOf(&VoiceState(voice)), bus);
  return kSoundStepOk;
}

int32_t SoundLibVoiceSetLowPass(uint32_t record, float value) {
  // Stored only. Low and high pass are weighed against each other when SoundLibVoiceSetOutput
  // picks the filter, so a change is not heard before that call.
  VoiceRecord(record).low_pass = ClampStored(value);
  return kSoundStepOk;
}

int32_t SoundLibVoiceSetHighPass(uint32_t record, float value) {
  VoiceRecord(record).high_pass = ClampStored(value);
  return kSoundStepOk;
}

int32_t SoundLibVoiceSetOutput(uint32_t record, uint32_t levels, int32_t outputs, int32_t channels) {
  const SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  channels = std::min(channels, kMaxChannels);
  // The matrix holds six destinations: more outputs per channel would pass it.
  outputs = std::min(outputs, kMaxChannels);
  if (voice.source_voice == 0) return kSoundStepOk;
  rex::GuestLocal<OutputLevels> out;
  for (int32_t source = 0; source < channels; ++source) {
    for (int32_t output = 0; output < outputs; ++output) {
      // The input has one row per source channel, while the engine wants one row per destination,
      // so the indices are swapped. With 2 channels and 6 outputs, source 1 to output 2 is read
      // from element 1 * 6 + 2 = 8 and written to element 2 * 2 + 1 = 5.
      const float level = rex::Load<float>(levels + 4u * static_cast<uint32_t>(source * outputs + output));
      out->matrix[output * channels + source] = ClampLevel(level);
    }
    // The send destination has a single channel, so its matrix is one row with an entry per source
    // channel, each holding the same level.
    out->sends[source] = voice.send_level;
  }
  const uint32_t count = static_cast<uint32_t>(channels);
  const uint32_t source_voice = voice.source_voice;
  const uint32_t mastering = VoiceState(voice).mastering_voice;
  const uint32_t send = voice.send_voice;
  const uint32_t matrix = out.address() + static_cast<uint32_t>(offsetof(OutputLevels, matrix));
  const uint32_t send_matrix = out.address() + static_cast<uint32_t>(offsetof(OutputLevels, sends));
  // The results of this and the three engine calls below are not examined; the function reports
  // kSoundStepOk whatever they return.
  rex::GuestVirtualCall<uint32_t>(source_voice, audio::kVoiceSetOutputMatrix, mastering, count, kDestinationChannels,
                                  matrix, audio::kXa2CommitNow);
  rex::GuestVirtualCall<uint32_t>(source_voice, audio::kVoiceSetOutputMatrix, send, count, kSendChannels, send_matrix,
                                  audio::kXa2CommitNow);
  // Each destination gets one filter, so the control that is further closed decides its type. Low
  // 1.0 with high 0.75 gives a high-pass at 1.0 - 0.75 = 0.25; low 0.5 with high 1.0 gives a
  // low-pass at 0.5. Equal values take the low-pass branch, so two open controls give a low-pass
  // at 1.0.
  if (voice.low_pass > voice.high_pass) {
    out->filter = {audio::kHighPassFilter, 1.0f - voice.high_pass, kOneOverQ};
  } else {
    out->filter = {audio::kLowPassFilter, voice.low_pass, kOneOverQ};
  }
  const uint32_t filter = out.address() + static_cast<uint32_t>(offsetof(OutputLevels, filter));
  // The mastering and send paths receive the same filter, so the sound reaching the bus is
  // coloured like the direct one.
  rex::GuestVirtualCall<uint32_t>(source_voice, audio::kVoiceSetOutputFilterParameters, mastering, filter,
                                  audio::kXa2CommitNow);
  rex::GuestVirtualCall<uint32_t>(source_voice, audio::kVoiceSetOutputFilterParameters, send, filter,
                                  audio::kXa2CommitNow);
  return kSoundStepOk;
}

REX_FUNC(SoundLibVoiceSetVolume);
REX_FUNC(SoundLibVoiceSetPitch);
REX_FUNC(SoundLibVoiceSetSendLevels);
REX_FUNC(SoundLibVoiceSetSendTarget);
REX_FUNC(SoundLibVoiceSetLowPass);
REX_FUNC(SoundLibVoiceSetHighPass);
REX_FUNC(SoundLibVoiceSetOutput);
