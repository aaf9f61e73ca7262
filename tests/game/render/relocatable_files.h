// Relocatable files as the loader hands them out (marker '#', every offset
// from the file's start), for the tests and fuzzers of RunOnce, the
// relocators and their users: model files nested in one another, texture
// packages, entry files and shape files. Each builder makes a small file that
// holds together; a test damages it word by word.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace qvr1::testing {

class FileBytes {
 public:
  FileBytes(uint32_t size, std::string_view tag) : bytes_(size, 0) {
    bytes_[0] = '#';
    for (size_t i = 0; i < tag.size(); ++i) bytes_[1 + i] = static_cast<uint8_t>(tag[i]);
  }
  // A file written whole elsewhere.
  explicit FileBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // A big-endian word at `at`.
  FileBytes& Word(uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return *this;
  }
  FileBytes& Float(uint32_t at, float value) { return Word(at, std::bit_cast<uint32_t>(value)); }
  // A big-endian 16-bit value at `at`.
  FileBytes& Half(uint32_t at, uint16_t value) {
    bytes_[at] = static_cast<uint8_t>(value >> 8);
    bytes_[at + 1] = static_cast<uint8_t>(value);
    return *this;
  }
  FileBytes& Byte(uint32_t at, uint8_t value) {
    bytes_[at] = value;
    return *this;
  }
  // Another file's bytes at `at`: a file nested in this one.
  FileBytes& Nest(uint32_t at, const FileBytes& file) {
    std::copy(file.bytes_.begin(), file.bytes_.end(), bytes_.begin() + at);
    return *this;
  }
  // The type tag, bytes 1 to 3.
  FileBytes& Tag(std::string_view tag) {
    for (size_t i = 0; i < 3; ++i) bytes_[1 + i] = i < tag.size() ? static_cast<uint8_t>(tag[i]) : 0;
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Model files ("MDF") one after another, each but the last listing the next
// `names` times as its nested files: the first holds `levels` levels of
// nested model files.
inline FileBytes NestedModelFiles(uint32_t levels, uint32_t names = 1) {
  constexpr uint32_t kList = 40;
  const uint32_t stride = (kList + 4 * names + 63) & ~63u;
  FileBytes file((levels + 1) * stride, "MDF");
  for (uint32_t level = 0; level <= levels; ++level) {
    const uint32_t at = level * stride;
    file.Byte(at, '#').Byte(at + 1, 'M').Byte(at + 2, 'D').Byte(at + 3, 'F');
    if (level == levels) break;
    file.Word(at + 24, names).Word(at + 28, kList);
    for (uint32_t n = 0; n < names; ++n) file.Word(at + kList + 4 * n, stride);  // the next file, from this one
  }
  return file;
}

// Model data with a mesh ("MDM"): two nodes at 0x80, the first with a mesh
// record at 0x1D0; 88 bytes of vertices at 0x160 and 12 of indices at 0x1C0.
inline FileBytes ModelMeshFile() {
  FileBytes file(0x200, "MDM");
  const uint32_t header[] = {2, 0x80, 0, 0x120, 0, 0, 0x160, 88, 0x1C0, 12};
  for (uint32_t i = 0; i < std::size(header); ++i) file.Word(16 + 4 * i, header[i]);
  file.Word(0x80 + 52, 0x1D0).Word(0x80 + 56, 0xD0);
  file.Word(0x1D0 + 4, 0x1E0);
  return file;
}

// Model data without a mesh ("MDD"): one node at 0x40 whose mesh record at
// 0x100 has a group table at 0x140 of one group with one 32-byte record.
inline FileBytes ModelDataFile() {
  FileBytes file(0x1C0, "MDD");
  file.Word(16, 1).Word(20, 0x40);
  file.Word(0x40 + 52, 0x100);
  file.Word(0x100 + 8, 0x140);
  file.Word(0x140 + 12, 1);
  file.Word(0x150 + 4, 1).Word(0x150 + 8, 0x180);
  return file;
}

// A model file ("MDF") of one entry whose record's first slot starts a chain
// of two nodes, with the mesh model data of ModelMeshFile nested at 0x100.
inline FileBytes ModelFileWithChain() {
  FileBytes file(0x300, "MDF");
  file.Word(16, 1).Word(20, 0x40).Word(24, 1).Word(28, 0x30).Word(32, 1);
  file.Word(0x30, 0x100);
  file.Word(0x40 + 4, 0x60);            // the entry's records
  file.Word(0x60 + 12, 0x70);           // the record's five slots
  file.Word(0x70, 4).Word(0x78, 0xC0);  // slot 0: a chain
  file.Word(0xC0, 0xD0).Word(0xC4, 0xE0);
  return file.Nest(0x100, ModelMeshFile());
}

// A texture package ("RPK") of two images: its table at 32 names the entries
// at 0x40 and 0x70, whose 16-byte images lie at 0xA0 and 0xB0.
inline constexpr uint32_t kPackageTable = 32;
inline constexpr uint32_t kPackageEntries[2] = {0x40, 0x70};
inline FileBytes TexturePackage(uint32_t first_index = 0) {
  FileBytes file(0xC0, "RPK");
  file.Word(16, 2).Word(20, kPackageTable).Word(24, first_index);
  for (uint32_t i = 0; i < 2; ++i) {
    file.Word(kPackageTable + 4 * i, kPackageEntries[i]);
    file.Word(kPackageEntries[i] + 8, 0x00100001);  // width 16, height 1
    file.Word(kPackageEntries[i] + 16, 0x00100001);
    file.Word(kPackageEntries[i] + 20, 0xA0 + 16 * i).Word(kPackageEntries[i] + 24, 16);
  }
  return file;
}

// An entry file ("ENT") of one entry at 0x40 whose block at 0x60 holds one offset.
inline FileBytes EntryFile() {
  FileBytes file(0x80, "ENT");
  file.Word(16, 1).Word(20, 0x40).Word(24, 1);
  file.Word(0x40 + 12, 0x60);
  file.Word(0x60, 0x70);
  return file;
}

// A shape file of four entries from 16, each a 16 x 8 rectangle with one
// frame key and one part key, which names texture `texture_index` in white.
inline constexpr uint32_t kShapeEntries = 4;
inline FileBytes ShapeFile(int32_t texture_index) {
  constexpr uint32_t kTable = 16, kEntry = 64, kFrameKey = 32, kPartKey = 48;
  constexpr uint32_t kFrames = kTable + kShapeEntries * kEntry;
  constexpr uint32_t kParts = kFrames + kShapeEntries * kFrameKey;
  FileBytes file(kParts + kShapeEntries * kPartKey, "");
  file.Word(8, kShapeEntries).Word(12, kTable);
  for (uint32_t i = 0; i < kShapeEntries; ++i) {
    const uint32_t entry = kTable + i * kEntry;
    file.Float(entry, -8.0f).Float(entry + 4, -4.0f).Float(entry + 12, 1.0f);
    file.Float(entry + 16, 8.0f).Float(entry + 20, 4.0f).Float(entry + 28, 1.0f);
    file.Word(entry + 32, 1).Word(entry + 36, 1);  // periods
    file.Word(entry + 48, 1).Word(entry + 52, kFrames + i * kFrameKey);
    file.Word(entry + 56, 1).Word(entry + 60, kParts + i * kPartKey);
    const uint32_t frame = kFrames + i * kFrameKey;
    file.Float(frame + 4, 1.0f).Float(frame + 8, 1.0f).Float(frame + 16, 100.0f + 20.0f * static_cast<float>(i));
    file.Float(frame + 20, 100.0f).Float(frame + 28, 1.0f);
    const uint32_t part = kParts + i * kPartKey;
    file.Word(part + 4, static_cast<uint32_t>(texture_index));
    for (uint32_t c = 0; c < 4; ++c) file.Float(part + 16 + 4 * c, 1.0f);
    file.Float(part + 40, 1.0f).Float(part + 44, 1.0f);
  }
  return file;
}

}  // namespace qvr1::testing
