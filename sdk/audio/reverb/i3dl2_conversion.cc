/*
 * Translates reverb parameters in two separate steps. The first turns an I3DL2 record in guest
 * memory into a native one, changing units and clamping some fields but copying others as they
 * are. The second checks a native record, whatever its source, against the range of each field and
 * hands the signal path's share of it on as plain settings.
 */
#include "sdk/audio/reverb/i3dl2_conversion.h"

#include <algorithm>
#include <cmath>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace sdk::audio {
namespace {

// Fields of the native record without an I3DL2 counterpart keep these.
constexpr uint8_t kDefaultRearDelay = 5;
constexpr uint8_t kDefaultPosition = 6;
// The lowest value ReadReverbSettings accepts for a position matrix.
constexpr uint8_t kDefaultPositionMatrix = 27;
constexpr uint8_t kDefaultLowEqCutoff = 4;  // 250 Hz
constexpr float kDefaultRoomSize = 100.0f;
// The reverb scales a band's decay by 10^((gain - 8) / 4), so 8 leaves it as it is.
constexpr uint8_t kEqNeutral = 8;
constexpr float kEqStepsPerDecade = 4.0f;  // an EQ gain step scales the band's decay by 10^(1/4)

uint8_t EqSteps(float ratio) {
  // A ratio of 0.5 gives 4 x log10(0.5) = -1.2, rounded to -1, hence step 7; 0.1 gives step 4.
  return static_cast<uint8_t>(kEqNeutral + std::clamp(std::round(kEqStepsPerDecade * std::log10(ratio)), -8.0f, 0.0f));
}

template <typename T>
bool Within(T value, T low, T high) {
  // Both ends count as inside. A NaN fails the comparisons and so is out of range.
  return value >= low && value <= high;
}

}  // namespace

void Xa2ReverbConvertI3dl2ToNative(uint32_t i3dl2, uint32_t native) {
  const Xa2ReverbI3dl2Parameters& in = *rex::GuestPtr<Xa2ReverbI3dl2Parameters>(i3dl2);
  // Built locally and stored whole at the end, so no guest memory is written before the last input
  // is read.
  Xa2ReverbParameters out{};
  out.wet_dry_mix = in.wet_dry_mix;
  // Seconds become whole milliseconds, cut off rather than rounded: 0.0255 s gives 25.
  out.reflections_delay = static_cast<uint32_t>(std::clamp(in.reflections_delay * 1000.0f, 0.0f, 300.0f));
  out.reverb_delay = static_cast<uint8_t>(std::clamp(in.reverb_delay * 1000.0f, 0.0f, 85.0f));
  out.rear_delay = kDefaultRearDelay;
  out.position_left = out.position_right = kDefaultPosition;
  out.position_matrix_left = out.position_matrix_right = kDefaultPositionMatrix;
  out.early_diffusion = out.late_diffusion =
      static_cast<uint8_t>(std::clamp(std::round(in.diffusion * 15.0f / 100.0f), 0.0f, 15.0f));
  // The native decay time is the longest band's: a high band that decays
  // faster than the middle lowers the high EQ gain; one that decays slower
  // lengthens the decay time and lowers the low EQ gain instead.
  const float ratio = std::clamp(in.decay_hf_ratio.Get(), 0.1f, 2.0f);
  // With a decay time of 2 s, a ratio of 0.5 keeps the 2 s and sets the high gain to 7; a ratio of
  // 2 gives 4 s and sets the low gain to 7.
  if (ratio <= 1.0f) {
    out.decay_time = in.decay_time;
    out.low_eq_gain = kEqNeutral;
    out.high_eq_gain = EqSteps(ratio);
  } else {
    out.decay_time = in.decay_time * ratio;
    out.low_eq_gain = EqSteps(1.0f / ratio);
    out.high_eq_gain = kEqNeutral;
  }
  out.low_eq_cutoff = kDefaultLowEqCutoff;
  // Inverse of the reverb's 1000 + 500 x step: 5000 Hz gives step 8. References outside 1000 to
  // 8000 Hz take the nearest end.
  out.high_eq_cutoff = static_cast<uint8_t>(std::clamp(std::round((in.hf_reference - 1000.0f) / 500.0f), 0.0f, 14.0f));
  // Not clamped, nor are the mix, the decay time and the density: ReadReverbSettings refuses a
  // record where one is out of range.
  out.room_filter_freq = in.hf_reference;
  // I3DL2 levels count hundredths of a decibel: -1000 becomes -10 dB.
  out.room_filter_main = static_cast<float>(in.room) / 100.0f;
  out.room_filter_hf = static_cast<float>(in.room_hf) / 100.0f;
  out.reflections_gain = static_cast<float>(in.reflections) / 100.0f;
  out.reverb_gain = static_cast<float>(in.reverb) / 100.0f;
  out.density = in.density;
  out.room_size = kDefaultRoomSize;
  out.disable_late_field = 0;
  *rex::GuestPtr<Xa2ReverbParameters>(native) = out;
}

bool ReadReverbSettings(const Xa2ReverbParameters& p, reverb::ReverbSettings& s) {
  const bool valid = Within(p.wet_dry_mix.Get(), 0.0f, 100.0f) && p.reflections_delay <= 300 && p.reverb_delay <= 85 &&
                     p.rear_delay <= 5 && p.position_left <= 30 && p.position_right <= 30 &&
                     Within<uint8_t>(p.position_matrix_left, 27, 32) &&
                     Within<uint8_t>(p.position_matrix_right, 27, 32) && p.early_diffusion <= 15 &&
                     p.late_diffusion <= 15 && p.low_eq_gain <= 12 && p.low_eq_cutoff <= 9 && p.high_eq_gain <= 8 &&
                     p.high_eq_cutoff <= 14 && Within(p.room_filter_freq.Get(), 20.0f, 20000.0f) &&
                     Within(p.room_filter_main.Get(), -100.0f, 0.0f) && Within(p.room_filter_hf.Get(), -100.0f, 0.0f) &&
                     Within(p.reflections_gain.Get(), -100.0f, 20.0f) && Within(p.reverb_gain.Get(), -100.0f, 20.0f) &&
                     p.decay_time >= 0.1f && Within(p.density.Get(), 0.0f, 100.0f) &&
                     Within(p.room_size.Get(), 1.0f, 100.0f) && p.disable_late_field <= 1;
  // The caller's settings stay as they were.
  if (!valid) return false;
  // Filled by position, so the order must follow the members of ReverbSettings. The rear delay and
  // the position fields are checked above but not passed on.
  s = reverb::ReverbSettings{
      p.wet_dry_mix,      p.reflections_delay, p.reverb_delay,           p.early_diffusion, p.late_diffusion,
      p.low_eq_gain,      p.low_eq_cutoff,     p.high_eq_gain,           p.high_eq_cutoff,  p.room_filter_freq,
      p.room_filter_main, p.room_filter_hf,    p.reflections_gain,       p.reverb_gain,     p.decay_time,
      p.density,          p.room_size,         p.disable_late_field != 0};
  return true;
}

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2ReverbConvertI3dl2ToNative);
