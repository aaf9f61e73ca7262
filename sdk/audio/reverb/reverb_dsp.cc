/*
 * Adds a reverb to interleaved frames in place. Process folds each frame to mono, shapes it with
 * the room filter and writes it to a pre-delay line; taps on that line feed the early reflections
 * and, later, a network of eight feedback lines for the late field. Configure derives the delays
 * and gains from the settings and may be called between blocks, as sound already in the lines
 * plays on unless their length changes. Process also reports whether a tail is left, so a caller
 * can go on with silent input until it has died away.
 */
#include "sdk/audio/reverb/reverb_dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdk::audio::reverb {
namespace {

// A peak level of -120 dB.
constexpr float kSilence = 1e-6f;
// The longest delays Configure allows, 300 and 85 ms, plus 40 ms to spare. The last early tap, at
// most 323.3 ms, fits as well.
constexpr uint32_t kMaxPredelayMs = 300 + 85 + 40;
// Line lengths in samples at 48 kHz for the largest room (mutually prime).
constexpr std::array<uint32_t, 8> kLineLengths = {2053, 2251, 2399, 2557, 2713, 2851, 3011, 3169};
// Early reflection taps: ms past the reflections delay at the largest room, and their levels.
constexpr std::array<float, 6> kEarlyTapMs = {0.0f, 4.3f, 8.9f, 13.1f, 17.9f, 23.3f};
constexpr std::array<float, 6> kEarlyTapLevels = {0.84f, 0.71f, 0.59f, 0.50f, 0.41f, 0.33f};

// Amplitude, not power: -20 dB is 0.1.
float Decibels(float db) { return std::pow(10.0f, db / 20.0f); }

float OnePoleCoefficient(float cutoff, uint32_t rate) {
  return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(rate));
}

// The gain per pass through a line of `samples` that decays by 60 dB in `seconds`.
float DecayGain(uint32_t samples, float seconds, uint32_t rate) {
  // A line of 2400 samples at 48 kHz takes 0.05 s per pass; for a decay of 1 s the gain is
  // 10^-0.15 = 0.708, and twenty passes make 10^-3, or -60 dB.
  return std::pow(10.0f, -3.0f * static_cast<float>(samples) / (seconds * static_cast<float>(rate)));
}

}  // namespace

// Smears a sound in time while passing all frequencies equally loud. The slot is read before it is
// overwritten, so the delay is the whole line. It is stable while g stays below 1; Configure keeps
// it between 0.1 and 0.7.
float ReverbDsp::Allpass::Run(float x) {
  const float delayed = line[at];
  const float v = x + g * delayed;
  line[at] = v;
  at = at + 1 == line.size() ? 0 : at + 1;
  return delayed - g * v;
}

ReverbDsp::ReverbDsp(uint32_t channels, uint32_t rate) : channels_(channels), rate_(rate) {
  // One sample more than the product, so no line is empty even at a very low rate. At 48 kHz this
  // one holds 20401 samples.
  predelay_.assign(size_t{kMaxPredelayMs} * rate / 1000 + 1, 0.0f);
  early_diffuser_.line.assign(rate * 7 / 1000 + 1, 0.0f);
  late_diffuser_a_.line.assign(rate * 11 / 1000 + 1, 0.0f);
  late_diffuser_b_.line.assign(rate * 3 / 1000 + 1, 0.0f);
  // Gives the eight feedback lines their first length; they must have one before RunLate reads
  // them.
  Configure(settings_);
}

