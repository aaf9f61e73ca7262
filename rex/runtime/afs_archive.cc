#include "rex/runtime/afs_archive.h"

#include <fstream>

#include "rex/logging/log.h"
#include "rex/runtime/afs_mod_cache.h"

namespace rex::filesystem {
namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kTableEntrySize = 8;

uint32_t LittleEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

std::optional<std::vector<uint8_t>> ReadRange(const std::filesystem::path& path, uint64_t offset, uint64_t size) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (static_cast<uint64_t>(file.gcount()) != size) return std::nullopt;
  return bytes;
}

}  // namespace

AfsArchive::AfsArchive(std::filesystem::path path, std::vector<Entry> entries)
    : path_(std::move(path)), region_(path_.parent_path().filename().string()), entries_(std::move(entries)) {}

std::optional<AfsArchive> AfsArchive::Open(const std::filesystem::path& path) {
  std::error_code error;
  const uint64_t file_size = std::filesystem::file_size(path, error);
  if (error) {
    log::Core().error("archive {}: cannot read it: {}", path.string(), error.message());
    return std::nullopt;
  }
  const std::optional<std::vector<uint8_t>> header = ReadRange(path, 0, std::min<uint64_t>(file_size, kHeaderSize));
  if (!header || header->size() < kHeaderSize || !std::equal(header->begin(), header->begin() + 4, "AFS")) {
    log::Core().error("archive {}: not an AFS archive", path.string());
    return std::nullopt;
  }
  const uint32_t count = LittleEndian32(header->data() + 4);
  if (kHeaderSize + uint64_t{count} * kTableEntrySize > file_size) {
    log::Core().error("archive {}: its table of {} entries runs past the end of the file", path.string(), count);
    return std::nullopt;
  }
  const std::optional<std::vector<uint8_t>> table = ReadRange(path, kHeaderSize, uint64_t{count} * kTableEntrySize);
  if (!table) {
    log::Core().error("archive {}: cannot read its table", path.string());
    return std::nullopt;
  }
  std::vector<Entry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    entries[i] = {LittleEndian32(table->data() + i * kTableEntrySize),
                  LittleEndian32(table->data() + i * kTableEntrySize + 4)};
    if (uint64_t{entries[i].offset} + entries[i].size > file_size) {
      log::Core().error("archive {}: entry {} lies past the end of the file", path.string(), i);
      return std::nullopt;
    }
  }
  return AfsArchive(path, std::move(entries));
}

std::optional<std::vector<uint8_t>> AfsArchive::ReadEntry(uint32_t index) const {
  if (index >= entries_.size()) return std::nullopt;
  if (const auto replacement = AfsFindModReplacement(region_, path_.filename().string(), index)) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(*replacement, error);
    std::optional<std::vector<uint8_t>> bytes;
    if (!error) bytes = ReadRange(*replacement, 0, size);
    if (bytes) return bytes;
    log::Core().error("mods: cannot read {}; entry {} of {} is not replaced", replacement->string(), index,
                      path_.string());
  }
  return ReadOriginalEntry(index);
}

std::optional<std::vector<uint8_t>> AfsArchive::ReadOriginalEntry(uint32_t index) const {
  if (index >= entries_.size()) return std::nullopt;
  return ReadRange(path_, entries_[index].offset, entries_[index].size);
}

}  // namespace rex::filesystem
