// The framing of a fuzz input that carries several files: a head of control
// bytes, then each file as a 32-bit big-endian length and that many bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace qvr1::fuzz {

// Fills `head` and then `parts` from the input. A head or length cut off by the
// input's end reads as far as it goes; a length past the end takes what is
// left; a part keeps at most `part_max` of its bytes, the rest are skipped.
inline void SplitFuzzParts(const uint8_t* data, size_t size, std::span<uint8_t> head,
                           std::span<std::vector<uint8_t>> parts, size_t part_max) {
  size_t at = std::min(size, head.size());
  std::copy(data, data + at, head.begin());
  for (std::vector<uint8_t>& part : parts) {
    if (at + 4 > size) break;
    const size_t word = size_t{data[at]} << 24 | size_t{data[at + 1]} << 16 | size_t{data[at + 2]} << 8 | data[at + 3];
    const size_t length = std::min(size - at - 4, word);
    part.assign(data + at + 4, data + at + 4 + std::min(length, part_max));
    at += 4 + length;
  }
}

// Writes one part as `SplitFuzzParts` reads it: its length, then its bytes.
inline void WriteFuzzPart(std::ostream& out, std::span<const uint8_t> part) {
  const auto length = static_cast<uint32_t>(part.size());
  const char word[4] = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                        static_cast<char>(length >> 8), static_cast<char>(length)};
  out.write(word, 4);
  out.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
}

}  // namespace qvr1::fuzz
