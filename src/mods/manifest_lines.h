// The line rules shared by the readers and the writer of "manifest.txt".
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace qvr1::manifest {

// The line without its trailing tabs, line feeds, carriage returns and spaces.
std::string_view TrimLineEnd(std::string_view line);

struct KeyValue {
  std::string_view key;    // before the first '=', leading spaces and tabs removed
  std::string_view value;  // after it, leading spaces and tabs removed
};
// None when the line holds no '='.
std::optional<KeyValue> SplitKeyValue(std::string_view line);

// The manifest opened for reading when it is a regular file (links followed); a
// failed stream otherwise, so that a FIFO or a device named
// "manifest.txt" is never opened, where the open or the reading would not end.
std::ifstream OpenManifest(const std::filesystem::path& file);

}  // namespace qvr1::manifest
