/*
 * Carries out the operations that all kinds of voice share. Most take the engine's lock through
 * LockVoice, check their arguments, and hand the change to the engine's Apply as a closure, which
 * runs now or at a later commit depending on the operation set. Since a closure may outlive the
 * call, it carries host copies of the guest's values and refers to the voice and its send
 * directly. Setting a chain and destroying a voice take no operation set and act during the call.
 */
#include "sdk/audio/xa2_voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_voice_access.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/crt/allocation.h"

namespace sdk::audio {
namespace {

constexpr float kMaxVolume = 16777216.0f;  // 2^24

// The index is checked here rather than in the closure, because a change that waits for a commit
// has no way to return an error to the caller.
uint32_t ToggleEffect(uint32_t voice, uint32_t index, uint32_t operation_set, bool enabled) {
  const char* what = enabled ? "enabled" : "disabled";
  LockedVoice locked = LockVoice(voice, enabled ? "enable effect" : "disable effect");
  if (!locked) return kXa2InvalidCall;
  mix::Voice& v = *locked.voice;
  if (const uint32_t refused = v.chain.CheckIndex(index, what); refused != kXa2Ok) return refused;
  // The closure holds the voice by reference, so it must not run once the voice has been removed;
  // Apply is told the voice's address along with it.
  locked.engine->Apply(operation_set, voice, [&v, index, enabled] { v.chain.SetEnabled(index, enabled); });
  return kXa2Ok;
}

// Hands a copy of the parameters to the effect when the change applies.
void ApplyParametersLater(mix::Voice& v, uint32_t index, std::vector<uint8_t> bytes) {
  // SetParameters takes a guest address, while the waiting bytes were kept in host memory, so they
  // go back into a guest block for the length of the call.
  const uint32_t copy = sdk::crt::calloc(1, static_cast<uint32_t>(bytes.size()));
  if (copy == 0) {
    rex::log::Get("audio").error("no memory for {} bytes of effect parameters; the change is lost", bytes.size());
    return;
  }
  std::copy(bytes.begin(), bytes.end(), rex::GuestPtr<uint8_t>(copy));
  // The guest's call returned kXa2Ok long before this point, so a refusal can only be logged.
  if (const uint32_t result = v.chain.SetParameters(index, copy, static_cast<uint32_t>(bytes.size()));
      result != kXa2Ok) {
    rex::log::Get("audio").error("effect {} of voice 0x{:08X} refused its committed parameters ({:08X})", index,
                                 v.address, result);
  }
  sdk::crt::free(copy);
}

}  // namespace

// Reads the details straight from the guest record, where NewVoiceRecord put them, without the
// engine or its lock.
void Xa2VoiceGetDetails(uint32_t voice, uint32_t details) {
  *rex::GuestPtr<Xa2VoiceDetails>(details) = rex::GuestPtr<Xa2VoiceRecord>(voice)->details;
}

uint32_t Xa2VoiceSetEffectChain(uint32_t voice, uint32_t chain) {
  LockedVoice locked = LockVoice(voice, "set effect chain");
  if (!locked) return kXa2InvalidCall;
  return locked.voice->chain.Set(chain);
}

uint32_t Xa2VoiceEnableEffect(uint32_t voice, uint32_t index, uint32_t operation_set) {
  return ToggleEffect(voice, index, operation_set, true);
}

uint32_t Xa2VoiceDisableEffect(uint32_t voice, uint32_t index, uint32_t operation_set) {
  return ToggleEffect(voice, index, operation_set, false);
}

void Xa2VoiceDestroy(uint32_t voice) {
  LockedVoice locked = LockVoice(voice, "destroy voice");
  if (!locked) return;
  // The engine's address has to be read before FreeVoiceRecord clears the record that holds it.
  const uint32_t engine = rex::GuestPtr<Xa2VoiceRecord>(voice)->engine;
  // The kind must be looked at before Remove, after which the host voice may no longer be used.
  // Clearing the field keeps the guest's engine record from naming a freed voice.
  if (locked.voice->kind == mix::VoiceKind::kMastering) rex::GuestPtr<Xa2EngineRecord>(engine)->mastering_voice = 0;
  locked.engine->Remove(voice);
  // Freed last, so the engine has already dropped this address when the heap becomes able to hand
  // it out again.
  FreeVoiceRecord(voice);
}

uint32_t Xa2VoiceSetVolume(uint32_t voice, float volume, uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "set volume");
  if (!locked) return kXa2InvalidCall;
  // Written as a negated comparison so that a NaN, which compares false, is refused too. Negative
  // volumes down to -16777216 pass, and the limit itself is allowed.
  if (!(std::fabs(volume) <= kMaxVolume)) {
    rex::log::Get("audio").error("volume {} of voice 0x{:08X} is refused", volume, voice);
    return kXa2InvalidArgument;
  }
  mix::Voice& v = *locked.voice;
  locked.engine->Apply(operation_set, voice, [&v, volume] { v.volume = volume; });
  return kXa2Ok;
}

