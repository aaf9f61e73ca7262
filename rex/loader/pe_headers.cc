#include "rex/loader/pe_headers.h"

#include <cstring>

namespace rex::loader {
namespace {

constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr uint16_t kPowerPcBigEndianMachine = 0x01F2;

// The PE headers themselves are little-endian.
uint32_t LittleEndian(std::span<const uint8_t> bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

}  // namespace

XexResult CheckPeHeaders(std::span<const uint8_t> image) {
  if (image.size() < kNewHeaderOffsetField + 4 || image[0] != 'M' || image[1] != 'Z') {
    return XexResult::Fail(XexStatus::kBadPeImage, "the image does not start with \"MZ\"");
  }
  const uint64_t pe_offset = LittleEndian(image, kNewHeaderOffsetField, 4);
  if (pe_offset + 6 > image.size() || std::memcmp(&image[pe_offset], "PE\0\0", 4) != 0) {
    return XexResult::Fail(XexStatus::kBadPeImage, "no PE signature at 0x{:X}", pe_offset);
  }
  const uint32_t machine = LittleEndian(image, pe_offset + 4, 2);
  if (machine != kPowerPcBigEndianMachine) {
    return XexResult::Fail(XexStatus::kBadPeImage, "PE machine type 0x{:04X} is not PowerPC (0x01F2)", machine);
  }
  return {};
}

}  // namespace rex::loader
