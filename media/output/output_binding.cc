/*
 * Hands out bindings from a fixed table and forwards each player request to the output voice that
 * the binding owns. Player values are converted on the way, and volume, pitch and pan are also
 * stored in the record, so they can be kept even when they are not applied. A binding is usable
 * from MediaBindingCreate until MediaBindingRelease, and the server pass visits those in use. The
 * channel-set functions work on separate records and share no state with the bindings.
 */
#include "media/output/output_binding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/base/guest_record.h"
#include "media/buffer/buffer_calls.h"
#include "media/constants.h"
#include "media/output/output_voice.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaOutputBindingTable, gMediaOutputBindingTable);

namespace {

using media::BindingAt;
namespace k = media::constants;

constexpr int32_t kPanDistanceLimit = 15;
constexpr int32_t kUnboundedSpace = 0x7FFFFFFF;

uint32_t Voice(uint32_t binding) { return BindingAt(binding).voice; }

// Takes the magnitude first and then caps it, so distances of -20 and 20 both read entry 15, the
// last one used.
float PanLevel(int32_t distance) {
  return k::kPanLevels[static_cast<size_t>(std::min(std::abs(distance), kPanDistanceLimit))];
}

}  // namespace

namespace media {

// Coarse counts twice, once inside the combined value and once through its own factor, so the
// result depends on how a value is split: (1, 0) and (0, 100) share the value 100 but not the
// coarse term. Zero for both gives exponent 0 and a factor of 1.
float PitchFactor(int32_t coarse, int32_t fine) {
  const int32_t value = coarse * 100 + fine;
  const float coarse_part = static_cast<float>(coarse) * k::kPitchCoarseFactor;
  // The product and sum are computed in double and rounded to float once; separate float steps
  // could change the last bits.
  const float exponent = static_cast<float>(std::fma(
      static_cast<double>(value), static_cast<double>(k::kPitchValueFactor), static_cast<double>(coarse_part)));
  return static_cast<float>(std::pow(k::kPitchBase, static_cast<double>(exponent)));
}

}  // namespace media

// Claims the first free record and returns its guest address, or 0 when the table is full or no
// voice can be made. in_use is set last, so a failed creation leaves the record free.
uint32_t MediaBindingCreate(uint32_t inputs, int32_t count) {
  for (MediaOutputBinding& record : gMediaOutputBindingTable->bindings) {
    if (record.in_use != 0) continue;
    media::ClearRecord(record);
    // The voice's handle is written straight into the record, so both the status and the handle
    // are checked.
    if (MediaOutputVoiceCreate(rex::GuestAddressOf(&record.voice)) != 0 || record.voice == 0) {
      media::ClearRecord(record);
      return 0;
    }
    MediaOutputVoiceSetInputs(record.voice, inputs, count, kMediaBindingFetchCap);
    // The record has room for two input addresses, so at most two are kept, whatever the count.
    for (int32_t k = 0; k < count && k < 2; ++k)
      record.inputs[k] = rex::Load<uint32_t>(inputs + 4u * static_cast<uint32_t>(k));
    record.channels = count;
    record.in_use = 1;
    return rex::GuestAddressOf(&record);
  }
  return 0;
}

// Stops the voice before destroying it, then clears the record; that zeroes in_use and lets
// MediaBindingCreate reuse it. The address must not be used afterwards.
void MediaBindingRelease(uint32_t binding) {
  MediaOutputBinding& record = BindingAt(binding);
  if (const uint32_t voice = record.voice; voice != 0) {
    MediaOutputVoiceStop(voice);
    MediaOutputVoiceDestroy(voice);
    record.voice = 0;
  }
  media::ClearRecord(record);
}

void MediaBindingStop(uint32_t binding) {
  if (Voice(binding) != 0) MediaOutputVoiceStop(Voice(binding));
}

void MediaBindingStopIf(uint32_t binding, int32_t flag) {
  if (Voice(binding) != 0 && flag != 0) MediaOutputVoiceStop(Voice(binding));
}

