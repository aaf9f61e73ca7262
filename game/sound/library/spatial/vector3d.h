// The 3D positioning's own single-precision geometry over guest records: a
// vector is three big-endian floats (x, y, z), a point four (x, y, z, w), a
// matrix 16 floats row by row with points multiplied from the left (the
// translation in elements 12 to 14). Each operation keeps its own order of
// rounding; fused steps are named gf::Fma.
#pragma once

#include <cstdint>

void SoundLib3DVecSub(uint32_t out, uint32_t a, uint32_t b);
float SoundLib3DVecLength(uint32_t v);
// No zero test: a zero vector gives infinities or NaN.
void SoundLib3DVecNormalize(uint32_t out, uint32_t v);
float SoundLib3DVecDot(uint32_t a, uint32_t b);
// `out` must not be one of the inputs.
void SoundLib3DVecCross(uint32_t out, uint32_t a, uint32_t b);
// out = (v, 1) m, four floats; `out` may be `v`.
void SoundLib3DTransformPoint(uint32_t out, uint32_t v, uint32_t m);
// The right-handed view matrix from eye towards target with `up` (x to the
// right, y up, z backwards: a point ahead has z < 0); returns out.
uint32_t SoundLib3DLookAtRH(uint32_t out, uint32_t eye, uint32_t target, uint32_t up);
// SoundLib3DLookAtRH through a local matrix copied to out; returns out.
uint32_t SoundLib3DBuildViewMatrix(uint32_t out, uint32_t eye, uint32_t target, uint32_t up);
// The arctangent in radians, from a table of quintics over [0, 1].
float SoundLib3DAtan(float x);
uint32_t SoundLib3DIsNan(float x);
// 1 when a component is NaN; 0 for a null pointer.
uint32_t SoundLib3DVec3HasNan(uint32_t v);
uint32_t SoundLib3DVec4HasNan(uint32_t v);