void ReverbDsp::Configure(const ReverbSettings& s) {
  settings_ = s;
  const float scale = static_cast<float>(rate_) / 48000.0f;
  // Room size 100 gives 1.0 and size 1 gives 0.307, which shortens the first line at 48 kHz from
  // 2053 to 630 samples.
  const float size = 0.3f + 0.7f * std::clamp(s.room_size, 1.0f, 100.0f) / 100.0f;
  room_gain_ = Decibels(s.room_filter_main_db);
  room_hf_gain_ = Decibels(s.room_filter_hf_db);
  room_filter_.a = OnePoleCoefficient(std::clamp(s.room_filter_freq, 20.0f, 20000.0f), rate_);
  early_gain_ = Decibels(s.reflections_gain_db);
  // Disabling mutes only the output: the late lines go on running and still count towards the
  // tail.
  late_gain_ = s.disable_late_field ? 0.0f : Decibels(s.reverb_gain_db);
  wet_ = std::clamp(s.wet_dry_mix, 0.0f, 100.0f) / 100.0f;
  const uint32_t reflections = std::min<uint32_t>(s.reflections_delay_ms, 300) * rate_ / 1000;
  for (size_t i = 0; i < early_taps_.size(); ++i) {
    early_taps_[i] = reflections + static_cast<uint32_t>(kEarlyTapMs[i] * size * static_cast<float>(rate_) / 1000.0f);
    early_gains_[i] = kEarlyTapLevels[i];
  }
  // Measured from the input, not from the first reflection: 20 ms and 10 ms at 48 kHz give 960 +
  // 480 = 1440 samples.
  late_delay_ = reflections + std::min<uint32_t>(s.reverb_delay_ms, 85) * rate_ / 1000;
  early_diffuser_.g = 0.1f + 0.6f * static_cast<float>(std::min<uint32_t>(s.early_diffusion, 15)) / 15.0f;
  late_diffuser_a_.g = 0.1f + 0.6f * static_cast<float>(std::min<uint32_t>(s.late_diffusion, 15)) / 15.0f;
  late_diffuser_b_.g = 0.1f + 0.6f * std::clamp(s.density, 0.0f, 100.0f) / 100.0f;
  const float decay = std::max(s.decay_time, 0.1f);
  // Gain 8 keeps the decay time, 12 makes it ten times as long and 4 a tenth. The high gain ends
  // at 8, so highs never outlast the middle.
  const float low_decay =
      decay * std::pow(10.0f, (static_cast<float>(std::min<uint32_t>(s.low_eq_gain, 12)) - 8.0f) / 4.0f);
  const float high_decay =
      decay * std::pow(10.0f, (static_cast<float>(std::min<uint32_t>(s.high_eq_gain, 8)) - 8.0f) / 4.0f);
  const float low_cutoff = 50.0f + 50.0f * static_cast<float>(std::min<uint32_t>(s.low_eq_cutoff, 9));
  const float high_cutoff = 1000.0f + 500.0f * static_cast<float>(std::min<uint32_t>(s.high_eq_cutoff, 14));
  for (size_t i = 0; i < kLines; ++i) {
    Line& line = lines_[i];
    const uint32_t length = std::max<uint32_t>(1, static_cast<uint32_t>(kLineLengths[i] * size * scale));
    // Cleared only when the length changes, so other settings can change without cutting off the
    // tail.
    if (line.samples.size() != length) {
      line.samples.assign(length, 0.0f);
      line.at = 0;
    }
    // Gains depend on the line's length: a longer line makes fewer passes per second and loses
    // more in each, so all eight fade at the same pace.
    line.mid_gain = DecayGain(length, decay, rate_);
    line.low_gain = DecayGain(length, low_decay, rate_);
    line.high_gain = DecayGain(length, high_decay, rate_);
    line.low.a = OnePoleCoefficient(low_cutoff, rate_);
    line.high.a = OnePoleCoefficient(high_cutoff, rate_);
  }
}

float ReverbDsp::Tap(uint32_t delay) const {
  const uint32_t size = static_cast<uint32_t>(predelay_.size());
  // Delay 0 is the frame just written; longer delays than the line holds give its oldest sample.
  // In a line of 10 with the newest at 3, a delay of 5 reads slot 8.
  const uint32_t back = std::min(delay, size - 1);
  return predelay_[predelay_at_ >= back ? predelay_at_ - back : predelay_at_ + size - back];
}

