// Placing a file at its entry of an archive being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qvr1::testing {

// Puts `bytes` at entry `id`; the vector grows as needed.
inline void PutArchiveEntry(std::vector<std::vector<uint8_t>>& entries, int32_t id, std::vector<uint8_t> bytes) {
  const auto entry = static_cast<size_t>(id);
  if (entries.size() <= entry) entries.resize(entry + 1);
  entries[entry] = std::move(bytes);
}

}  // namespace qvr1::testing
