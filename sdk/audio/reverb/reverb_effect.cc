/*
 * Puts a host ReverbDsp behind a guest effect object. The guest object holds the parameter record,
 * a changed flag and the channel count, while the signal path lives in a host map keyed by the
 * object's address. Locking creates the path, processing looks it up and runs it over the guest
 * samples, and unlocking or destroying removes it. Setting parameters only stores the record and
 * raises the flag; the next enabled block with a path turns the record into settings.
 */
#include "sdk/audio/reverb/reverb_effect.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/reverb/i3dl2_conversion.h"
#include "sdk/audio/reverb/reverb_dsp.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::OperationTable<sdk::audio::kEffectSlotCount>, gXa2ReverbTable);
REX_GLOBAL(sdk::audio::Xa2EffectRegistration, gXa2ReverbRegistration);

namespace sdk::audio {
namespace {

using rex::Operation;

// Bit 0 of the deleting destructor's flags: Release passes it so that the guest memory goes too,
// while a call without it only tears the object down.
constexpr uint32_t kDeleteFreesObject = 1;
constexpr uint32_t kFloatBits = 32;

Xa2ReverbEffect& Reverb(uint32_t effect) { return *rex::GuestPtr<Xa2ReverbEffect>(effect); }

// The signal paths of the reverbs locked for process, by effect address.
class SignalPaths {
 public:
  void Create(uint32_t effect, uint32_t channels, uint32_t rate) {
    std::lock_guard lock(mutex_);
    // Assignment replaces a path already held for this address, so a repeated lock starts with
    // empty delay lines instead of the old tail.
    paths_[effect] = std::make_unique<reverb::ReverbDsp>(channels, rate);
  }
  void Destroy(uint32_t effect) {
    std::lock_guard lock(mutex_);
    paths_.erase(effect);
  }
  reverb::ReverbDsp* Find(uint32_t effect) {
    // The mutex covers the lookup only. The map keeps ownership, so the returned pointer is good
    // until the next Create or Destroy for the same effect; entries for other effects can come and
    // go, because each path sits in its own allocation.
    std::lock_guard lock(mutex_);
    const auto found = paths_.find(effect);
    return found != paths_.end() ? found->second.get() : nullptr;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<uint32_t, std::unique_ptr<reverb::ReverbDsp>> paths_;
};

SignalPaths& Paths() {
  // Never destroyed, as the output pump is not: its mixing thread processes the
  // reverbs until the pump stops it at exit, which comes after the static objects
  // made later than the pump (these paths among them) are torn down.
  static SignalPaths* const paths = new SignalPaths;
  return *paths;
}

uint32_t ReverbTable() {
  const rex::OperationSlots operations = {
      Operation<&Xa2ReverbQueryInterface>(kEffectQueryInterface),
      Operation<&Xa2EffectBaseAddReference>(kEffectAddReference),
      Operation<&Xa2ReverbRelease>(kEffectRelease),
      Operation<&Xa2ReverbFrameCount>(kEffectFrameCount),
      Operation<&Xa2ReverbLockForProcess>(kEffectLockForProcess),
      Operation<&Xa2ReverbUnlockForProcess>(kEffectUnlockForProcess),
      Operation<&Xa2ReverbProcess>(kEffectProcess),
      Operation<&Xa2ReverbDeletingDestructor>(kEffectDeletingDestructor),
      Operation<&Xa2ReverbSetParameters>(kEffectSetParameters),
  };
  return rex::FillOperationTable(gXa2ReverbTable, operations);
}

uint32_t Registration() {
  // The base's lock check reads these four counts from the registration record. With minimum and
  // maximum both 1, exactly one input and one output buffer pass; left at zero, that same lock
  // would be refused. Each creation rewrites the same values.
  Xa2EffectRegistration& r = *gXa2ReverbRegistration;
  r.major_version = 1;
  r.min_input_buffers = r.max_input_buffers = r.min_output_buffers = r.max_output_buffers = 1;
  return gXa2ReverbRegistration.address();
}

// The native record's defaults.
Xa2ReverbParameters DefaultParameters() {
  // Fields not set below stay zero, which means 0 dB for the room filter levels and both gains,
  // and a late field that is enabled.
  Xa2ReverbParameters p{};
  p.wet_dry_mix = 100.0f;
  p.reflections_delay = 5;
  p.reverb_delay = 5;
  p.rear_delay = 5;
  p.position_left = p.position_right = 6;
  p.position_matrix_left = p.position_matrix_right = 27;
  p.early_diffusion = p.late_diffusion = 8;
  p.low_eq_gain = 8;
  p.low_eq_cutoff = 4;
  p.high_eq_gain = 8;
  p.high_eq_cutoff = 4;
  p.room_filter_freq = 5000.0f;
  p.decay_time = 1.0f;
  p.density = 100.0f;
  p.room_size = 100.0f;
  return p;
}

}  // namespace

uint32_t Xa2CreateReverb(uint32_t out, uint32_t /*flags*/) {
  const uint32_t effect = sdk::crt::calloc(1, sizeof(Xa2ReverbEffect));
  // Stored before the checks, so a failed allocation leaves 0 in the caller's word.
  if (out != 0) rex::Store<uint32_t>(out, effect);
  if (effect == 0 || out == 0) {
    rex::log::Get("audio").error("no reverb effect: {}", out == 0 ? "no place for it" : "no memory");
    // Without an out word the allocation may still have succeeded, and no caller would learn its
    // address to release it.
    sdk::crt::free(effect);
    return out == 0 ? kXa2InvalidArgument : kXa2OutOfMemory;
  }
  // The base constructor clears the whole base part, table included, so the table has to be stored
  // after it.
  Xa2EffectBaseConstruct(effect, Registration());
  Reverb(effect).base.table = ReverbTable();
  Reverb(effect).parameters = DefaultParameters();
  Reverb(effect).changed = 1;
  return kXa2Ok;
}

uint32_t Xa2ReverbQueryInterface(uint32_t /*effect*/, uint32_t /*interface_id*/, uint32_t result) {
  if (result != 0) rex::Store<uint32_t>(result, 0);
  return kXa2NoInterface;
}

uint32_t Xa2ReverbRelease(uint32_t effect) {
  const uint32_t count = Xa2EffectDropReference(effect);
  // The count comes from an atomic decrement, so of several releasing callers just the one that
  // brings it to 0 destroys the object.
  if (count == 0) Xa2ReverbDeletingDestructor(effect, kDeleteFreesObject);
  return count;
}

uint32_t Xa2ReverbFrameCount(uint32_t /*effect*/, uint32_t frames) { return frames; }

uint32_t Xa2ReverbLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count,
                                 uint32_t output) {
  // Without input parameters there is no format to read; the base refuses this case and logs the
  // reason.
  if (input == 0) return Xa2EffectBaseLockForProcess(effect, input_count, input, output_count, output);
  const Xa2WaveFormat& format = *rex::GuestPtr<Xa2WaveFormat>(rex::GuestPtr<Xa2LockParams>(input)->format);
  if (format.format_tag != kWaveFormatFloat || format.bits_per_sample != kFloatBits || format.channels == 0 ||
      format.channels > 2) {
    rex::log::Get("audio").error(
        "the reverb takes 32-bit float frames of 1 or 2 channels, not format {} of {} channels",
        format.format_tag.Get(), format.channels.Get());
    return kXa2InvalidArgument;
  }
  // The base lock comes before any change here, so a refused lock neither creates a path nor
  // alters the stored channel count.
  const uint32_t result = Xa2EffectBaseLockForProcess(effect, input_count, input, output_count, output);
  if (result != kXa2Ok) return result;
  Reverb(effect).channels = format.channels;
  // The new path has not seen the parameter record yet, so it must be configured even if the
  // parameters are unchanged since the last lock.
  Reverb(effect).changed = 1;
  Paths().Create(effect, format.channels, format.samples_per_second);
  return kXa2Ok;
}

void Xa2ReverbUnlockForProcess(uint32_t effect) {
  Paths().Destroy(effect);
  Xa2EffectBaseUnlockForProcess(effect);
}

void Xa2ReverbProcess(uint32_t effect, uint32_t /*input_count*/, uint32_t input, uint32_t /*output_count*/,
                      uint32_t output, uint32_t enabled) {
  // Taken as a copy, so writing the output record cannot change these values if both addresses
  // name the same record.
  const Xa2ProcessParams in = *rex::GuestPtr<Xa2ProcessParams>(input);
  Xa2ProcessParams& out = *rex::GuestPtr<Xa2ProcessParams>(output);
  reverb::ReverbDsp* path = Paths().Find(effect);
  // A disabled or unlocked reverb hands the input record on and leaves the samples untouched. A
  // pending parameter change stays pending.
  if (enabled == 0 || path == nullptr) {
    out = in;
    return;
  }
  if (Reverb(effect).changed != 0) {
    reverb::ReverbSettings settings;
    // The result needs no check: the record is either the defaults or one that
    // Xa2ReverbSetParameters has accepted.
    ReadReverbSettings(Reverb(effect).parameters, settings);
    path->Configure(settings);
    Reverb(effect).changed = 0;
  }
  // Capped at the frame limit given at lock. The sample count then covers all channels: 256 frames
  // of 2 channels are 512 floats.
  const uint32_t frames = std::min<uint32_t>(in.valid_frames, rex::GuestPtr<Xa2EffectBase>(effect)->max_frames);
  const size_t count = size_t{frames} * Reverb(effect).channels;
  auto* samples = rex::GuestPtr<rex::be<float>>(in.buffer);
  thread_local std::vector<float> block;
  block.resize(count);
  // Converts each guest float to host byte order, since the signal path works on plain floats; the
  // loop after Process converts back into the same guest buffer.
  for (size_t i = 0; i < count; ++i) block[i] = samples[i];
  const bool audible = path->Process(block.data(), frames, in.flags == kBufferValid);
  for (size_t i = 0; i < count; ++i) samples[i] = block[i];
  out.buffer = in.buffer;
  out.valid_frames = frames;
  // The flag follows the output, not the input, so a silent input block is still marked valid
  // while the tail sounds.
  out.flags = audible ? kBufferValid : 0;
}

uint32_t Xa2ReverbDeletingDestructor(uint32_t effect, uint32_t flags) {
  // The path is keyed by address, so it must go before the memory does; otherwise a later effect
  // allocated at the same address could find it.
  Paths().Destroy(effect);
  Xa2EffectBaseDestruct(effect);
  if ((flags & kDeleteFreesObject) != 0) sdk::crt::free(effect);
  return effect;
}

uint32_t Xa2ReverbSetParameters(uint32_t effect, uint32_t parameters, uint32_t size) {
  // Filled only to test the ranges and then dropped. The record itself is stored, and Process
  // converts it again when it configures the path.
  reverb::ReverbSettings settings;
  if (size != sizeof(Xa2ReverbParameters) || parameters == 0 ||
      !ReadReverbSettings(*rex::GuestPtr<Xa2ReverbParameters>(parameters), settings)) {
    rex::log::Get("audio").error(
        "reverb 0x{:08X}: parameters of {} bytes at 0x{:08X} are refused (56 bytes, each field "
        "within its range)",
        effect, size, parameters);
    return kXa2InvalidArgument;
  }
  Reverb(effect).parameters = *rex::GuestPtr<Xa2ReverbParameters>(parameters);
  Reverb(effect).changed = 1;
  return kXa2Ok;
}

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2CreateReverb);
REX_FUNC(Xa2ReverbQueryInterface);
REX_FUNC(Xa2ReverbRelease);
REX_FUNC(Xa2ReverbFrameCount);
REX_FUNC(Xa2ReverbLockForProcess);
REX_FUNC(Xa2ReverbUnlockForProcess);
REX_FUNC(Xa2ReverbProcess);
REX_FUNC(Xa2ReverbDeletingDestructor);
REX_FUNC(Xa2ReverbSetParameters);
