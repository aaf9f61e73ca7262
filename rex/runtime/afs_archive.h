// Reading entries of a ".afs" archive, with the mods' replacements served first.
//
// An archive begins with "AFS\0", a little-endian 32-bit entry count and one
// {offset, size} pair of little-endian 32-bit words per entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rex::filesystem {

class AfsArchive {
 public:
  // Opens the archive and reads its table; nothing (and a logged error) when the file
  // cannot be read, is no archive, or names an entry outside the file.
  static std::optional<AfsArchive> Open(const std::filesystem::path& path);

  uint32_t entry_count() const { return static_cast<uint32_t>(entries_.size()); }

  // The entry's bytes: an enabled mod's replacement when there is one, else the
  // archive's own. Nothing for an index past the table or an unreadable file.
  std::optional<std::vector<uint8_t>> ReadEntry(uint32_t index) const;
  // The archive's own bytes of the entry, ignoring mods.
  std::optional<std::vector<uint8_t>> ReadOriginalEntry(uint32_t index) const;

 private:
  struct Entry {
    uint32_t offset;
    uint32_t size;
  };
  AfsArchive(std::filesystem::path path, std::vector<Entry> entries);

  std::filesystem::path path_;
  std::string region_;  // the name of the folder that holds the archive
  std::vector<Entry> entries_;
};

}  // namespace rex::filesystem
