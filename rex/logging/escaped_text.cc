#include "rex/logging/escaped_text.h"

#include <fmt/format.h>

#include <iterator>

namespace rex::log {

std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          fmt::format_to(std::back_inserter(escaped), "\\x{:02x}", byte);
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

}  // namespace rex::log
