/*
 * Compares, splits and matches guest path text, keeping no state between calls. Only the letters A
 * to Z are folded, so all other bytes must be equal; EqualsNoCase therefore tells '\' from '/',
 * while SplitRelativePath cuts at either.
 */
#include "rex/filesystem/guest_path.h"

namespace rex::filesystem {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool MatchFrom(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star takes no characters first, then one more each time: for "aab" and "*b", skips 0 and
    // 1 fail and skip 2 matches.
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchFrom(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && Fold(pattern[0]) != Fold(name[0])) return false;
  return MatchFrom(name.substr(1), pattern.substr(1));
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool HasPathPrefix(std::string_view path, std::string_view prefix) {
  if (prefix.empty() || path.size() < prefix.size()) return false;
  if (!EqualsNoCase(path.substr(0, prefix.size()), prefix)) return false;
  if (path.size() == prefix.size()) return true;
  // A longer path must break at a name boundary: "\Dev" is no prefix of "\Device".
  return IsSeparator(prefix.back()) || prefix.back() == ':' || IsSeparator(path[prefix.size()]);
}

std::optional<std::vector<std::string>> SplitRelativePath(std::string_view relative) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= relative.size()) {
    size_t end = at;
    while (end < relative.size() && !IsSeparator(relative[end])) ++end;
    const std::string_view part = relative.substr(at, end - at);
    if (part == "..") return std::nullopt;
    // An empty path, or one of separators only, leaves an empty list, which stands for the
    // device's root.
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = end + 1;
  }
  return parts;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // MatchFrom would demand a dot here and miss a name such as "default".
  if (pattern == "*.*") return true;
  return MatchFrom(name, pattern);
}

}  // namespace rex::filesystem
