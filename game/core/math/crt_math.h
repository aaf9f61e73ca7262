// The C runtime's double-precision trigonometry, as game code calls it. Callers
// round the results to single precision where the game does.
#pragma once

#include <cmath>

namespace qvr1::crt {

inline double Sin(double angle) { return std::sin(angle); }
inline double Cos(double angle) { return std::cos(angle); }
inline double Tan(double angle) { return std::tan(angle); }
inline double Atan2(double y, double x) { return std::atan2(y, x); }

}  // namespace qvr1::crt
