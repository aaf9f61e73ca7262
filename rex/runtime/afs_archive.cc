/*
 * Reads an archive's entry table and checks it against the file's size before returning it. The
 * steps go from size to header to table to entries, and each failure logs an error and yields
 * nothing.
 */
#include "rex/runtime/afs_archive.h"

#include <algorithm>

#include "rex/logging/log.h"

namespace rex::filesystem {
namespace {

// Assembles the value byte by byte, so the host's byte order and the pointer's alignment do not
// matter.
uint32_t LittleEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

bool ReadExactly(File& file, uint64_t offset, std::vector<uint8_t>& bytes) {
  return file.Read(offset, bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

}  // namespace

std::optional<std::vector<AfsEntry>> ReadAfsTable(File& archive, std::string_view name) {
  const std::optional<uint64_t> file_size = archive.Length();
  if (!file_size) {
    log::Core().error("archive {}: cannot read its size", name);
    return std::nullopt;
  }
  std::vector<uint8_t> header(kAfsHeaderSize);
  // The comparison covers four bytes: the literal's own terminator matches the zero after "AFS".
  if (*file_size < kAfsHeaderSize || !ReadExactly(archive, 0, header) ||
      !std::equal(header.begin(), header.begin() + 4, "AFS")) {
    log::Core().error("archive {}: not an AFS archive", name);
    return std::nullopt;
  }
  const uint32_t count = LittleEndian32(header.data() + 4);
  // Checked before the table is allocated, so a false count cannot request more memory than the
  // file's size. The product is 64-bit and cannot wrap.
  if (kAfsHeaderSize + uint64_t{count} * kAfsTableEntrySize > *file_size) {
    log::Core().error("archive {}: its table of {} entries runs past the end of the file", name, count);
    return std::nullopt;
  }
  std::vector<uint8_t> table(size_t{count} * kAfsTableEntrySize);
  if (!ReadExactly(archive, kAfsHeaderSize, table)) {
    log::Core().error("archive {}: cannot read its table", name);
    return std::nullopt;
  }
  std::vector<AfsEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    entries[i] = {LittleEndian32(table.data() + i * kAfsTableEntrySize),
                  LittleEndian32(table.data() + i * kAfsTableEntrySize + 4)};
    // An entry may end exactly at the file's end; a single one beyond it rejects the whole
    // archive.
    if (uint64_t{entries[i].offset} + entries[i].size > *file_size) {
      log::Core().error("archive {}: entry {} lies past the end of the file", name, i);
      return std::nullopt;
    }
  }
  return entries;
}

}  // namespace rex::filesystem
