/*
 * Turns a send's filter setting into coefficients and runs them over interleaved samples in place.
 * Set does the trigonometry once, and Process picks the loop for the type once per block, so the
 * sample loop holds neither. The two state values of a channel outlive both calls, so successive
 * blocks filter as one stream, even across a change of setting.
 */
#include "sdk/audio/mix/send_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio::mix {

// The filter is the trapezoidal state-variable form, stable at every cut-off.
void SendFilter::Set(const FilterSetting& setting, uint32_t rate) {
  setting_ = setting;
  open_ = setting.type == kLowPassFilter && setting.frequency >= kMaxFilterFrequency;
  const double f = std::clamp(static_cast<double>(setting.frequency), 0.0, 1.0);
  // The rate cancels out of g_, which is tan(asin(f / 2)): f = 1 gives 0.577 and a cut-off of a
  // sixth of the rate, 8000 Hz at 48 kHz.
  const double cutoff = rate * std::asin(f / 2.0) / std::numbers::pi;
  g_ = static_cast<float>(std::tan(std::numbers::pi * cutoff / rate));
  k_ = std::clamp(setting.one_over_q, 1e-3f, kMaxFilterOneOverQ);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

template <uint32_t kType>
void SendFilter::Run(float* samples, uint32_t frames, uint32_t channels) {
  for (uint32_t c = 0; c < channels; ++c) {
    State s = state_[c];
    for (uint32_t i = 0; i < frames; ++i) {
      float& x = samples[i * channels + c];
      const float v3 = x - s.low;
      const float v1 = a1_ * s.band + a2_ * v3;
      const float v2 = s.low + a2_ * s.band + a3_ * v3;
      s.band = 2.0f * v1 - s.band;
      s.low = 2.0f * v2 - s.low;
      if constexpr (kType == kLowPassFilter) {
        x = v2;
      } else if constexpr (kType == kBandPassFilter) {
        x = v1;
      } else if constexpr (kType == kHighPassFilter) {
        // What the damped band and the low leave of the input.
        x = x - k_ * v1 - v2;
      } else {
        x = x - k_ * v1;  // notch: low plus high
      }
    }
    state_[c] = s;
  }
}

void SendFilter::Process(float* samples, uint32_t frames, uint32_t channels) {
  switch (setting_.type) {
    case kLowPassFilter:
      // An open low-pass leaves the state untouched too.
      if (!open_) Run<kLowPassFilter>(samples, frames, channels);
      break;
    case kBandPassFilter:
      Run<kBandPassFilter>(samples, frames, channels);
      break;
    case kHighPassFilter:
      Run<kHighPassFilter>(samples, frames, channels);
      break;
    default:
      Run<kNotchFilter>(samples, frames, channels);
      break;
  }
}

}  // namespace sdk::audio::mix
