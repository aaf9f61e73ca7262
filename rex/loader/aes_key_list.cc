#include "rex/loader/aes_key_list.h"

#include <fmt/format.h>

namespace rex::loader {
namespace {

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseKey(std::string_view text, AesKey& key) {
  if (text.size() != key.size() * 2) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace

bool ParseAesKeyList(std::string_view text, std::vector<AesKey>& keys, std::string& error) {
  keys.clear();
  if (Trim(text).empty()) return true;
  for (size_t start = 0, index = 1;; ++index) {
    const size_t comma = text.find(',', start);
    const std::string_view item = Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    AesKey key;
    if (!ParseKey(item, key)) {
      error = fmt::format("key {} (\"{}\") is not 32 hexadecimal digits", index, item);
      keys.clear();
      return false;
    }
    keys.push_back(key);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

}  // namespace rex::loader
