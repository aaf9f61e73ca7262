/*
 * Forwards the guest's math calls to the host's <cmath>; the std:: prefix matters, because the
 * bare names inside sdk::crt would make these functions call themselves.
 */
#include "sdk/crt/math_functions.h"

#include <cmath>

#include "rex/cpu/registration.h"
#include "sdk/crt/registration_alias.h"

namespace sdk::crt {

double sin(double x) { return std::sin(x); }
double cos(double x) { return std::cos(x); }
double tan(double x) { return std::tan(x); }
double atan(double x) { return std::atan(x); }
double atan2(double y, double x) { return std::atan2(y, x); }
double pow(double base, double exponent) { return std::pow(base, exponent); }
double sqrt(double x) { return std::sqrt(x); }
double fabs(double x) { return std::fabs(x); }
double floor(double x) { return std::floor(x); }
double ceil(double x) { return std::ceil(x); }
// The result takes the sign of x: fmod(-5.5, 2.0) is -1.5.
double fmod(double x, double y) { return std::fmod(x, y); }
// The float argument selects the float overload, so the root never passes through double.
float sqrtf(float x) { return std::sqrt(x); }

}  // namespace sdk::crt

REX_FUNC_IN(sdk_crt, sin);
REX_FUNC_IN(sdk_crt, cos);
REX_FUNC_IN(sdk_crt, tan);
REX_FUNC_IN(sdk_crt, atan);
REX_FUNC_IN(sdk_crt, atan2);
REX_FUNC_IN(sdk_crt, pow);
REX_FUNC_IN(sdk_crt, sqrt);
REX_FUNC_IN(sdk_crt, fabs);
REX_FUNC_IN(sdk_crt, floor);
REX_FUNC_IN(sdk_crt, ceil);
REX_FUNC_IN(sdk_crt, fmod);
REX_FUNC_IN(sdk_crt, sqrtf);
