// An output voice's levels: six per source channel in decibels, kept as
// amplitude factors, folded to stereo and mono, and sent to each output voice
// as the matrix that fits its channel count; and the voice's volume.
#include <algorithm>
#include <cmath>

#include "media/base/media_error.h"
#include "media/constants.h"
#include "media/output/output_voice.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace {

using media::VoiceAt;
namespace k = media::constants;

// Positions within each group of six levels. Index 3 has no name here because neither fold uses
// it; it reaches the output only through the six-channel matrix.
enum Destination { kFrontLeft = 0, kFrontRight = 1, kCentre = 2, kBackLeft = 4, kBackRight = 5 };

// Levels are stored source by source, six to each: source 1, centre, is entry 1 x 6 + 2 = 8.
float Level(const MediaOutputVoice& record, int32_t source, int32_t destination) {
  return record.levels[source * kMediaVoiceLevelChannels + destination];
}

// Asks the output voice for its input channel count and caps it by the module's limit. A limit of
// 1 or 2 caps at two, any other at six: a six-channel voice under limit 1 gets 2, and a mono voice
// stays at 1.
int32_t MatrixChannels(uint32_t output) {
  rex::GuestLocal<sdk::audio::Xa2VoiceDetails> details;
  rex::GuestVirtualCall(output, sdk::audio::kVoiceGetDetails, details.address());
  const auto channels = static_cast<int32_t>(details->input_channels.Get());
  const int32_t limit = gMediaSoundOut->channel_limit;
  return std::min(channels, limit == 1 || limit == 2 ? 2 : kMediaVoiceLevelChannels);
}

// The matrix for two sources and `channels` destinations, entry destination x 2 + source.
void BuildMatrix(MediaOutputVoice& record, int32_t channels) {
  // All twelve entries are rewritten on each call, with zeros for unused destinations, so nothing
  // remains from a wider matrix built earlier. Entries are grouped by destination (destination 4,
  // source 1 is entry 9), so a narrower matrix is simply the start of the array.
  for (int32_t source = 0; source < 2; ++source) {
    for (int32_t destination = 0; destination < kMediaVoiceLevelChannels; ++destination) {
      float level = 0.0f;
      if (channels == 6) {
        level = Level(record, source, destination);
      } else if (channels == 2) {
        level = destination < 2 ? record.stereo_levels[source * 2 + destination].Get() : 0.0f;
      } else if (channels <= 1) {
        level = destination == 0 ? record.mono_levels[source].Get() : 0.0f;
      } else {
        // Three to five channels have no fold of their own: the mono level goes to the first two
        // destinations and the others stay silent.
        level = destination < 2 ? record.mono_levels[source].Get() : 0.0f;
      }
      record.matrix[destination * 2 + source] = level;
    }
  }
}

}  // namespace

namespace media {

// At or below the silence level the result is exactly 0, which the power alone would not reach. A
// level of 0 decibels gives 1.
float DecibelsToAmplitude(float level) {
  if (level <= k::kSilenceDecibels) return 0.0f;
  return static_cast<float>(std::pow(k::kDecibelBase, static_cast<double>(level * k::kDecibelScale)));
}

}  // namespace media

// Changes one level, then refreshes everything derived from it. The lock is held throughout, and a
// refused call returns -1 with the stored levels unchanged.
int32_t MediaOutputVoiceSetLevel(uint32_t voice, int32_t source, int32_t destination, float level) {
  media::SoundOutLockScope hold;
  // The order matters: a zero voice ends the test before its record is read.
  if (voice == 0 || VoiceAt(voice).in_use == 0 || source < 0 || source > 1 || destination < 0 ||
      destination >= kMediaVoiceLevelChannels) {
    media::NotifyErrorf("output voice: level of source {} to destination {} refused for the voice at 0x{:08X}", source,
                        destination, voice);
    return -1;
  }
  VoiceAt(voice).levels[source * kMediaVoiceLevelChannels + destination] = media::DecibelsToAmplitude(level);
  // Both folds must come before the matrix is applied, because BuildMatrix reads their results for
  // outputs with fewer than six channels.
  MediaOutputVoiceFoldStereo(voice);
  MediaOutputVoiceFoldMono(voice);
  MediaOutputVoiceApplyMatrix(voice);
  return 0;
}

