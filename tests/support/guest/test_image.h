// A test image: the image range 0x82000000-0x82690000 cleared and filled with
// just the constants and tables a test needs, as the player's image would hold them.
#pragma once

#include <cstdint>
#include <span>

#include "rex/base/byte_order.h"

namespace qvr1::testing {

class TestImage {
 public:
  // Clears the whole image range.
  TestImage();

  TestImage& Float(uint32_t address, float value);
  TestImage& Double(uint32_t address, double value);
  TestImage& Word(uint32_t address, uint32_t value);
  TestImage& Half(uint32_t address, uint16_t value);
  TestImage& Bytes(uint32_t address, std::span<const uint8_t> bytes);
  TestImage& Floats(uint32_t address, std::span<const float> values);
  TestImage& Words(uint32_t address, std::span<const uint32_t> values);

 private:
  template <rex::GuestScalar T>
  TestImage& Put(uint32_t address, T value);
};

}  // namespace qvr1::testing
