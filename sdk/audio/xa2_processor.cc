/*
 * Runs one thread that paces itself, fills a guest block with silence, passes it through the
 * effect chain and submits the result as host floats. The control methods and the thread share the
 * voice, block and chain under mutex_; the thread lets go of it just while waiting, so a voice or
 * chain changes between blocks. Effects are called with that mutex held and must not call back
 * into these methods on the same processor. AttachVoice comes before SetChain, because effects are
 * checked and locked against the voice's channels and rate.
 */
#include "sdk/audio/xa2_processor.h"

#include <algorithm>
#include <chrono>

#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_output.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

namespace sdk::audio {
namespace {

using Clock = std::chrono::steady_clock;
using rex::audio::AudioSystem;

constexpr uint32_t kProcessingStackBytes = 256 * 1024;
constexpr uint32_t kBytesPerSample = 4;

// At 48000 Hz this is 480 * 1'000'000'000 / 48000 = 10'000'000 ns. The product needs 64 bits, and
// rate must not be 0.
Clock::duration BlockDuration(uint32_t rate) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(uint64_t{kBlockFrames} * 1'000'000'000 / rate));
}

}  // namespace

// thread_ is the last member, so the mutex, the condition variable and the state exist before Run
// starts using them.
Xa2Processor::Xa2Processor() : thread_([this] { Run(); }) {}

Xa2Processor::~Xa2Processor() { Stop(); }

void Xa2Processor::Stop() {
  {
    // Set under the mutex, so the change cannot fall between Run's test of stopping_ and its wait,
    // where the wake-up would be lost.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The destructor calls Stop again after an explicit Stop; the thread is then no longer joinable
  // and is not joined twice.
  if (thread_.joinable()) thread_.join();
}

bool Xa2Processor::AttachVoice(uint32_t voice, uint32_t channels, uint32_t rate) {
  const uint32_t block = sdk::crt::calloc(kBlockFrames * channels, kBytesPerSample);
  if (block == 0) {
    rex::log::Get("audio").error("no memory for the mastering voice's block of {} channels", channels);
    return false;
  }
  {
    // Run takes a nonzero voice_ as the sign that the other three are ready, so all four change in
    // one locked step.
    std::lock_guard lock(mutex_);
    voice_ = voice;
    channels_ = channels;
    rate_ = rate;
    block_ = block;
  }
  wake_.notify_all();
  return true;
}

void Xa2Processor::DetachVoice() {
  std::lock_guard lock(mutex_);
  // The lock keeps ProcessBlock out, so neither the effects nor the block are in use while they
  // are let go.
  Retire(chain_);
  chain_.clear();
  sdk::crt::free(block_);
  voice_ = channels_ = rate_ = block_ = 0;
}

uint32_t Xa2Processor::SetChain(uint32_t chain) {
  std::lock_guard lock(mutex_);
  std::vector<ChainEffect> installed;
  if (chain != 0) {
    const Xa2EffectChain& record = *rex::GuestPtr<Xa2EffectChain>(chain);
    const uint32_t count = record.count;
    const uint32_t descriptors = record.descriptors;
    if (const uint32_t refused = CheckDescriptors(count, descriptors); refused != kXa2Ok) return refused;
    for (uint32_t i = 0; i < count; ++i) {
      const Xa2EffectDescriptor& descriptor = rex::GuestPtr<Xa2EffectDescriptor>(descriptors)[i];
      const uint32_t effect = descriptor.effect;
      // Prepare drops its own reference when it fails, so just the effects before this one are
      // undone: if the third is refused, the first two are retired.
      if (const uint32_t refused = Prepare(effect); refused != kXa2Ok) {
        Retire(installed);
        return refused;
      }
      installed.push_back({effect, descriptor.initialState != 0});
    }
  }
  Retire(chain_);
  chain_ = std::move(installed);
  return kXa2Ok;
}

uint32_t Xa2Processor::SetEnabled(uint32_t index, bool enabled) {
  std::lock_guard lock(mutex_);
  if (index >= chain_.size()) {
    rex::log::Get("audio").error("effect {} of a chain of {} cannot be {}", index, chain_.size(),
                                 enabled ? "enabled" : "disabled");
    return kXa2InvalidArgument;
  }
  chain_[index].enabled = enabled;
  return kXa2Ok;
}

uint32_t Xa2Processor::CheckDescriptors(uint32_t count, uint32_t descriptors) const {
  // A count of 0 passes even with null descriptors and installs an empty chain.
  if (count > kMaxChainEffects || (count != 0 && descriptors == 0)) {
    rex::log::Get("audio").error("an effect chain of {} effects at 0x{:08X} is refused", count, descriptors);
    return kXa2InvalidArgument;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Xa2EffectDescriptor& descriptor = rex::GuestPtr<Xa2EffectDescriptor>(descriptors)[i];
    // Effects on a mastering voice keep its channel count: the output is laid out for it.
    if (descriptor.effect == 0 || descriptor.outputChannels != channels_) {
      rex::log::Get("audio").error("effect {} of the chain (0x{:08X}, {} output channels) does not fit a voice of {} channels",
                                   i, descriptor.effect.Get(), descriptor.outputChannels.Get(), channels_);
      return kXa2InvalidArgument;
    }
  }
  return kXa2Ok;
}

// Takes a reference to the effect and locks it for the voice's format.
uint32_t Xa2Processor::Prepare(uint32_t effect) {
  // The reference is taken before the other calls, and both refusals below give it back.
  rex::GuestVirtualCall<uint32_t>(effect, kEffectAddReference);
  const uint32_t output_frames = rex::GuestVirtualCall<uint32_t>(effect, kEffectFrameCount, kBlockFrames);
  if (output_frames != kBlockFrames) {
    rex::log::Get("audio").error("effect 0x{:08X} turns {} frames into {}; a mastering voice's effects keep the rate",
                                 effect, kBlockFrames, output_frames);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);
    return kXa2InvalidArgument;
  }
  rex::GuestLocal<Xa2WaveFormat> format;
  format->formatTag = kWaveFormatFloat;
  format->channels = static_cast<uint16_t>(channels_);
  format->samplesPerSecond = rate_;
  // For 2 channels at 48000 Hz: 32 bits a sample, 8 bytes a frame and 384000 bytes a second.
  format->bitsPerSample = kBytesPerSample * 8;
  format->blockAlign = static_cast<uint16_t>(channels_ * kBytesPerSample);
  format->bytesPerSecond = rate_ * channels_ * kBytesPerSample;
  rex::GuestLocal<Xa2LockParams> input, output;
  input->format = output->format = format.address();
  input->maxFrames = output->maxFrames = kBlockFrames;
  const uint32_t result =
      rex::GuestVirtualCall<uint32_t>(effect, kEffectLockForProcess, 1u, input.address(), 1u, output.address());
  if (result != kXa2Ok) {
    rex::log::Get("audio").error("effect 0x{:08X} refused to lock for {} channels ({:08X})", effect, channels_, result);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);
  }
  return result;
}

