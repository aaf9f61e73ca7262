/*
 * Runs a voice's effects, which are guest objects called through their method tables. Set checks a
 * whole chain record, then prepares its effects one by one, and replaces the installed chain only
 * when all of them accept. Run copies a host block into big-endian guest memory, lets each effect
 * work on it in turn and copies the result back. SetFormat has to succeed first, since both depend
 * on the channel count and Run on the guest block.
 */
#include "sdk/audio/mix/effect_chain.h"

#include <algorithm>

#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

namespace sdk::audio::mix {
namespace {

constexpr uint32_t kBytesPerSample = 4;

}  // namespace

// The effects are unlocked and released before the guest block they work in is freed. With effects
// installed this calls guest code.
EffectChain::~EffectChain() {
  Clear();
  sdk::crt::free(block_);
}

bool EffectChain::SetFormat(uint32_t channels, uint32_t rate) {
  // A stereo voice needs 480 x 2 samples of 4 bytes, 3840 bytes in all. The format is stored only
  // once the block exists.
  block_ = sdk::crt::calloc(kBlockFrames * channels, kBytesPerSample);
  if (block_ == 0) {
    rex::log::Get("audio").error("no memory for a voice's effect block of {} channels", channels);
    return false;
  }
  channels_ = channels;
  rate_ = rate;
  return true;
}

uint32_t EffectChain::Set(uint32_t chain) {
  std::vector<Effect> installed;
  if (chain != 0) {
    const Xa2EffectChain& record = *rex::GuestPtr<Xa2EffectChain>(chain);
    const uint32_t count = record.count;
    const uint32_t descriptors = record.descriptors;
    if (const uint32_t refused = CheckDescriptors(count, descriptors); refused != kXa2Ok) return refused;
    for (uint32_t i = 0; i < count; ++i) {
      const Xa2EffectDescriptor& descriptor = rex::GuestPtr<Xa2EffectDescriptor>(descriptors)[i];
      const uint32_t effect = descriptor.effect;
      if (const uint32_t refused = Prepare(effect); refused != kXa2Ok) {
        // Undoes the effects prepared so far; the one that refused has already lost its reference
        // in Prepare.
        Retire(installed);
        return refused;
      }
      installed.push_back({effect, descriptor.initial_state != 0});
    }
  }
  // The old chain goes only now, when nothing can refuse the new one any more.
  Retire(effects_);
  effects_ = std::move(installed);
  return kXa2Ok;
}

// SetEnabled and SetParameters index the chain unchecked, so callers need this check first. `what`
// completes the logged sentence.
uint32_t EffectChain::CheckIndex(uint32_t index, const char* what) const {
  if (index < effects_.size()) return kXa2Ok;
  rex::log::Get("audio").error("effect {} of a chain of {} cannot be {}", index, effects_.size(), what);
  return kXa2InvalidArgument;
}

uint32_t EffectChain::SetParameters(uint32_t index, uint32_t parameters, uint32_t size) {
  const uint32_t effect = effects_[index].effect;
  // A guest object begins with the address of its method table, whose slots are 4 bytes each; a
  // zero slot cannot be called.
  const uint32_t table = rex::Load<uint32_t>(effect);
  if (rex::Load<uint32_t>(table + 4 * kEffectSetParameters) == 0) {
    rex::log::Get("audio").error("effect 0x{:08X} has no parameters to set", effect);
    return kXa2InvalidCall;
  }
  return rex::GuestVirtualCall<uint32_t>(effect, kEffectSetParameters, parameters, size);
}

void EffectChain::Clear() {
  Retire(effects_);
  effects_.clear();
}

// Looks at each descriptor before any effect is called, so a bad last entry leaves nothing to
// undo. A count of 0 passes even without descriptors and gives an empty chain.
uint32_t EffectChain::CheckDescriptors(uint32_t count, uint32_t descriptors) const {
  if (count > kMaxChainEffects || (count != 0 && descriptors == 0)) {
    rex::log::Get("audio").error("an effect chain of {} effects at 0x{:08X} is refused", count, descriptors);
    return kXa2InvalidArgument;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Xa2EffectDescriptor& descriptor = rex::GuestPtr<Xa2EffectDescriptor>(descriptors)[i];
    // Effects keep the voice's channel count: the voice's sends are laid out for it.
    if (descriptor.effect == 0 || descriptor.output_channels != channels_) {
      rex::log::Get("audio").error(
          "effect {} of the chain (0x{:08X}, {} output channels) does not fit a voice of {} channels", i,
          descriptor.effect.Get(), descriptor.output_channels.Get(), channels_);
      return kXa2InvalidArgument;
    }
  }
  return kXa2Ok;
}

// Takes a reference to the effect and locks it for the voice's format.
uint32_t EffectChain::Prepare(uint32_t effect) {
  // The reference is taken first and dropped on each failure below, so the caller owns one only
  // when the result is kXa2Ok.
  rex::GuestVirtualCall<uint32_t>(effect, kEffectAddReference);
  // The effect says how many frames it makes of 480; any other number would not fit the shared
  // block that is processed in place.
  const uint32_t output_frames = rex::GuestVirtualCall<uint32_t>(effect, kEffectFrameCount, kBlockFrames);
  if (output_frames != kBlockFrames) {
    rex::log::Get("audio").error("effect 0x{:08X} turns {} frames into {}; a voice's effects keep the rate", effect,
                                 kBlockFrames, output_frames);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);
    return kXa2InvalidArgument;
  }
  rex::GuestLocal<Xa2WaveFormat> format;
  format->format_tag = kWaveFormatFloat;
  format->channels = static_cast<uint16_t>(channels_);
  format->samples_per_second = rate_;
  format->bits_per_sample = kBytesPerSample * 8;
  // For stereo at 48000 Hz this gives 8 bytes per frame and 384000 bytes per second.
  format->block_align = static_cast<uint16_t>(channels_ * kBytesPerSample);
  format->bytes_per_second = rate_ * channels_ * kBytesPerSample;
  rex::GuestLocal<Xa2LockParams> input, output;
  input->format = output->format = format.address();
  input->max_frames = output->max_frames = kBlockFrames;
  const uint32_t result =
      rex::GuestVirtualCall<uint32_t>(effect, kEffectLockForProcess, 1u, input.address(), 1u, output.address());
  if (result != kXa2Ok) {
    rex::log::Get("audio").error("effect 0x{:08X} refused to lock for {} channels ({:08X})", effect, channels_, result);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);
  }
  return result;
}

