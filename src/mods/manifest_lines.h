// The line rules shared by the readers and the writer of "manifest.txt".
#pragma once

#include <cstddef>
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

// How much of a manifest its readers take: far more than its seven values need. A
// manifest of megabytes on one line, read and drawn whole, held the launcher's Mods
// tab at a few frames a second.
inline constexpr size_t kManifestReadLimit = 64 * 1024;

struct ManifestText {
  std::string text;  // the file's first kManifestReadLimit bytes at most, never a cut UTF-8 sequence
  bool cut = false;  // the file holds more than that
};
// The manifest's text up to the limit; nothing when it does not open (OpenManifest)
// or cannot be read.
std::optional<ManifestText> ReadManifestText(const std::filesystem::path& file);

// Calls `line` with each line of the text, without its line feed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& line) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

}  // namespace qvr1::manifest
