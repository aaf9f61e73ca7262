// The display gamma ramp: 256 entries for each of red, green and blue, filled
// from one of ten curve modes and handed to the device. The curves are the
// sRGB encode and decode, the BT.709 decode, a piecewise-linear knee and a
// plain power; their exponent is one global value.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct GammaRamp {
  rex::be<uint32_t> table;
  rex::be<uint16_t> red[256];
  rex::be<uint16_t> green[256];
  rex::be<uint16_t> blue[256];
};
REX_CHECK_SIZE(GammaRamp, 1540);

REX_DECLARE_GLOBAL(rex::be<float>, gGammaExponent);

inline constexpr float kGammaStartExponent = 2.4f;
// RenderSetGamma multiplies its setting by this before it becomes the exponent.
inline constexpr float kGammaBrightnessScale = 2.4f;
inline constexpr uint32_t kGammaSetExponent = 1;
inline constexpr uint32_t kGammaGetExponent = 2;

uint32_t GammaRampInit(uint32_t ramp);
void GammaRampFill(uint32_t ramp, uint32_t mode);
void GammaRampApply(uint32_t ramp, uint32_t device);
void GammaSetExponent(uint32_t ramp, float value);
float GammaGetExponent(uint32_t ramp);
void GammaRampDestroy(uint32_t ramp);
uint32_t GammaRampDelete(uint32_t ramp, uint32_t flags);

// The transfer curves and the conversion to a ramp word.
float GammaCurvePwl(float x);
float GammaCurveDecodeA(float x);
float GammaCurveDecodeB(float x);
float GammaCurveEncode(float x);
float GammaCurvePower(uint32_t index);
uint16_t GammaToRampWord(float x);
