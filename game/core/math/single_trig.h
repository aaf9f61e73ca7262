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
// Three of them at once: out[i] = Atan2Of(y[i], x[i]).
void Atan2Of3(const float (&y)[3], const float (&x)[3], float (&out)[3]);

}  // namespace qvr1::gf
