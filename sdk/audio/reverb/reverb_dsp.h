// The reverb's signal path, on host floats: the room filter, early
// reflections tapped from a pre-delay line through a diffuser, and a late
// field of eight feedback delay lines mixed by a Hadamard matrix, whose decay
// is set per band (low, middle, high) from the decay time and the EQ gains;
// then the wet and dry mix. One or two channels; the rate is the voice's.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sdk::audio::reverb {

// The native parameters as the signal path uses them (see Xa2ReverbParameters).
struct ReverbSettings {
  float wet_dry_mix = 100.0f;
  uint32_t reflections_delay_ms = 5;
  uint32_t reverb_delay_ms = 5;
  uint32_t early_diffusion = 8;
  uint32_t late_diffusion = 8;
  uint32_t low_eq_gain = 8;
  uint32_t low_eq_cutoff = 4;
  uint32_t high_eq_gain = 8;
  uint32_t high_eq_cutoff = 4;
  float room_filter_freq = 5000.0f;
  float room_filter_main_db = 0.0f;
  float room_filter_hf_db = 0.0f;
  float reflections_gain_db = 0.0f;
  float reverb_gain_db = 0.0f;
  float decay_time = 1.0f;
  float density = 100.0f;
  float room_size = 100.0f;
  bool disable_late_field = false;
};

class ReverbDsp {
 public:
  ReverbDsp(uint32_t channels, uint32_t rate);
  void Configure(const ReverbSettings& settings);
  // Runs `frames` interleaved frames in place (silent input when not
  // `audible`); returns whether the output holds sound.
  bool Process(float* samples, uint32_t frames, bool audible);

 private:
  static constexpr uint32_t kLines = 8;

  struct OnePole {
    float a = 0.0f, state = 0.0f;
    float Run(float x) { return state += a * (x - state); }
  };
  struct Allpass {
    std::vector<float> line;
    uint32_t at = 0;
    float g = 0.5f;
    float Run(float x);
  };
  struct Line {
    std::vector<float> samples;
    uint32_t at = 0;
    float low_gain = 0.0f, mid_gain = 0.0f, high_gain = 0.0f;
    OnePole low, high;
  };

  float Tap(uint32_t delay) const;
  float RunLate(float input, std::array<float, 2>& out);

  uint32_t channels_;
  uint32_t rate_;
  ReverbSettings settings_;
  float room_gain_ = 1.0f, room_hf_gain_ = 1.0f, early_gain_ = 1.0f, late_gain_ = 1.0f, wet_ = 1.0f;
  OnePole room_filter_;
  std::vector<float> predelay_;  // the filtered input
  uint32_t predelay_at_ = 0;
  uint32_t quiet_frames_ = 0;  // since the last audible input
  std::array<uint32_t, 6> early_taps_{};
  std::array<float, 6> early_gains_{};
  Allpass early_diffuser_, late_diffuser_a_, late_diffuser_b_;
  uint32_t late_delay_ = 0;
  std::array<Line, kLines> lines_;
};

}  // namespace sdk::audio::reverb
