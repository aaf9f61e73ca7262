// The sine, cosine and arc tangent the game takes of single-precision values:
// the C runtime's double-precision function of the values (exact in double)
// with its result rounded to single.
//
// Each is computed first by a short polynomial in double precision whose
// error lies far below 2^-40 of the result, and that value is kept when every
// double within 2^-40 of it rounds to the same single: the exact result and
// the runtime's (which lies within a few units in the last place of double of
// it) are both in that interval, and rounding is monotonic, so the runtime's
// result rounded to single is that single too. Otherwise (about one value in
// 2^16), and for arguments outside the polynomials' ranges (zeros, infinities,
// NaN, angles beyond 2^17 radians), the runtime's function is called.
#pragma once

namespace qvr1::gf {

struct SinCos {
  float s;
  float c;
};

// Single(sin(x)) and Single(cos(x)) of the runtime, for one angle.
SinCos SinCosOf(float angle);
// Single(atan2(y, x)) of the runtime.
float Atan2Of(float y, float x);
// Two of them at once: out0 = Atan2Of(y0, x0), out1 = Atan2Of(y1, x1).
void Atan2Of2(float y0, float x0, float y1, float x1, float& out0, float& out1);

}  // namespace qvr1::gf