void Xa2Processor::Retire(std::span<const ChainEffect> effects) {
  for (const ChainEffect& entry : effects) {
    // Unlocking comes first, since the release may destroy the effect.
    rex::GuestVirtualCall(entry.effect, kEffectUnlockForProcess);
    rex::GuestVirtualCall<uint32_t>(entry.effect, kEffectRelease);
  }
}

void Xa2Processor::Run() {
  rex::GuestThreadScope guest_thread(0, kProcessingStackBytes);
  std::vector<float> frames;
  Clock::time_point next_block = Clock::now();
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (voice_ == 0) {
      // AttachVoice or Stop ends this wait; a spurious wake-up just goes round the loop again.
      // Time without a voice does not count as missed blocks, so next_block restarts from now.
      wake_.wait(lock);
      next_block = Clock::now();
      continue;
    }
    AudioSystem* output = Xa2CurrentOutput();
    const Clock::time_point now = Clock::now();
    // With 2047 frames queued a block still goes through, which can bring the queue to 2527. At 48
    // kHz a full queue is looked at again after 5 ms.
    if (output != nullptr && output->QueuedFrames() >= kQueuedFramesTarget) {
      wake_.wait_for(lock, BlockDuration(rate_) / 2);
      continue;
    }
    // With 10 ms blocks, one due at 100 ms and taken on time makes the next due at 110. One due at
    // 100 but taken at 150 makes the next due at 150, so a single block follows at once and the
    // one after it at 160.
    if (output == nullptr && now < next_block) {
      wake_.wait_until(lock, next_block);
      continue;
    }
    // A block missed while the host stalled is not made up in a burst.
    next_block = std::max(next_block, now - BlockDuration(rate_)) + BlockDuration(rate_);
    ProcessBlock(frames);
    if (output != nullptr) output->SubmitFrames(frames);
  }
}

void Xa2Processor::ProcessBlock(std::vector<float>& output_frames) {
  // Effects work in place, so the last block's result must be wiped before the block becomes input
  // again.
  std::fill_n(rex::GuestPtr<uint8_t>(block_), kBlockFrames * channels_ * kBytesPerSample, 0);
  rex::GuestLocal<Xa2ProcessParams> input, output;
  input->buffer = block_;
  input->flags = kBufferValid;
  input->validFrames = kBlockFrames;
  for (const ChainEffect& entry : chain_) {
    *output = *input;  // in place: an effect that does nothing passes the block on
    // Disabled effects are called too, with 0 as the last argument. Handing the output record on
    // as the next input lets an effect that silences or shortens the block tell the one after it.
    rex::GuestVirtualCall(entry.effect, kEffectProcess, 1u, input.address(), 1u, output.address(),
                          static_cast<uint32_t>(entry.enabled));
    *input = *output;
  }
  const bool audible = input->flags == kBufferValid;
  // An effect may report fewer frames; the rest of the output then stays at zero. The bound keeps
  // a larger count from reading beyond the block.
  const uint32_t frames = std::min<uint32_t>(input->validFrames, kBlockFrames);
  const auto* samples = rex::GuestPtr<const rex::be<float>>(block_);
  output_frames.assign(size_t{kBlockFrames} * AudioSystem::kChannels, 0.0f);
  if (!audible) return;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    for (uint32_t channel = 0; channel < AudioSystem::kChannels; ++channel) {
      const uint32_t source = channel < channels_ ? channel : 0;  // a mono voice feeds every channel
      output_frames[frame * AudioSystem::kChannels + channel] = samples[frame * channels_ + source];
    }
  }
}

}  // namespace sdk::audio