uint32_t Xa2VoiceSetOutputMatrix(uint32_t voice, uint32_t destination, uint32_t source_channels,
                                 uint32_t destination_channels, uint32_t matrix, uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "set output matrix");
  if (!locked) return kXa2InvalidCall;
  mix::Voice& v = *locked.voice;
  mix::Send* send = FindSend(*locked.engine, v, destination, "set output matrix");
  if (send == nullptr) return kXa2InvalidArgument;
  // The source side must match the voice exactly, but the destination side may differ from the
  // real destination's layout. The upper bound also limits how much guest memory is read below.
  if (source_channels != v.channels || destination_channels == 0 || destination_channels > kMaxVoiceChannels ||
      matrix == 0) {
    rex::log::Get("audio").error(
        "an output matrix of {} x {} channels at 0x{:08X} does not fit voice 0x{:08X} of {} channels", source_channels,
        destination_channels, matrix, voice, v.channels);
    return kXa2InvalidArgument;
  }
  // With 2 source and 6 destination channels this holds 12 levels, and the level from source
  // channel 1 to destination channel 3 is at 3 * 2 + 1 = 7.
  std::vector<float> levels(size_t{source_channels} * destination_channels);
  const auto* guest = rex::GuestPtr<const rex::be<float>>(matrix);
  // Each element is converted from the guest's big-endian order as it is copied.
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = guest[i];
  // Infinite levels are refused here as well as NaN.
  if (!std::all_of(levels.begin(), levels.end(), [](float level) { return std::isfinite(level); })) {
    rex::log::Get("audio").error("an output matrix of voice 0x{:08X} holds a level that is not a number", voice);
    return kXa2InvalidArgument;
  }
  // The send is captured by pointer, so the voice's send list must stay in place until the change
  // has applied.
  locked.engine->Apply(operation_set, voice, [&v, send, levels = std::move(levels), destination_channels] {
    v.SetMatrix(*send, levels, destination_channels);
  });
  return kXa2Ok;
}

uint32_t Xa2VoiceSetOutputFilterParameters(uint32_t voice, uint32_t destination, uint32_t parameters,
                                           uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "set output filter");
  if (!locked) return kXa2InvalidCall;
  mix::Voice& v = *locked.voice;
  mix::Send* send = FindSend(*locked.engine, v, destination, "set output filter");
  if (send == nullptr) return kXa2InvalidArgument;
  // Whether a send has a filter was decided by its descriptor's flags in ReadSends; this operation
  // can only adjust one that exists.
  if (!send->use_filter) {
    rex::log::Get("audio").error("voice 0x{:08X} sends to 0x{:08X} without a filter", voice, destination);
    return kXa2InvalidCall;
  }
  if (parameters == 0) {
    rex::log::Get("audio").error("set output filter of voice 0x{:08X} without parameters", voice);
    return kXa2InvalidArgument;
  }
  const Xa2FilterParameters& p = *rex::GuestPtr<Xa2FilterParameters>(parameters);
  // Copied into host values once, so the values checked are the very ones the closure applies
  // later.
  const mix::FilterSetting setting{p.type, p.frequency, p.one_over_q};
  // The negated ranges also refuse NaN. A frequency of 0 or 1 is allowed, but 1/Q must be above 0.
  // By the formula, at a rate of 48000 the limit of 1 is a cut-off of 8000, as 2 sin(pi / 6) = 1.
  if (setting.type > kNotchFilter || !(setting.frequency >= 0.0f && setting.frequency <= kMaxFilterFrequency) ||
      !(setting.one_over_q > 0.0f && setting.one_over_q <= kMaxFilterOneOverQ)) {
    rex::log::Get("audio").error("filter type {} at {} with 1/Q {} is refused", setting.type, setting.frequency,
                                 setting.one_over_q);
    return kXa2InvalidArgument;
  }
  locked.engine->Apply(operation_set, voice, [send, setting] { send->filter.Set(setting, mix::kMixRate); });
  return kXa2Ok;
}

uint32_t Xa2VoiceSetEffectParameters(uint32_t voice, uint32_t index, uint32_t parameters, uint32_t size,
                                     uint32_t operation_set) {
  LockedVoice locked = LockVoice(voice, "set effect parameters");
  if (!locked) return kXa2InvalidCall;
  mix::Voice& v = *locked.voice;
  if (const uint32_t refused = v.chain.CheckIndex(index, "given parameters"); refused != kXa2Ok) return refused;
  if (parameters == 0 || size == 0) {
    rex::log::Get("audio").error("effect parameters of voice 0x{:08X} without their bytes are refused", voice);
    return kXa2InvalidArgument;
  }
  // An immediate change passes the guest's own bytes on and returns the effect's verdict.
  if (operation_set == kXa2CommitNow) return v.chain.SetParameters(index, parameters, size);
  const uint8_t* bytes = rex::GuestPtr<const uint8_t>(parameters);
  // A waiting change copies the bytes now, since the guest may reuse its buffer before the commit.
  locked.engine->Apply(operation_set, voice, [&v, index, copy = std::vector<uint8_t>(bytes, bytes + size)] {
    ApplyParametersLater(v, index, copy);
  });
  return kXa2Ok;
}

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2VoiceGetDetails);
REX_FUNC(Xa2VoiceSetEffectChain);
REX_FUNC(Xa2VoiceEnableEffect);
REX_FUNC(Xa2VoiceDisableEffect);
REX_FUNC(Xa2VoiceDestroy);
REX_FUNC(Xa2VoiceSetVolume);
REX_FUNC(Xa2VoiceSetOutputMatrix);
REX_FUNC(Xa2VoiceSetOutputFilterParameters);
REX_FUNC(Xa2VoiceSetEffectParameters);
