// Test support: an MPEG-1 system stream written byte by byte from a plain
// list of packs, system headers and packets, apart from the demultiplexer
// under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvr1::testing {

class SystemStreamWriter {
 public:
  // A pack header with the clock reference `scr` (90 kHz) and the mux rate in 50-byte units.
  SystemStreamWriter& Pack(uint64_t scr = 0, uint32_t mux_rate = 2000);
  // A system header listing `ids` with the given bounds.
  SystemStreamWriter& SystemHeader(uint8_t audio_bound, uint8_t video_bound, const std::vector<uint8_t>& ids);
  // A packet of `id` around `payload`; `pts` < 0: none. Private stream 2 and
  // padding packets carry no stamp field.
  SystemStreamWriter& Packet(uint8_t id, const std::string& payload, int64_t pts = -1);
  SystemStreamWriter& Raw(const std::string& bytes);
  SystemStreamWriter& End();
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// `n` bytes that start no start code and differ from packet to packet.
std::string Payload(uint32_t n, uint8_t seed);

}  // namespace qvr1::testing
