// Text forms of flag values, shared by every typed flag.
//
// bool: "true", "yes" and "1" are true, any other text is false (always accepted).
// int32/uint32: an optional minus sign (int32 only) and decimal digits; conversion stops
//   at the first other character; no digits or a value out of range is refused.
// double: converted as strtod does in the C locale; empty text or anything after the
//   number (trailing blanks included) is refused.
// Values are written back as "true"/"false", decimal digits, and "%f" (six decimals).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rex::cvar {

bool ParseBool(std::string_view text);
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<uint32_t> ParseUint32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// A value as a message quotes it: whole up to 80 bytes, else its first 80 bytes
// (cut between characters) and its length.
std::string ShownValue(std::string_view text);

std::string FormatBool(bool value);
std::string FormatInt(int64_t value);
std::string FormatDouble(double value);

}  // namespace rex::cvar
