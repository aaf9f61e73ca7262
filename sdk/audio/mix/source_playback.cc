/*
 * Resamples the queue's frames to the output rate, one block per Render call. Positions count from
 * a base frame, and between blocks the object keeps that frame, the fraction past it and, if
 * already read, the frame after it. The queue can only be read forwards, so these carry the
 * position across the block's edge without losing or repeating a frame.
 */
#include "sdk/audio/mix/source_playback.h"

#include <algorithm>
#include <cmath>

#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio::mix {

// The lower limit is applied last, so it wins if the voice's maximum lies below it.
void SourcePlayback::SetRatio(float ratio) { ratio_ = std::max(std::min(ratio, max_ratio_), kMinFrequencyRatio); }

namespace {

constexpr double kFractionOne = 4294967296.0;  // positions are 32.32 fixed point

// Linear interpolation of `frames` (the base frame first) at `position` + i x `step`, channel count fixed.
template <uint32_t kChannels>
void Interpolate(const float* frames, uint64_t position, uint64_t step, float* block) {
  for (uint32_t i = 0; i < kBlockFrames; ++i, position += step) {
    // The low 32 bits are the fraction, the high 32 the frame. The frame after is read even at
    // fraction 0, so `frames` must reach one past the last position.
    const float f = static_cast<float>(static_cast<uint32_t>(position)) * (1.0f / 4294967296.0f);
    const float* a = frames + (position >> 32) * kChannels;
    for (uint32_t c = 0; c < kChannels; ++c) block[i * kChannels + c] = a[c] + (a[kChannels + c] - a[c]) * f;
  }
}

void InterpolateAny(const float* frames, uint64_t position, uint64_t step, float* block, uint32_t channels) {
  for (uint32_t i = 0; i < kBlockFrames; ++i, position += step) {
    const float f = static_cast<float>(static_cast<uint32_t>(position)) * (1.0f / 4294967296.0f);
    const float* a = frames + (position >> 32) * channels;
    for (uint32_t c = 0; c < channels; ++c) block[i * channels + c] = a[c] + (a[channels + c] - a[c]) * f;
  }
}

}  // namespace

void SourcePlayback::Render(std::span<float> block, uint32_t output_rate) {
  const uint32_t c = channels_;
  // No earlier block has left a base frame yet.
  if (!primed_) {
    queue_.Read(base_.data(), 1);
    primed_ = true;
  }
  // 44100 Hz into 48000 Hz at ratio 1 gives 0.91875 x 2^32, rounded to 3946001203.
  const uint64_t step = static_cast<uint64_t>(static_cast<double>(rate_) / output_rate * ratio_ * kFractionOne + 0.5);
  const uint64_t start = fraction_;
  const uint32_t ahead = static_cast<uint32_t>((start + (kBlockFrames - 1) * step) >> 32) + 1;  // frames past the base
  frames_.resize(size_t{ahead + 1} * c);
  std::copy_n(base_.data(), c, frames_.data());
  if (has_next_) std::copy_n(next_.data(), c, frames_.data() + c);
  const uint32_t carried = has_next_ ? 1 : 0;
  // `ahead` is at least 1, so taking off the carried frame cannot wrap.
  queue_.Read(frames_.data() + size_t{1 + carried} * c, ahead - carried);
  if (step == (uint64_t{1} << 32) && start == 0) {
    std::copy_n(frames_.data(), size_t{kBlockFrames} * c, block.data());
  } else if (c == 1) {
    Interpolate<1>(frames_.data(), start, step, block.data());
  } else if (c == 2) {
    Interpolate<2>(frames_.data(), start, step, block.data());
  } else {
    InterpolateAny(frames_.data(), start, step, block.data(), c);
  }
  const uint64_t end = start + kBlockFrames * step;
  const uint32_t advance = static_cast<uint32_t>(end >> 32);
  fraction_ = static_cast<uint32_t>(end);
  // The block's last position lies before frame `ahead`, so advance is at
  // least ahead - 1; when it is that, frame `ahead`, read already, follows the next base.
  has_next_ = advance + 1 == ahead;
  if (has_next_) std::copy_n(frames_.data() + size_t{ahead} * c, c, next_.data());
  if (advance <= ahead) {
    std::copy_n(frames_.data() + size_t{advance} * c, c, base_.data());
  } else {
    // The next base lies beyond the frames read. At a step of 3 from position 0, a block of N
    // frames ends at 3N but has read up to 3N - 2: two more are read and the second becomes the
    // base.
    frames_.resize(size_t{advance - ahead} * c);
    queue_.Read(frames_.data(), advance - ahead);
    std::copy_n(frames_.data() + size_t{advance - ahead - 1} * c, c, base_.data());
  }
}

}  // namespace sdk::audio::mix
