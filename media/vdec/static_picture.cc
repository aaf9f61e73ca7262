/*
 * Recognises pictures that only repeat a reference picture, from the few bits such a picture
 * takes. StaticSlice matches a slice whose first and last macroblocks have zero motion and no
 * coefficients, with everything between them skipped. For a P picture the start codes after the
 * slice are examined as well.
 */
#include "media/vdec/static_picture.h"

#include <array>

#include "media/base/bounded_bits.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vlc_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kStaticMaxIncrement = 33;
constexpr uint32_t kStaticEscapeCode = 0x008;  // macroblock_escape, 11 bits
constexpr uint32_t kStaticFirstSlice = 0x00000101;
constexpr uint32_t kStaticFollowMask =
    kMediaVideoClassPicture | kMediaVideoClassGop | kMediaVideoClassSequence | kMediaVideoClassSequenceEnd;
constexpr uint32_t kStaticPictureTypeB = 3;

struct StaticCode {
  uint32_t bits;
  uint32_t length;
};

// The macroblock_address_increment codes by increment, from the standard's list.
constexpr std::array<StaticCode, kStaticMaxIncrement + 1> StaticIncrementCodes() {
  std::array<StaticCode, kStaticMaxIncrement + 1> codes{};
  // Turns the code strings into numbers at compile time: "011" becomes bits 3 with length 3. Rows
  // outside 1 to 33, such as escape and stuffing, are passed over, and entry 0 stays empty.
  for (const auto& row : kVlcIncrementCodes) {
    if (row.value < 1 || row.value > kStaticMaxIncrement) continue;
    StaticCode code{};
    for (const char* bit = row.code; *bit != '\0'; ++bit) {
      if (*bit == ' ') continue;
      code.bits = (code.bits << 1) | (*bit == '1' ? 1u : 0u);
      ++code.length;
    }
    codes[row.value] = code;
  }
  return codes;
}
constexpr auto kStaticIncrementCodes = StaticIncrementCodes();

// Takes `length` bits when they equal `bits`.
bool StaticTake(media::BoundedBits& reader, uint32_t bits, uint32_t length) {
  // A mismatch leaves the reader in place, so another code can be tried at the same bit.
  if (!reader.Holds(length) || reader.Peek(length) != bits) return false;
  reader.Skip(length);
  return true;
}

// Each pattern is a macroblock type without coded blocks, 0010 for forward or 010 for backward,
// and two motion codes of 1, which mean zero.
bool StaticBPattern(media::BoundedBits& reader) {
  return StaticTake(reader, 0b001011, 6) || StaticTake(reader, 0b01011, 5);
}
bool StaticPPattern(media::BoundedBits& reader) { return StaticTake(reader, 0b00111, 5); }

// The first slice: start code, quantiser, no extra bit, increment 1, a pattern, the jump to the last
// macroblock, a pattern. The reads stop at the size; returns the bytes the slice's fields take, or 0.
uint32_t StaticSlice(uint32_t slice, int32_t size, int32_t macroblocks, bool (*pattern)(media::BoundedBits&)) {
  if (size <= 0) return 0;
  media::BoundedBits reader(slice, static_cast<uint32_t>(size));
  if (!StaticTake(reader, kStaticFirstSlice, 32)) return 0;
  reader.Skip(5);  // quantizer_scale
  if (!StaticTake(reader, 0, 1) || !StaticTake(reader, 1, 1) || !pattern(reader)) return 0;
  // The escapes must be exactly those needed. For 330 macroblocks the jump is 329: nine escapes
  // leave 32, whose own code must follow. A single macroblock gives 0 and is rejected.
  int64_t increment = static_cast<int64_t>(macroblocks) - 1;
  while (increment > kStaticMaxIncrement && StaticTake(reader, kStaticEscapeCode, 11)) increment -= 33;
  if (increment < 1 || increment > kStaticMaxIncrement) return 0;
  const StaticCode& code = kStaticIncrementCodes[increment];
  if (!StaticTake(reader, code.bits, code.length) || !pattern(reader)) return 0;
  return reader.cut() ? 0 : reader.EndByte();
}

}  // namespace

uint32_t MediaStaticBPicture(uint32_t slice, int32_t size, int32_t macroblocks) {
  return StaticSlice(slice, size, macroblocks, StaticBPattern) != 0 ? 1 : 0;
}

uint32_t MediaStaticPPicture(uint32_t slice, int32_t size, int32_t macroblocks) {
  const uint32_t used = StaticSlice(slice, size, macroblocks, StaticPPattern);
  if (used == 0) return 0;
  const uint32_t end = slice + static_cast<uint32_t>(size);
  uint32_t at = slice + used;
  while (at < end) {
    const uint32_t found = MediaMpegFindStartCode(at, static_cast<int32_t>(end - at), kStaticFollowMask);
    if (found == 0) return 0;
    const uint32_t kind = MediaMpegStartCodeClass(found);
    if ((kind & kMediaVideoClassPicture) != 0) {
      // picture_coding_type: the 3 bits after the 10-bit temporal_reference.
      if (end - found < 6) return 0;
      const uint32_t type = (rex::Load<uint8_t>(found + 5) >> 3) & 7;
      if (type != kStaticPictureTypeB) return 0;
    } else if ((kind & kMediaVideoClassSequenceEnd) != 0) {
      return end - found >= 4 ? 1 : 0;
    } else if ((kind & kMediaVideoClassGop) != 0) {
      if (end - found < 8) return 0;
      // The 25-bit time code fills bytes 4 to 6 and the top bit of byte 7; closed_gop is the next
      // bit, 0x40.
      const bool closed = (rex::Load<uint8_t>(found + 7) & 0x40) != 0;
      return closed ? 1 : 0;
    }
    // Without the step of one byte the search would find the same start code again.
    at = found + 1;  // a sequence header or a B-picture: search on
  }
  return 0;
}

REX_FUNC(MediaStaticBPicture);
REX_FUNC(MediaStaticPPicture);
