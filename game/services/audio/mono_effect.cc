/*
 * Implements an audio effect as a reference-counted guest object whose methods are reached through
 * a table. Creation runs the base constructor, installs the table and clears the format fields.
 * Locking checks the stream's format and records its channel count and sample size, which
 * processing then uses to step through the frames, so a lock has to come before any mixing. A
 * successful interface query adds a reference, and the release that drops the last one runs the
 * deleting destructor.
 */
#include "game/services/audio/mono_effect.h"

#include <algorithm>

#include "game/core/memory/deleting_destructor.h"
#include "game/core/memory/mem_heap.h"
#include "game/services/audio/mono_effect_registration.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

namespace audio = sdk::audio;

REX_GLOBAL(rex::OperationTable<audio::kEffectSlotCount>, gMonoEffectTable);

namespace {

constexpr uint32_t kFloatBits = 32;

MonoEffect& MonoEffectAt(uint32_t effect) { return *rex::GuestPtr<MonoEffect>(effect); }

// Fills the shared table anew at each creation and returns the word that MonoEffectCreate stores
// in the object.
uint32_t MonoEffectTable() {
  using rex::Operation;
  const rex::OperationSlots operations = {
      Operation<&MonoEffectQueryInterface>(audio::kEffectQueryInterface),
      Operation<&audio::Xa2EffectBaseAddReference>(audio::kEffectAddReference),
      Operation<&MonoEffectRelease>(audio::kEffectRelease),
      Operation<&MonoEffectFrameCount>(audio::kEffectFrameCount),
      Operation<&MonoEffectLockForProcess>(audio::kEffectLockForProcess),
      Operation<&audio::Xa2EffectBaseUnlockForProcess>(audio::kEffectUnlockForProcess),
      Operation<&MonoEffectProcess>(audio::kEffectProcess),
      Operation<&MonoEffectDeletingDestructor>(audio::kEffectDeletingDestructor),
  };
  return rex::FillOperationTable(gMonoEffectTable, operations);
}

bool IsAnswered(uint32_t interface_id) {
  // Ids are compared as 16 plain bytes, so no field of them is byte-swapped.
  const uint8_t* id = rex::GuestPtr<const uint8_t>(interface_id);
  return std::any_of(kMonoEffectInterfaceIds.begin(), kMonoEffectInterfaceIds.end(),
                     [id](const InterfaceId& known) { return std::equal(known.begin(), known.end(), id); });
}

}  // namespace

uint32_t MonoEffectCreate() {
  const uint32_t effect = MemAlloc(sizeof(MonoEffect));
  if (effect == 0) {
    rex::log::Get("audio").error("no memory for the mono effect");
    return 0;
  }
  audio::Xa2EffectBaseConstruct(effect, gMonoEffectRegistration.address());
  // Set after the base constructor, so that a table word written there cannot remain in the
  // object.
  MonoEffectAt(effect).base.table = MonoEffectTable();
  // With 0 channels MonoEffectProcess computes 0 samples, so an effect that was not locked yet
  // mixes nothing.
  MonoEffectAt(effect).channels = 0;
  MonoEffectAt(effect).bytes_per_sample = 0;
  return effect;
}

uint32_t MonoEffectQueryInterface(uint32_t effect, uint32_t interface_id, uint32_t result) {
  if (!IsAnswered(interface_id)) {
    // A refused query clears the caller's word and takes no reference.
    rex::Store<uint32_t>(result, 0);
    return audio::kXa2NoInterface;
  }
  // Both ids yield the object itself, and the caller owes one MonoEffectRelease for it.
  rex::Store<uint32_t>(result, effect);
  audio::Xa2EffectBaseAddReference(effect);
  return audio::kXa2Ok;
}

uint32_t MonoEffectRelease(uint32_t effect) {
  const uint32_t count = audio::Xa2EffectDropReference(effect);
  // The count is kept in a local because the object must not be read after this call.
  if (count == 0) rex::GuestVirtualCall<uint32_t>(effect, audio::kEffectDeletingDestructor, 1u);
  return count;
}

// One frame comes out for each frame that goes in.
uint32_t MonoEffectFrameCount(uint32_t /*effect*/, uint32_t frames) { return frames; }

uint32_t MonoEffectLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count,
                                  uint32_t output) {
  const auto& format = *rex::GuestPtr<audio::Xa2WaveFormat>(rex::GuestPtr<audio::Xa2LockParams>(input)->format);
  // Two channels are the minimum because MonoEffectProcess writes sample k + 1; with one channel
  // that would be the next frame's sample.
  if (format.format_tag != audio::kWaveFormatFloat || format.bits_per_sample != kFloatBits || format.channels < 2) {
    rex::log::Get("audio").error(
        "the mono effect needs 32-bit float frames of 2 channels or more, not format {} of {} "
        "bits and {} channels",
        format.format_tag.Get(), format.bits_per_sample.Get(), format.channels.Get());
    return audio::kXa2InvalidArgument;
  }
  // Reached only by an accepted format, so a refused one leaves the earlier values in place. 32
  // bits give 4 bytes per sample.
  MonoEffectAt(effect).channels = format.channels;
  MonoEffectAt(effect).bytes_per_sample = static_cast<uint16_t>(format.bits_per_sample / 8);
  return audio::Xa2EffectBaseLockForProcess(effect, input_count, input, output_count, output);
}

void MonoEffectProcess(uint32_t effect, uint32_t /*input_count*/, uint32_t input, uint32_t /*output_count*/,
                       uint32_t output, uint32_t enabled) {
  if (enabled == 0) return;
  const audio::Xa2ProcessParams& in = *rex::GuestPtr<audio::Xa2ProcessParams>(input);
  audio::Xa2ProcessParams& out = *rex::GuestPtr<audio::Xa2ProcessParams>(output);
  // A buffer without valid samples is neither copied nor mixed; just its frame count and flags are
  // passed on.
  if (in.flags == audio::kBufferValid) {
    // Frames of any channel count: the first two channels of each are mixed, the others kept.
    const uint32_t channels = MonoEffectAt(effect).channels;
    // For example, 256 frames of 6 channels are 1536 samples, or 6144 bytes at 4 bytes each.
    const uint32_t samples = in.valid_frames * channels;
    // memmove allows both buffers to be the same or to overlap. Copying everything first is what
    // carries channels 3 and up through.
    sdk::crt::memmove(out.buffer, in.buffer, samples * MonoEffectAt(effect).bytes_per_sample);
    rex::be<float>* sample = rex::GuestPtr<rex::be<float>>(out.buffer);
    for (uint32_t k = 0; k < samples; k += channels) {
      // The sum is taken before either sample is overwritten: 0.75 and 0.25 both become 0.5.
      const float mixed = (sample[k] + sample[k + 1]) * kMonoMix;
      sample[k] = mixed;
      sample[k + 1] = mixed;
    }
  }
  out.valid_frames = in.valid_frames;
  out.flags = in.flags;
}

uint32_t MonoEffectDeletingDestructor(uint32_t effect, uint32_t flags) {
  // The two fields added to the base own nothing, so the base's destructor is enough.
  return DeletingDestructor(effect, flags, audio::Xa2EffectBaseDestruct);
}

REX_FUNC(MonoEffectQueryInterface);
REX_FUNC(MonoEffectRelease);
REX_FUNC(MonoEffectFrameCount);
REX_FUNC(MonoEffectLockForProcess);
REX_FUNC(MonoEffectProcess);
REX_FUNC(MonoEffectDeletingDestructor);
