#include "sdk/audio/mix/source_playback.h"

#include <algorithm>
#include <cmath>

#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio::mix {

void SourcePlayback::SetRatio(float ratio) {
  ratio_ = std::max(std::min(ratio, max_ratio_), kMinFrequencyRatio);
}

void SourcePlayback::Render(std::span<float> block, uint32_t output_rate) {
  const uint32_t c = channels_;
  if (!primed_) {
    queue_.Read(base_.data(), 1);
    primed_ = true;
  }
  const double step = static_cast<double>(rate_) / output_rate * ratio_;
  const double last = fraction_ + (kBlockFrames - 1) * step;
  const uint32_t ahead = static_cast<uint32_t>(last) + 1;  // frames read past the base frame
  frames_.resize(size_t{ahead + 1} * c);
  std::copy_n(base_.data(), c, frames_.data());
  queue_.Read(frames_.data() + c, ahead);
  if (step == 1.0 && fraction_ == 0.0) {
    std::copy_n(frames_.data(), size_t{kBlockFrames} * c, block.data());
  } else {
    for (uint32_t i = 0; i < kBlockFrames; ++i) {
      const double position = fraction_ + i * step;
      const uint32_t k = static_cast<uint32_t>(position);
      const float f = static_cast<float>(position - k);
      const float* a = frames_.data() + size_t{k} * c;
      const float* b = a + c;
      for (uint32_t ch = 0; ch < c; ++ch) block[size_t{i} * c + ch] = a[ch] + (b[ch] - a[ch]) * f;
    }
  }
  const double end = fraction_ + kBlockFrames * step;
  const uint32_t advance = static_cast<uint32_t>(end);
  fraction_ = end - advance;
  if (advance <= ahead) {
    std::copy_n(frames_.data() + size_t{advance} * c, c, base_.data());
  } else {
    frames_.resize(size_t{advance - ahead} * c);
    queue_.Read(frames_.data(), advance - ahead);
    std::copy_n(frames_.data() + size_t{advance - ahead - 1} * c, c, base_.data());
  }
}

}  // namespace sdk::audio::mix
