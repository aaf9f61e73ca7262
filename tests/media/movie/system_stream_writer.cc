/*
 * Builds an MPEG-1 system stream in memory, one string that grows by a complete unit per call.
 * Each method appends its start code, its length where there is one, and its fields to bytes_,
 * then returns the writer so that calls can be chained. The order of calls is the order in the
 * stream and is not checked: a regular stream begins with a pack and closes with the end code.
 * Payload supplies repeatable filler for the packets.
 */
#include "tests/media/movie/system_stream_writer.h"

namespace qvr1::testing {

namespace {

// Built from single characters, because a string literal would stop at its first zero byte.
void StartCode(std::string& out, uint8_t code) { out += std::string{'\0', '\0', '\1', static_cast<char>(code)}; }
void Byte(std::string& out, uint32_t value) { out += static_cast<char>(value & 0xFF); }
// Big-endian and 16 bits wide, so a size above 65535 loses its upper bits.
void Length(std::string& out, size_t n) {
  Byte(out, static_cast<uint32_t>(n >> 8));
  Byte(out, static_cast<uint32_t>(n));
}
// A 33-bit time in the five-byte form with markers, after the 4-bit prefix.
void Time(std::string& out, uint32_t prefix, uint64_t time) {
  // The 33 bits are split 3, 8, 7, 8 and 7, with a marker bit closing the first, third and fifth
  // byte. Time 90000 with prefix 2 becomes 21 00 05 BF 21.
  Byte(out, (prefix << 4) | ((time >> 29) & 0x0E) | 1);
  Byte(out, static_cast<uint32_t>(time >> 22));
  Byte(out, static_cast<uint32_t>((time >> 14) & 0xFE) | 1);
  Byte(out, static_cast<uint32_t>(time >> 7));
  Byte(out, static_cast<uint32_t>((time << 1) & 0xFE) | 1);
}

}  // namespace

SystemStreamWriter& SystemStreamWriter::Pack(uint64_t scr, uint32_t mux_rate) {
  StartCode(bytes_, 0xBA);
  Time(bytes_, 2, scr);
  // The 22-bit rate is split 7, 8 and 7 between a leading and a closing marker bit.
  Byte(bytes_, 0x80 | ((mux_rate >> 15) & 0x7F));
  Byte(bytes_, mux_rate >> 7);
  Byte(bytes_, ((mux_rate << 1) & 0xFE) | 1);
  return *this;
}

SystemStreamWriter& SystemStreamWriter::SystemHeader(uint8_t audio_bound, uint8_t video_bound,
                                                     const std::vector<uint8_t>& ids) {
  StartCode(bytes_, 0xBB);
  // Six fixed bytes follow the length, then three per stream: two ids give 12.
  Length(bytes_, 6 + 3 * ids.size());
  const uint32_t rate_bound = 2000;
  Byte(bytes_, 0x80 | ((rate_bound >> 15) & 0x7F));
  Byte(bytes_, rate_bound >> 7);
  Byte(bytes_, ((rate_bound << 1) & 0xFE) | 1);
  Byte(bytes_, static_cast<uint32_t>(audio_bound) << 2);
  Byte(bytes_, 0x20 | (video_bound & 0x1F));
  Byte(bytes_, 0xFF);
  for (const uint8_t id : ids) {
    Byte(bytes_, id);
    Byte(bytes_, 0xE0);  // '11', scale 1, size bound 0x0010
    Byte(bytes_, 0x10);
  }
  return *this;
}

SystemStreamWriter& SystemStreamWriter::Packet(uint8_t id, const std::string& payload, int64_t pts) {
  // The time fields are assembled first because the length before them must include them: five
  // time bytes and 100 of payload give 105.
  std::string fields;
  // For these two ids the payload follows the length directly and pts is ignored.
  if (id != 0xBF && id != 0xBE) {
    if (pts >= 0) {
      Time(fields, 2, static_cast<uint64_t>(pts));
    } else {
      // This single byte stands for a packet without a time stamp, chosen by a negative pts.
      Byte(fields, 0x0F);
    }
  }
  StartCode(bytes_, id);
  Length(bytes_, fields.size() + payload.size());
  bytes_ += fields;
  bytes_ += payload;
  return *this;
}

SystemStreamWriter& SystemStreamWriter::Raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

SystemStreamWriter& SystemStreamWriter::End() {
  StartCode(bytes_, 0xB9);
  return *this;
}

std::string Payload(uint32_t n, uint8_t seed) {
  std::string out(n, '\0');
  // The top bit is set in every byte, so no zero occurs and the filler cannot imitate a start
  // code. The pattern repeats after 128 bytes.
  for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<char>(0x80 | ((seed * 7 + i) & 0x7F));
  return out;
}

}  // namespace qvr1::testing
