// Paths to and from UTF-8 text, the form every name of the launcher is kept in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qvr1 {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// With '/' as the separator.
inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace qvr1