// Only a flag of exactly 1 starts the voice; any other value, 2 included, stops it.
void MediaBindingStartStop(uint32_t binding, int32_t flag) {
  if (Voice(binding) == 0) return;
  if (flag == 1) {
    MediaOutputVoiceStart(Voice(binding));
  } else {
    MediaOutputVoiceStop(Voice(binding));
  }
}

void MediaBindingPause(uint32_t binding, int32_t pause) {
  if (pause != 0) {
    MediaOutputVoicePause(Voice(binding));
  } else {
    MediaOutputVoiceResume(Voice(binding));
  }
}

void MediaBindingSetEnd(uint32_t binding) {
  if (Voice(binding) != 0) MediaOutputVoiceSetEnd(Voice(binding));
}

void MediaBindingSetChannels(uint32_t binding, int32_t channels) {
  if (Voice(binding) != 0) MediaOutputVoiceSetChannels(Voice(binding), channels);
}

void MediaBindingSetRate(uint32_t binding, int32_t rate) {
  if (Voice(binding) != 0) MediaOutputVoiceSetRate(Voice(binding), rate);
}

void MediaBindingSetVolume(uint32_t binding, int32_t level) {
  if (Voice(binding) != 0) {
    MediaOutputVoiceSetVolume(Voice(binding), static_cast<float>(level) * k::kVolumeDecibels);
  }
  // Stored outside the test, so the player's level is remembered even without a voice.
  BindingAt(binding).volume = level;
}

void MediaBindingSetPitch(uint32_t binding, int32_t coarse, int32_t fine) {
  BindingAt(binding).pitch = coarse * 100 + fine;
  if (Voice(binding) != 0) MediaOutputVoiceSetPitch(Voice(binding), media::PitchFactor(coarse, fine));
}

// Division truncates towards zero, so both parts carry the sign of the value: -250 reads back as
// -2 and -50. The split may differ from what was set: coarse 1 with fine -50 is stored as 50 and
// reads back as 0 and 50. Either output address may be 0 to skip it.
void MediaBindingGetPitch(uint32_t binding, uint32_t coarse, uint32_t fine) {
  const int32_t value = BindingAt(binding).pitch;
  if (coarse != 0) rex::Store<int32_t>(coarse, value / 100);
  if (fine != 0) rex::Store<int32_t>(fine, value - (value / 100) * 100);
}

void MediaBindingSetPan(uint32_t binding, int32_t channel, int32_t pan) {
  MediaOutputBinding& record = BindingAt(binding);
  record.pan[channel] = pan;
  // The pan is already stored at this point, so a locked binding still remembers it.
  if (record.pan_lock != 0) return;
  const uint32_t voice = record.voice;
  // Each level comes from the distance between the pan and a speaker position: left at -15, right
  // at 15, centre at 0. A pan of 5 gives distances 20, 10 and 5, and the first is capped to 15.
  // The remaining three destinations stay silent.
  const float levels[kMediaVoiceLevelChannels] = {PanLevel(pan + 15),  PanLevel(pan - 15),  PanLevel(pan),
                                                  k::kSilenceDecibels, k::kSilenceDecibels, k::kSilenceDecibels};
  for (int32_t destination = 0; destination < kMediaVoiceLevelChannels; ++destination) {
    MediaOutputVoiceSetLevel(voice, channel, destination, levels[destination]);
  }
}

// The 64-bit played count is cut to its low 32 bits, so the stored position wraps. Without a voice
// neither output is written, and the caller's old values remain.
void MediaBindingGetPlayed(uint32_t binding, uint32_t position, uint32_t rate) {
  const uint32_t voice = Voice(binding);
  if (voice == 0) return;
  rex::GuestLocal<rex::be<uint64_t>> played;
  MediaOutputVoiceGetPlayed(voice, played.address());
  rex::Store<uint32_t>(position, static_cast<uint32_t>(*played));
  MediaOutputVoiceGetRate(voice, rate);
}

