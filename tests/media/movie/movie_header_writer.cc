/*
 * Builds one 2048-byte sector in memory, zero-filled, so bytes that no step writes stay 0.
 * WriteMovieHeader lays down the shared framing, passes the sector to one of two generation
 * writers, then adds the version bytes common to both. Offsets count from the sector start, and
 * the values come from the layout unchecked, so counts may disagree with the lists.
 */
#include "tests/media/movie/movie_header_writer.h"

#include <cstring>

namespace qvr1::testing {

namespace {

// Stores the low bytes of value, least significant first: 0x1234 in 2 bytes becomes 34 12. Higher
// bits are dropped silently.
void PutLE(std::vector<uint8_t>& sector, size_t at, uint32_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) sector[at + index] = static_cast<uint8_t>(value >> (8 * index));
}
void PutBE(std::vector<uint8_t>& sector, size_t at, uint32_t value, int bytes) {
  for (int index = 0; index < bytes; ++index)
    sector[at + index] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - index)));
}
// Copies without a terminator or length check, so callers cut the text to its field first.
void PutText(std::vector<uint8_t>& sector, size_t at, const std::string& text) {
  std::memcpy(&sector[at], text.data(), text.size());
}

// Multi-byte fields are little-endian here, except the packed video dimensions.
void WriteFirstGeneration(const MovieHeaderLayout& layout, std::vector<uint8_t>& sector) {
  PutText(sector, 32, "QVR1 MOVIE HEADER FORM 1");
  PutText(sector, 96, layout.version_text.substr(0, 32));
  PutLE(sector, 128, layout.value_a, 4);
  sector[132] = static_cast<uint8_t>(layout.value_b);
  PutLE(sector, 136, layout.value_c, 2);
  PutLE(sector, 140, layout.value_d, 4);
  for (int index = 0; index < 4; ++index) {
    sector[176 + index] = layout.counts[index];
    PutLE(sector, 180 + 4 * index, layout.words[index], 4);
  }
  // Audio, video and private records share one run of 64-byte slots, so each list starts where the
  // previous one ended.
  size_t next = 384;
  for (const auto& audio : layout.audio) {
    sector[next + 24] = audio.id;
    sector[next + 25] = audio.code;
    sector[next + 26] = audio.variant;
    sector[next + 27] = audio.value_a;
    PutLE(sector, next + 28, audio.value_b, 4);
    next += 64;
  }
  for (const auto& video : layout.video) {
    sector[next + 24] = video.id;
    sector[next + 25] = video.code;
    PutLE(sector, next + 26, video.value_a, 2);
    // Packs two 12-bit sizes into 3 bytes: 320 by 240 gives 14 00 F0. A height above 4095 would
    // spill into the width.
    PutBE(sector, next + 28, (uint32_t{video.width} << 12) | video.height, 3);
    sector[next + 31] = video.rate_code;
    sector[next + 32] = video.ext_flag;
    std::memcpy(&sector[next + 33], video.ext.data(), video.ext.size());
    next += 64;
  }
  for (const uint8_t id : layout.privates) {
    sector[next + 24] = id;
    next += 64;
  }
}

void WriteSecondGeneration(const MovieHeaderLayout& layout, std::vector<uint8_t>& sector) {
  PutText(sector, 32, "QVR1 MOVIE HEADER FORM 2");
  PutText(sector, 64, layout.version_text.substr(0, 64));
  PutBE(sector, 18, layout.value_a, 2);
  for (int index = 0; index < 4; ++index) {
    sector[192 + index] = layout.counts[index];
    PutBE(sector, 196 + 4 * index, layout.words[index], 4);
  }
  size_t order = 0;
  for (const auto& audio : layout.audio) {
    // An indexed id picks its own slot, so 0xC2 lands at 480; otherwise list order decides.
    // Thirty-two slots fit before the video area at 960.
    const size_t at = 448 + 16 * (layout.indexed ? audio.id - 0xC0u : order++);
    sector[at] = audio.id;
    sector[at + 1] = audio.code;
    // Three bytes hold 24 bits, leaving the low four bits of value_a above the 20-bit value_b: 2
    // and 48000 give 20 BB 80.
    PutBE(sector, at + 2, (uint32_t{audio.value_a} << 20) | (audio.value_b & 0xFFFFF), 3);
  }
  order = 0;
  for (const auto& video : layout.video) {
    const size_t at = 960 + 64 * (layout.indexed ? video.id - 0xE0u : order++);
    sector[at] = video.id;
    sector[at + 1] = video.code;
    PutBE(sector, at + 2, video.width, 2);
    PutBE(sector, at + 4, video.height, 2);
    PutBE(sector, at + 10, video.rate_milli, 2);
    PutBE(sector, at + 12, video.value_a, 4);
    sector[at + 32] = video.ext_flag;
    std::memcpy(&sector[at + 33], video.ext.data(), video.ext.size());
  }
  // One slot per kind, so a repeated id overwrites the earlier one.
  for (const uint8_t id : layout.privates) sector[id == 0xBF ? 2016 : 1984] = id;
}

}  // namespace

std::vector<uint8_t> WriteMovieHeader(const MovieHeaderLayout& layout) {
  std::vector<uint8_t> sector(2048, 0);
  // An MPEG-1 pack header (SCR 0, mux rate 1), then the private-stream-2 packet of 2030 bytes.
  const uint8_t pack[12] = {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x03};
  std::memcpy(sector.data(), pack, sizeof(pack));
  const uint8_t packet[4] = {0x00, 0x00, 0x01, 0xBF};
  std::memcpy(&sector[12], packet, sizeof(packet));
  // The length counts from byte 18, so 18 + 2030 ends exactly at the sector's end.
  PutBE(sector, 16, 2030, 2);
  if (layout.generation == 1) {
    WriteFirstGeneration(layout, sector);
  } else {
    WriteSecondGeneration(layout, sector);
  }
  std::memcpy(&sector[56], layout.version_bytes.data(), layout.version_bytes.size());
  return sector;
}

}  // namespace qvr1::testing
