/*
 * Builds a display ramp by sending each index 0 to 255 through a chosen curve, rounding the result
 * to 10 bits and storing the same word for all three colours. Most curves read the one global
 * exponent, which every ramp object shares. Changing the exponent does not touch a ramp already
 * filled: it must be filled again and then applied to reach the display.
 */
#include "game/platform/device/gamma_ramp.h"

#include <algorithm>
#include <cmath>

#include "game/platform/system/object_tables.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

REX_GLOBAL(rex::be<float>, gGammaExponent);

namespace {

// The piecewise-linear knee: continuous, slope u3 below u3.
constexpr float kU1 = 0.84375f, kM1 = 3.2f, kU2 = 0.5625f, kQ2 = 0.21875f, kU3 = 0.25f, kQ3 = 0.0625f;
// Word conversion x * M + R; R is also the knee's q1 and m3.
constexpr float kWordScale = 1023.0f, kWordBias = 0.5f;
// sRGB: offset A, threshold and slopes of decode (D1) and encode (E).
constexpr float kA = 0.055f, kT1 = 0.04045f, kS1 = 1.0f / 1.055f, kL1 = 1.0f / 12.92f;
constexpr float kTE = 0.0031308f, kBE = 1.055f, kLE = 12.92f;
// BT.709 decode (D2).
constexpr float kA2 = 0.099f, kT2 = 0.081f, kS2 = 1.0f / 1.099f, kL2 = 1.0f / 4.5f;
constexpr float kIndexScale = 1.0f / 255.0f;

float Exponent() { return *gGammaExponent; }

float Power(float base) { return static_cast<float>(std::pow(static_cast<double>(base), Exponent())); }

float Entry(uint32_t mode, uint32_t i) {
  const float x = static_cast<float>(i) * kIndexScale;
  // Modes 5 to 9 encode, decode with the BT.709 curve and encode once more; modes 0 to 3 encode
  // once.
  auto again = [](float v) { return GammaCurveEncode(GammaCurveDecodeB(GammaCurveEncode(v))); };
  switch (mode) {
    case 0:
      return GammaCurveEncode(GammaCurvePwl(x));
    case 1:
      return GammaCurveEncode(x * x);
    case 2:
      return GammaCurveEncode(GammaCurvePower(i));
    case 3:
      return GammaCurveEncode(x);
    case 5:
      return again(GammaCurvePwl(x));
    case 6:
      return again(x * x);
    case 7:
      return again(GammaCurvePower(i));
    case 8:
      return again(x);
    // Mode 4 never gets here because GammaRampFill handles it itself, and modes above 9 are turned
    // away there, so only 9 is left.
    default:
      return again(GammaCurveDecodeA(x));  // mode 9
  }
}

}  // namespace

// The segments meet at each knee: 0.25 gives 0.0625, 0.5625 gives 0.21875 and 0.84375 gives 0.5.
// The last one ends at 0.15625 * 3.2 + 0.5 = 1. Changing one constant alone breaks a joint.
float GammaCurvePwl(float x) {
  if (x > kU1) return std::fma(x - kU1, kM1, kWordBias);
  if (x > kU2) return (x - kU2) + kQ2;
  if (x > kU3) return std::fma(x - kU3, kWordBias, kQ3);
  return x * kU3;
}

float GammaCurveDecodeA(float x) { return x > kT1 ? Power((x + kA) * kS1) : x * kL1; }
float GammaCurveDecodeB(float x) { return x > kT2 ? Power((x + kA2) * kS2) : x * kL2; }

// The linear part ends at about 0.0031308 * 12.92 = 0.04045, where the power part takes over
// smoothly for an exponent of 2.4. The threshold is fixed, so other exponents leave a step there.
float GammaCurveEncode(float x) {
  if (x <= kTE) return x * kLE;
  const float inverse = 1.0f / Exponent();
  const auto root = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(inverse)));
  return std::fma(root, kBE, -kA);
}

float GammaCurvePower(uint32_t index) { return Power(static_cast<float>(index) * kIndexScale); }

// Clamps first, then rounds by adding one half and truncating: 0.5 becomes 512, and 1.0 becomes
// 1023.5 and so 1023, which still fits in 10 bits.
uint16_t GammaToRampWord(float x) {
  const float v = std::fma(std::clamp(x, 0.0f, 1.0f), kWordScale, kWordBias);
  return static_cast<uint16_t>(static_cast<int64_t>(v));
}

void GammaRampFill(uint32_t ramp, uint32_t mode) {
  if (mode > 9) return;
  auto* r = rex::GuestPtr<GammaRamp>(ramp);
  for (uint32_t i = 0; i < 256; ++i) {
    // Mode 4 is a straight line without any curve, ending at 255 * 256 = 65280. The other modes
    // put the 10-bit value in the top bits of the word, so 1023 is stored as 65472.
    const uint16_t entry = mode == 4 ? static_cast<uint16_t>(i * 256)
                                     : static_cast<uint16_t>((GammaToRampWord(Entry(mode, i)) & 0x3FF) << 6);
    r->red[i] = entry;
    r->green[i] = entry;
    r->blue[i] = entry;
  }
}

// The offset of 4 skips the table field, so the device receives the address of the red entries,
// with green and blue directly behind.
void GammaRampApply(uint32_t ramp, uint32_t device) { sdk::gpu::GpuSetGammaRamp(device, 0, ramp + 4); }

void GammaSetExponent(uint32_t, float value) { *gGammaExponent = value; }
REX_FUNC(GammaSetExponent);
float GammaGetExponent(uint32_t) { return Exponent(); }
REX_FUNC(GammaGetExponent);

void GammaRampDestroy(uint32_t ramp) { rex::GuestPtr<GammaRamp>(ramp)->table = 0; }

uint32_t GammaRampDelete(uint32_t ramp, uint32_t flags) { return DeletingDestructor(ramp, flags, GammaRampDestroy); }
REX_FUNC(GammaRampDelete);

REX_GLOBAL(rex::OperationTable<3>, gGammaRampTable);

uint32_t GammaRampInit(uint32_t ramp) {
  rex::GuestPtr<GammaRamp>(ramp)->table =
      rex::FillOperationTable<&GammaRampDelete, &GammaSetExponent, &GammaGetExponent>(gGammaRampTable);
  *gGammaExponent = kGammaStartExponent;
  // The fill reads the global exponent, so the exponent has to be set before it.
  GammaRampFill(ramp, 3);
  return ramp;
}
