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
constexpr uint8_t kDefaultPositionMatrix = 27;
constexpr uint8_t kDefaultLowEqCutoff = 4;  // 250 Hz
constexpr float kDefaultRoomSize = 100.0f;
constexpr uint8_t kEqNeutral = 8;
constexpr float kEqStepsPerDecade = 4.0f;  // an EQ gain step scales the band's decay by 10^(1/4)

uint8_t EqSteps(float ratio) {
  return static_cast<uint8_t>(kEqNeutral + std::clamp(std::round(kEqStepsPerDecade * std::log10(ratio)), -8.0f, 0.0f));
}

template <typename T>
bool Within(T value, T low, T high) {
  return value >= low && value <= high;
}

}  // namespace

void Xa2ReverbConvertI3dl2ToNative(uint32_t i3dl2, uint32_t native) {
  const Xa2ReverbI3dl2Parameters& in = *rex::GuestPtr<Xa2ReverbI3dl2Parameters>(i3dl2);
  Xa2ReverbParameters out{};
  out.wetDryMix = in.wetDryMix;
  out.reflectionsDelay = static_cast<uint32_t>(std::clamp(in.reflectionsDelay * 1000.0f, 0.0f, 300.0f));
  out.reverbDelay = static_cast<uint8_t>(std::clamp(in.reverbDelay * 1000.0f, 0.0f, 85.0f));
  out.rearDelay = kDefaultRearDelay;
  out.positionLeft = out.positionRight = kDefaultPosition;
  out.positionMatrixLeft = out.positionMatrixRight = kDefaultPositionMatrix;
  out.earlyDiffusion = out.lateDiffusion =
      static_cast<uint8_t>(std::clamp(std::round(in.diffusion * 15.0f / 100.0f), 0.0f, 15.0f));
  // The native decay time is the longest band's: a high band that decays
  // faster than the middle lowers the high EQ gain; one that decays slower
  // lengthens the decay time and lowers the low EQ gain instead.
  const float ratio = std::clamp(in.decayHfRatio.Get(), 0.1f, 2.0f);
  if (ratio <= 1.0f) {
    out.decayTime = in.decayTime;
    out.lowEqGain = kEqNeutral;
    out.highEqGain = EqSteps(ratio);
  } else {
    out.decayTime = in.decayTime * ratio;
    out.lowEqGain = EqSteps(1.0f / ratio);
    out.highEqGain = kEqNeutral;
  }
  out.lowEqCutoff = kDefaultLowEqCutoff;
  out.highEqCutoff = static_cast<uint8_t>(std::clamp(std::round((in.hfReference - 1000.0f) / 500.0f), 0.0f, 14.0f));
  out.roomFilterFreq = in.hfReference;
  out.roomFilterMain = static_cast<float>(in.room) / 100.0f;
  out.roomFilterHf = static_cast<float>(in.roomHf) / 100.0f;
  out.reflectionsGain = static_cast<float>(in.reflections) / 100.0f;
  out.reverbGain = static_cast<float>(in.reverb) / 100.0f;
  out.density = in.density;
  out.roomSize = kDefaultRoomSize;
  out.disableLateField = 0;
  *rex::GuestPtr<Xa2ReverbParameters>(native) = out;
}

bool ReadReverbSettings(const Xa2ReverbParameters& p, reverb::ReverbSettings& s) {
  const bool valid = Within(p.wetDryMix.Get(), 0.0f, 100.0f) && p.reflectionsDelay <= 300 && p.reverbDelay <= 85 &&
                     p.rearDelay <= 5 && p.positionLeft <= 30 && p.positionRight <= 30 &&
                     Within<uint8_t>(p.positionMatrixLeft, 27, 32) && Within<uint8_t>(p.positionMatrixRight, 27, 32) &&
                     p.earlyDiffusion <= 15 && p.lateDiffusion <= 15 && p.lowEqGain <= 12 && p.lowEqCutoff <= 9 &&
                     p.highEqGain <= 8 && p.highEqCutoff <= 14 && Within(p.roomFilterFreq.Get(), 20.0f, 20000.0f) &&
                     Within(p.roomFilterMain.Get(), -100.0f, 0.0f) && Within(p.roomFilterHf.Get(), -100.0f, 0.0f) &&
                     Within(p.reflectionsGain.Get(), -100.0f, 20.0f) && Within(p.reverbGain.Get(), -100.0f, 20.0f) &&
                     p.decayTime >= 0.1f && Within(p.density.Get(), 0.0f, 100.0f) &&
                     Within(p.roomSize.Get(), 1.0f, 100.0f) && p.disableLateField <= 1;
  if (!valid) return false;
  s = reverb::ReverbSettings{
      p.wetDryMix,      p.reflectionsDelay, p.reverbDelay,          p.earlyDiffusion, p.lateDiffusion,
      p.lowEqGain,      p.lowEqCutoff,      p.highEqGain,           p.highEqCutoff,   p.roomFilterFreq,
      p.roomFilterMain, p.roomFilterHf,     p.reflectionsGain,      p.reverbGain,     p.decayTime,
      p.density,        p.roomSize,         p.disableLateField != 0};
  return true;
}

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2ReverbConvertI3dl2ToNative);
