/*
 * Clears the whole image range, then fills it through chained calls that each return the same
 * object. Scalars are stored through Put and lists go element by element through the scalar
 * writers, so a range check comes before each store.
 */
#include "tests/support/guest/test_image.h"

#include <cstring>

#include "rex/base/fatal.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {
namespace {

// The end is exclusive and the sum is taken in 64 bits, so an address near the top of the 32-bit
// range cannot wrap round and pass. With the end at 0x82690000, four bytes at 0x8268FFFC fit and
// four at 0x8268FFFD do not.
void CheckInImage(uint32_t address, size_t size) {
  if (address < rex::memory::kImageBase || uint64_t{address} + size > rex::memory::kImageEnd) {
    rex::Fatal("test image write at 0x{:08X} (+{}) is outside the image range", address, size);
  }
}

}  // namespace

// The range is shared by the process, so constructing a second image wipes what the first one
// stored.
TestImage::TestImage() {
  std::memset(rex::GuestPtr(rex::memory::kImageBase), 0, rex::memory::kImageEnd - rex::memory::kImageBase);
}

template <rex::GuestScalar T>
TestImage& TestImage::Put(uint32_t address, T value) {
  CheckInImage(address, sizeof(T));
  rex::Store(address, value);
  return *this;
}

TestImage& TestImage::Float(uint32_t address, float value) { return Put(address, value); }
TestImage& TestImage::Double(uint32_t address, double value) { return Put(address, value); }
TestImage& TestImage::Word(uint32_t address, uint32_t value) { return Put(address, value); }
TestImage& TestImage::Half(uint32_t address, uint16_t value) { return Put(address, value); }

TestImage& TestImage::Bytes(uint32_t address, std::span<const uint8_t> bytes) {
  CheckInImage(address, bytes.size());
  std::memcpy(rex::GuestPtr(address), bytes.data(), bytes.size());
  return *this;
}

// Element i lands at address + 4 * i; earlier elements are already stored when a later one fails
// the range check.
TestImage& TestImage::Floats(uint32_t address, std::span<const float> values) {
  for (size_t i = 0; i < values.size(); ++i) Float(address + static_cast<uint32_t>(i * 4), values[i]);
  return *this;
}

TestImage& TestImage::Words(uint32_t address, std::span<const uint32_t> values) {
  for (size_t i = 0; i < values.size(); ++i) Word(address + static_cast<uint32_t>(i * 4), values[i]);
  return *this;
}

}  // namespace qvr1::testing