// Halves the byte count of the first input only: 4096 waiting bytes give 2048.
uint32_t MediaBindingGetBuffered(uint32_t binding) {
  return static_cast<uint32_t>(media::BufferBytes(BindingAt(binding).inputs[0], kMediaLaneData)) / 2u;
}

int32_t MediaBindingGetSpace(uint32_t /*binding*/) { return kUnboundedSpace; }

int32_t MediaBindingIsPlaying(uint32_t binding) {
  const uint32_t voice = Voice(binding);
  if (voice == 0) return 0;
  rex::GuestLocal<rex::be<uint32_t>> state;
  MediaOutputVoiceGetState(voice, state.address());
  // The answer is 2 or 0, never 1, so callers should not compare it with 1.
  return *state == kMediaVoicePlaying ? 2 : 0;
}

void MediaBindingServerPass() {
  int32_t in_use = 0;
  for (MediaOutputBinding& record : gMediaOutputBindingTable->bindings) {
    if (record.in_use == 0) continue;
    ++in_use;
    if (const uint32_t voice = record.voice; voice != 0) MediaOutputVoiceServe(voice);
  }
  // The commit follows the loop so that one call covers the changes of all voices served; with no
  // binding in use it is skipped.
  if (in_use > 0) MediaSoundOutCommit();
}

void MediaChannelSetClear(uint32_t set) {
  if (set != 0) media::ClearRecord(*rex::GuestPtr<MediaChannelSet>(set));
}

void MediaChannelSetReset(uint32_t set) {
  auto& record = *rex::GuestPtr<MediaChannelSet>(set);
  // The arrays hold two channels, so the signed byte is limited to 0 to 2 before it is used as an
  // index.
  const int32_t channels = std::clamp<int32_t>(record.channels, 0, 2);
  for (int32_t k = 0; k < channels; ++k) record.counters[k] = 0;
  record.counter = 0;
  for (auto& group : record.groups) {
    for (int32_t k = 0; k < channels; ++k) {
      const uint32_t buffer = group[k];
      media::BufferReset(buffer);
      rex::GuestLocal<MediaChunk> region;
      // After the reset, the free lane is taken, filled with zeros and given back to the same
      // lane. The space stays free for writing but no longer holds old data.
      media::BufferTake(buffer, kMediaLaneFree, media::BufferBytes(buffer, kMediaLaneFree), region.address());
      // A negative length would become a huge size_t, so it is raised to 0 first.
      std::fill_n(rex::GuestPtr<uint8_t>(region->data), static_cast<size_t>(std::max(region->length.Get(), 0)), 0);
      media::BufferReturn(buffer, kMediaLaneFree, region.address());
    }
  }
  // Set last, once the buffers of both groups have been reset.
  record.state = 2;
}

void MediaChannelSetIdle(uint32_t set) { rex::GuestPtr<MediaChannelSet>(set)->state = 0; }

void MediaChannelSetMark(uint32_t set, int32_t value) { rex::GuestPtr<MediaChannelSet>(set)->mark = value; }

REX_FUNC(MediaBindingCreate);
REX_FUNC(MediaBindingRelease);
REX_FUNC(MediaBindingStop);
REX_FUNC(MediaBindingStopIf);
REX_FUNC(MediaBindingStartStop);
REX_FUNC(MediaBindingPause);
REX_FUNC(MediaBindingSetEnd);
REX_FUNC(MediaBindingSetChannels);
REX_FUNC(MediaBindingSetRate);
REX_FUNC(MediaBindingSetVolume);
REX_FUNC(MediaBindingSetPitch);
REX_FUNC(MediaBindingGetPitch);
REX_FUNC(MediaBindingSetPan);
REX_FUNC(MediaBindingGetPlayed);
REX_FUNC(MediaBindingGetBuffered);
REX_FUNC(MediaBindingGetSpace);
REX_FUNC(MediaBindingIsPlaying);
REX_FUNC(MediaBindingServerPass);
REX_FUNC(MediaChannelSetClear);
REX_FUNC(MediaChannelSetReset);
REX_FUNC(MediaChannelSetIdle);
REX_FUNC(MediaChannelSetMark);
