// Vector routines on guest Vec4 records. Vector arguments are guest
// addresses; an output may be the very same record as an input. Routines named
// Vec work on x, y, z (an in-place one leaves w alone, one with a separate
// output copies w from its first input); routines named Vec4 work on all four.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

void VecSetZero(uint32_t v);
void VecCopy(uint32_t dst, uint32_t src);
void VecAddXYZ(uint32_t v, float x, float y, float z);
void VecAddXYZTo(uint32_t out, uint32_t in, float x, float y, float z);
void VecAdd(uint32_t v, uint32_t a);
void VecAddTo(uint32_t out, uint32_t a, uint32_t b);
void VecSub(uint32_t v, uint32_t a);
void VecSubTo(uint32_t out, uint32_t a, uint32_t b);
void VecLerp(uint32_t out, uint32_t a, uint32_t b, float t);
void VecWeightedSum(uint32_t out, uint32_t a, uint32_t b, float wa, float wb);
float VecDistanceSq(uint32_t a, uint32_t b);
float VecLengthSq(uint32_t v);
void VecScaleTo(uint32_t out, uint32_t in, float s);
void VecNegate(uint32_t v);
float VecDot(uint32_t a, uint32_t b);
void VecCross(uint32_t out, uint32_t a, uint32_t b);
void Vec4Add(uint32_t v, uint32_t a);
void Vec4AddTo(uint32_t out, uint32_t a, uint32_t b);
void Vec4SubTo(uint32_t out, uint32_t a, uint32_t b);
void Vec4MulXYZW(uint32_t v, float x, float y, float z, float w);
void Vec4MulXYZWTo(uint32_t out, uint32_t in, float x, float y, float z, float w);
void Vec4Mul(uint32_t v, uint32_t a);
void Vec4MulTo(uint32_t out, uint32_t a, uint32_t b);
void Vec4ClampMaxTo(uint32_t out, uint32_t in, float limit);
void Vec4Lerp(uint32_t out, uint32_t a, uint32_t b, float t);
float VecDistance(uint32_t a, uint32_t b);
float VecLength(uint32_t v);
float VecSetLengthTo(uint32_t out, uint32_t in, float len);
float VecNormalize(uint32_t v);
float VecNormalizeTo(uint32_t out, uint32_t in);

namespace qvr1::core {

// Squared length of (x, y, z), summed y first, then x, then z.
float LengthSquared(float x, float y, float z);

}  // namespace qvr1::core
