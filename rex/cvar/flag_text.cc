#include "rex/cvar/flag_text.h"

#include <fmt/format.h>

#include <locale.h>
#include <charconv>
#include <cstdlib>

namespace rex::cvar {
namespace {

template <typename T>
std::optional<T> ParseLeadingInteger(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

double StrtodInCLocale(const char* text, char** end) {
#ifdef _WIN32
  static const _locale_t c_locale = _create_locale(LC_NUMERIC, "C");
  return _strtod_l(text, end, c_locale);
#else
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  return strtod_l(text, end, c_locale);
#endif
}

}  // namespace

bool ParseBool(std::string_view text) { return text == "true" || text == "yes" || text == "1"; }

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseLeadingInteger<int32_t>(text); }

std::optional<uint32_t> ParseUint32(std::string_view text) {
  // from_chars would take a minus sign for an unsigned type as "no digits" already,
  // but make the rule explicit: unsigned values have no sign.
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return ParseLeadingInteger<uint32_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string terminated(text);
  char* end = nullptr;
  const double value = StrtodInCLocale(terminated.c_str(), &end);
  if (end == terminated.c_str() || *end != '\0') return std::nullopt;
  // An embedded NUL would end the conversion early: the rest counts as trailing text.
  if (static_cast<size_t>(end - terminated.c_str()) != terminated.size()) return std::nullopt;
  return value;
}

std::string FormatBool(bool value) { return value ? "true" : "false"; }

std::string FormatInt(int64_t value) { return fmt::format("{}", value); }

std::string FormatDouble(double value) { return fmt::format("{:f}", value); }

std::string ShownValue(std::string_view text) {
  constexpr size_t kShownBytes = 80;
  if (text.size() <= kShownBytes) return std::string(text);
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 sequence
  return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace rex::cvar