// Unlocking comes first because the release may destroy the effect. The list itself is not
// changed; the caller clears or replaces it.
void EffectChain::Retire(std::span<const Effect> effects) {
  for (const Effect& entry : effects) {
    rex::GuestVirtualCall(entry.effect, kEffectUnlockForProcess);
    rex::GuestVirtualCall<uint32_t>(entry.effect, kEffectRelease);
  }
}

bool EffectChain::Run(std::span<float> block, bool audible) {
  if (effects_.empty()) return audible;
  auto* samples = rex::GuestPtr<rex::be<float>>(block_);
  const size_t count = size_t{kBlockFrames} * channels_;
  // Without sound the effects are fed zeros, which lets echoes and the like play out. The
  // assignment also swaps the bytes to guest order.
  for (size_t i = 0; i < count; ++i) samples[i] = audible ? block[i] : 0.0f;
  rex::GuestLocal<Xa2ProcessParams> input, output;
  input->buffer = block_;
  input->flags = audible ? kBufferValid : 0;
  input->valid_frames = kBlockFrames;
  for (const Effect& entry : effects_) {
    *output = *input;  // in place: an effect that does nothing passes the block on
    // The enabled state is handed over, not tested here, so a disabled effect is called too. What
    // it leaves in `output` becomes the next effect's input.
    rex::GuestVirtualCall(entry.effect, kEffectProcess, 1u, input.address(), 1u, output.address(),
                          static_cast<uint32_t>(entry.enabled));
    *input = *output;
  }
  // `input` now holds the last effect's output; without sound there, the caller's block stays as
  // it was.
  if (input->flags != kBufferValid) return false;
  // The effect's own frame count is capped at the block. With 120 valid stereo frames, 240 samples
  // are copied and the other 720 set to zero.
  const size_t valid = size_t{std::min<uint32_t>(input->valid_frames, kBlockFrames)} * channels_;
  for (size_t i = 0; i < count; ++i) block[i] = i < valid ? samples[i].Get() : 0.0f;
  return true;
}

}  // namespace sdk::audio::mix
