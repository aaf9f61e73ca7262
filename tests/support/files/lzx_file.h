// Compressed files built by hand: a header and blocks that are LZX streams of
// one uncompressed block each (no E8 translation, block type 3, 24-bit size,
// padding to 16 bits, the three repeat offsets, the bytes, a pad byte after an
// odd count).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvr1::testing {

inline void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline std::vector<uint8_t> UncompressedLzxBlock(const std::vector<uint8_t>& payload) {
  const uint32_t size = static_cast<uint32_t>(payload.size());
  const uint32_t bits = (3u << 28) | (size << 4);
  std::vector<uint8_t> stream = {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24),
                                 static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
  for (int r = 0; r < 3; ++r) stream.insert(stream.end(), {1, 0, 0, 0});
  stream.insert(stream.end(), payload.begin(), payload.end());
  if (size % 2 != 0) stream.push_back(0);
  return stream;
}

struct LzxFileShape {
  uint32_t magic = 0x0FF512EE;
  uint8_t major = 1;
  uint8_t minor = 3;
  uint32_t size_high = 0;
  uint32_t window = 0x20000;
};

// The payload cut into blocks of `block_size` bytes behind a header.
inline std::vector<uint8_t> CompressedFile(const std::vector<uint8_t>& payload, uint32_t block_size,
                                           const LzxFileShape& shape = {}) {
  std::vector<uint8_t> file;
  PutWord(file, shape.magic);
  file.insert(file.end(), {shape.major, shape.minor, 0, 0});
  PutWord(file, 0);  // context flags
  PutWord(file, 0);
  PutWord(file, shape.window);
  PutWord(file, 0);
  PutWord(file, shape.size_high);
  PutWord(file, static_cast<uint32_t>(payload.size()));
  PutWord(file, 0);
  PutWord(file, 0);
  PutWord(file, block_size);
  PutWord(file, 0);
  for (size_t at = 0; at < payload.size(); at += block_size) {
    const size_t end = std::min(payload.size(), at + block_size);
    const auto block = UncompressedLzxBlock({payload.begin() + at, payload.begin() + end});
    PutWord(file, static_cast<uint32_t>(block.size()));
    file.insert(file.end(), block.begin(), block.end());
  }
  return file;
}

// A compressed file whose header promises blocks that are not there: its load fails.
inline std::vector<uint8_t> TruncatedCompressedFile() {
  std::vector<uint8_t> file = CompressedFile(std::vector<uint8_t>(3000, 5), 0x8000);
  file.resize(60);
  return file;
}

}  // namespace qvr1::testing