float ReverbDsp::RunLate(float input, std::array<float, 2>& out) {
  std::array<float, kLines> taps;
  // Every output is taken before any line is written, as each line's new input mixes all eight.
  for (size_t i = 0; i < kLines; ++i) taps[i] = lines_[i].samples[lines_[i].at];
  // Hadamard mixing of the eight lines, normalised to keep the energy.
  for (size_t span = 1; span < kLines; span *= 2) {
    for (size_t i = 0; i < kLines; i += 2 * span) {
      for (size_t j = i; j < i + span; ++j) {
        const float a = taps[j], b = taps[j + span];
        taps[j] = a + b;
        taps[j + span] = a - b;
      }
    }
  }
  // Without this factor each trip round the loop would grow by the square root of 8, more than the
  // decay gains could be sure to take back.
  const float norm = 1.0f / std::sqrt(static_cast<float>(kLines));
  float energy = 0.0f;
  for (size_t i = 0; i < kLines; ++i) {
    Line& line = lines_[i];
    const float x = taps[i] * norm + input;
    const float low = line.low.Run(x);
    const float high = x - line.high.Run(x);
    // The three bands add up to x again, so equal gains would scale the signal without colouring
    // it.
    const float mid = x - low - high;
    line.samples[line.at] = low * line.low_gain + mid * line.mid_gain + high * line.high_gain;
    line.at = line.at + 1 == line.samples.size() ? 0 : line.at + 1;
    // After the step, the slot holds the line's oldest sample, the next to come out.
    energy = std::max(energy, std::fabs(line.samples[line.at]));
  }
  // Even lines feed the first output and odd ones the second, so the two sides differ.
  out[0] = (lines_[0].samples[lines_[0].at] + lines_[2].samples[lines_[2].at] + lines_[4].samples[lines_[4].at] +
            lines_[6].samples[lines_[6].at]) *
           0.5f;
  out[1] = (lines_[1].samples[lines_[1].at] + lines_[3].samples[lines_[3].at] + lines_[5].samples[lines_[5].at] +
            lines_[7].samples[lines_[7].at]) *
           0.5f;
  return energy;
}

bool ReverbDsp::Process(float* samples, uint32_t frames, bool audible) {
  float loudest = 0.0f;
  for (uint32_t f = 0; f < frames; ++f) {
    float* frame = samples + size_t{f} * channels_;
    float dry = 0.0f;
    // Without audible input the samples' old contents are ignored and the tail is written over
    // them.
    if (audible) {
      for (uint32_t c = 0; c < channels_; ++c) dry += frame[c];
      dry /= static_cast<float>(channels_);
    }
    const float low = room_filter_.Run(dry);
    // Stepping before writing makes this frame the one Tap finds at delay 0.
    predelay_at_ = predelay_at_ + 1 == predelay_.size() ? 0 : predelay_at_ + 1;
    predelay_[predelay_at_] = (low + (dry - low) * room_hf_gain_) * room_gain_;
    float early = 0.0f;
    for (size_t i = 0; i < early_taps_.size(); ++i) early += Tap(early_taps_[i]) * early_gains_[i];
    early = early_diffuser_.Run(early) * 0.5f;
    const float late_input = late_diffuser_b_.Run(late_diffuser_a_.Run(Tap(late_delay_))) * 0.35f;
    std::array<float, 2> late{};
    const float energy = RunLate(late_input, late);
    // Taken before the output gains and the mix, so sound still inside counts even when little of
    // it is heard.
    loudest = std::max({loudest, std::fabs(early), energy, std::fabs(predelay_[predelay_at_])});
    for (uint32_t c = 0; c < channels_; ++c) {
      // The late field has two outputs: mono takes their mean, stereo one each.
      const float late_c = channels_ == 1 ? 0.5f * (late[0] + late[1]) : late[c];
      const float wet = early * early_gain_ + late_c * late_gain_;
      const float input = audible ? frame[c] : 0.0f;
      frame[c] = input * (1.0f - wet_) + wet * wet_;
      loudest = std::max(loudest, std::fabs(frame[c]));
    }
  }
  // Counts frames since the last audible block; the tail lasts at least the pre-delay line's
  // length, 20401 frames at 48 kHz.
  quiet_frames_ = audible ? 0 : quiet_frames_ + frames;
  // Sound still on its way through the pre-delay line keeps the tail going.
  return audible || loudest > kSilence || quiet_frames_ < predelay_.size();
}

}  // namespace sdk::audio::reverb
