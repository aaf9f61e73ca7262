// libFuzzer target for the configuration file reader: any byte string is read
// as a TOML file of flags, with a flag of every type (one with a range, one
// with a list of allowed values) for its keys to reach.
#include <cstdint>
#include <string>
#include <string_view>

#include "rex/cvar/cvar.h"
#include "rex/logging/log_sinks.h"

REX_DEFINE_FLAG(bool, fuzz_bool, false, "Fuzz", "a bool");
REX_DEFINE_FLAG(int32_t, fuzz_int, 0, "Fuzz", "an int32", .Range(-5, 5));
REX_DEFINE_FLAG(uint32_t, fuzz_uint, 0, "Fuzz", "a uint32");
REX_DEFINE_FLAG(double, fuzz_double, 0.0, "Fuzz", "a double");
REX_DEFINE_FLAG(std::string, fuzz_string, "", "Fuzz/Text", "a string", .Allowed({"one", "two"}));

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::log::SetLevel(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rex::cvar::LoadConfigText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
  return 0;
}
