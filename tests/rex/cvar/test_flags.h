// Flags of every type, registered by the cvar test program.
#pragma once

#include <cstdint>
#include <string>

#include "rex/cvar/define_flag.h"

REX_DECLARE_FLAG(bool, test_bool);
REX_DECLARE_FLAG(int32_t, test_int);
REX_DECLARE_FLAG(uint32_t, test_uint);
REX_DECLARE_FLAG(double, test_double);
REX_DECLARE_FLAG(std::string, test_string);
REX_DECLARE_FLAG(int32_t, test_scale);
REX_DECLARE_FLAG(std::string, test_backend);
REX_DECLARE_FLAG(std::string, test_root);

namespace qvr1::testing {
// Puts every test flag back to its default; no flag counts as given for the run.
void ResetTestFlags();
}  // namespace qvr1::testing