int32_t MediaOutputVoiceSetVolume(uint32_t voice, float level) {
  media::SoundOutLockScope hold;
  MediaOutputVoice& record = VoiceAt(voice);
  const float amplitude = media::DecibelsToAmplitude(level);
  if (const uint32_t source = record.source_voice; source != 0) {
    rex::GuestVirtualCall<uint32_t>(source, sdk::audio::kVoiceSetVolume, amplitude, sdk::audio::kXa2CommitNow);
  }
  // The record keeps decibels while the source voice receives the amplitude; the value is stored
  // even when there is no source voice yet.
  record.volume = level;
  return 0;
}

// Sends the current levels to each output of the source voice. Without a source voice it does
// nothing and returns 0; the levels stay in the record for a later call.
int32_t MediaOutputVoiceApplyMatrix(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  const uint32_t source = record.source_voice;
  if (source == 0) return 0;
  for (int32_t output = 0; output < record.output_count; ++output) {
    const uint32_t destination = record.output_voices[output];
    const int32_t channels = MatrixChannels(destination);
    // The matrix is rebuilt for each output because their channel counts can differ and they share
    // the one array in the record. That array lies in guest memory, so its address can be passed
    // to the guest call.
    BuildMatrix(record, channels);
    rex::GuestVirtualCall<uint32_t>(source, sdk::audio::kVoiceSetOutputMatrix, destination, 2u,
                                    static_cast<uint32_t>(channels), rex::GuestAddressOf(&record.matrix[0]),
                                    sdk::audio::kXa2CommitNow);
  }
  return 0;
}

// Adds the weighted centre to both sides and each back level to its own side, then caps each side
// at 1, so a sum of 1.3 becomes 1. Results are stored as left and right per source: source 1,
// right, is entry 3.
int32_t MediaOutputVoiceFoldStereo(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  for (int32_t source = 0; source < 2; ++source) {
    const float centre = k::kFoldWeight * Level(record, source, kCentre);
    const float left = Level(record, source, kFrontLeft) + (centre + k::kFoldWeight * Level(record, source, kBackLeft));
    const float right =
        Level(record, source, kFrontRight) + (centre + k::kFoldWeight * Level(record, source, kBackRight));
    record.stereo_levels[source * 2] = std::min(left, 1.0f);
    record.stereo_levels[source * 2 + 1] = std::min(right, 1.0f);
  }
  return 0;
}

// Works from the six levels and not from the capped stereo pair, so limiting happens once, after
// scaling. Sides of 1.4 and 0.2 enter the scaling as 1.6; the capped pair would give only 1.2. The
// centre is counted in both sides.
int32_t MediaOutputVoiceFoldMono(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  for (int32_t source = 0; source < 2; ++source) {
    const float centre = k::kFoldWeight * Level(record, source, kCentre);
    const float left = Level(record, source, kFrontLeft) + k::kFoldWeight * Level(record, source, kBackLeft) + centre;
    const float right =
        Level(record, source, kFrontRight) + k::kFoldWeight * Level(record, source, kBackRight) + centre;
    record.mono_levels[source] = std::min(k::kMonoScale * (left + right), 1.0f);
  }
  return 0;
}

REX_FUNC(MediaOutputVoiceSetLevel);
REX_FUNC(MediaOutputVoiceSetVolume);
REX_FUNC(MediaOutputVoiceApplyMatrix);
REX_FUNC(MediaOutputVoiceFoldStereo);
REX_FUNC(MediaOutputVoiceFoldMono);
