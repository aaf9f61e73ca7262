#include "src/mods/manifest_lines.h"

namespace qvr1::manifest {
namespace {

std::string_view TrimLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace

std::string_view TrimLineEnd(std::string_view line) {
  const size_t last = line.find_last_not_of("\t\n\r ");
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

std::optional<KeyValue> SplitKeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyValue{TrimLeadingBlanks(line.substr(0, equals)), TrimLeadingBlanks(line.substr(equals + 1))};
}

std::ifstream OpenManifest(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) return std::ifstream(file);
  std::ifstream none;
  none.setstate(std::ios::failbit);
  return none;
}

}  // namespace qvr1::manifest
