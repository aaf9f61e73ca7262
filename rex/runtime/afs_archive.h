// The entry table of a ".afs" archive.
//
// An archive begins with "AFS\0", a little-endian 32-bit entry count and one
// {offset, size} pair of little-endian 32-bit words per entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

inline constexpr uint32_t kAfsHeaderSize = 8;
inline constexpr uint32_t kAfsTableEntrySize = 8;

struct AfsEntry {
  uint32_t offset;
  uint32_t size;
};

// The archive's entries; nothing (and a logged error naming `name`) when the file
// cannot be read, is no archive, or names an entry outside itself.
std::optional<std::vector<AfsEntry>> ReadAfsTable(File& archive, std::string_view name);

}  // namespace rex::filesystem
