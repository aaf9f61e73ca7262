// Test support: writes movie header sectors of both generations from a plain
// description, byte by byte as the format lays them out, apart from the
// readers under test.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qvr1::testing {

struct MovieHeaderAudio {
  uint8_t id = 0xC0;
  uint8_t code = 0;     // the generation's coding byte
  uint8_t variant = 0;  // first generation: byte 26
  uint8_t value_a = 0;
  uint32_t value_b = 0;  // second generation: 20 bits
};

struct MovieHeaderVideo {
  uint8_t id = 0xE0;
  uint8_t code = 0;
  uint32_t value_a = 0;  // first generation: 16 bits
  uint16_t width = 0;    // first generation: 12 bits
  uint16_t height = 0;
  uint8_t rate_code = 0;    // first generation
  uint16_t rate_milli = 0;  // second generation
  uint8_t ext_flag = 0;
  std::array<uint8_t, 6> ext{};  // bytes 33 to 38
};

struct MovieHeaderLayout {
  int generation = 1;
  std::array<uint8_t, 4> version_bytes{1, 10, 0, 0};  // bytes 56 to 59
  std::string version_text = "VER 1.10";              // empty: no text
  uint32_t value_a = 0, value_b = 0, value_c = 0, value_d = 0;
  std::array<uint8_t, 4> counts{};  // summary count 0, audio, video, summary count 3
  std::array<uint32_t, 4> words{};  // summary words 0 to 3
  std::vector<MovieHeaderAudio> audio;
  std::vector<MovieHeaderVideo> video;
  std::vector<uint8_t> privates;  // 0xBD goes to slot 1, 0xBF to slot 2
  bool indexed = false;           // second generation: descriptors at id - base instead of in order
};

// The 2048-byte sector: pack header, private-stream-2 packet, header body.
std::vector<uint8_t> WriteMovieHeader(const MovieHeaderLayout& layout);

}  // namespace qvr1::testing
