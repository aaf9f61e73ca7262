// A read-only file of the runtime's file system over bytes in memory, for the fuzz
// targets that hand the runtime an archive of their input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "rex/filesystem/device.h"

namespace qvr1::fuzz {

class MemoryFile final : public rex::filesystem::File {
 public:
  explicit MemoryFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override {
    if (offset >= bytes_.size() || size == 0) return 0u;  // an empty read may name no buffer
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(size, bytes_.size() - offset));
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }
  std::optional<uint32_t> Write(uint64_t, const void*, uint32_t) override { return std::nullopt; }
  std::optional<uint64_t> Length() override { return bytes_.size(); }
  bool SetLength(uint64_t) override { return false; }
  bool Flush() override { return true; }
  bool SetWriteTime(uint64_t) override { return false; }
  std::optional<rex::filesystem::EntryInfo> Info() override { return std::nullopt; }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace qvr1::fuzz
