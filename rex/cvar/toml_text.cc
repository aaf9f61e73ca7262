/*
 * Spells flag keys and values as TOML. Numeric values are parsed by the flag's type and formatted
 * afresh, and both keys and values fall back to the same quoted, escaped string.
 */
#include "rex/cvar/toml_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "rex/cvar/flag_text.h"

namespace rex::cvar {
namespace {

// A TOML basic string: in double quotes, with '"', '\\' and control characters escaped.
std::string QuotedString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          quoted += fmt::format("\\u{:04X}", static_cast<unsigned char>(c));
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

bool IsBareKey(const std::string& key) {
  // all_of is true for an empty range, so the empty key is excluded explicitly and gets quoted.
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The shortest text that reads back as the same double, always with a point or exponent.
std::string FloatText(double value) {
  std::string text = fmt::format("{}", value);
  // TOML would read a bare 2 as an integer, so it becomes 2.0. The letters n and a also catch inf
  // and nan, which must not gain a suffix.
  if (text.find_first_of(".eEna") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string TomlKey(const std::string& key) { return IsBareKey(key) ? key : QuotedString(key); }

std::string SavedValueText(const FlagEntry& entry, const std::string& text) {
  switch (entry.type) {
    case FlagType::kBool:
      return ParseBool(text) ? "true" : "false";
    case FlagType::kInt32:
      if (ParseInt32(text)) return FormatInt(*ParseInt32(text));
      break;
    case FlagType::kUint32:
      if (ParseUint32(text)) return FormatInt(*ParseUint32(text));
      break;
    case FlagType::kDouble:
      if (ParseDouble(text)) return FloatText(*ParseDouble(text));
      break;
    case FlagType::kString:
      break;
  }
  // Reached by string flags and by numbers that did not parse: "abc" in an int32 flag is saved in
  // quotes.
  return QuotedString(text);
}

}  // namespace rex::cvar
