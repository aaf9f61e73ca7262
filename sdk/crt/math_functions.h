// The C runtime's math: double precision throughout (callers round the result
// to single precision where they keep floats), and the single-precision sqrtf.
#pragma once

namespace sdk::crt {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double pow(double base, double exponent);
double sqrt(double x);
double fabs(double x);
double floor(double x);
double ceil(double x);
double fmod(double x, double y);
// The square root correctly rounded to single precision.
float sqrtf(float x);

}  // namespace sdk::crt
