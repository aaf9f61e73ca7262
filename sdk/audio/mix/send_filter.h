// The output filter of a send: a state-variable filter (low-pass, band-pass,
// high-pass or notch) over the frames a voice sends, one state per channel.
// The frequency parameter f = 2 sin(pi fc / rate) gives the cut-off fc; a
// low-pass filter at f >= 1 is open and passes the frames unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/audio/mix/channel_fold.h"

namespace sdk::audio::mix {

struct FilterSetting {
  uint32_t type = 0;  // Xa2FilterType
  float frequency = 1.0f;
  float one_over_q = 1.0f;
  bool operator==(const FilterSetting&) const = default;
};

class SendFilter {
 public:
  // Takes a new setting; the state carries on.
  void Set(const FilterSetting& setting, uint32_t rate);
  const FilterSetting& setting() const { return setting_; }
  bool Open() const { return open_; }
  // Filters `frames` interleaved frames of `channels` channels in place.
  void Process(float* samples, uint32_t frames, uint32_t channels);
  // Same setting and same state: both turn the same frames into the same result.
  bool operator==(const SendFilter&) const = default;

 private:
  struct State {
    float band = 0.0f;
    float low = 0.0f;
    bool operator==(const State&) const = default;
  };

  template <uint32_t kType>
  void Run(float* samples, uint32_t frames, uint32_t channels);

  FilterSetting setting_;
  bool open_ = true;
  float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  std::array<State, kMaxChannels> state_{};
};

}  // namespace sdk::audio::mix
