// Bytes placed in guest memory on a 2048-byte boundary (the alignment the
// sound library's banks and set-up data arrive with), freed with the object.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

class GuestBlob {
 public:
  explicit GuestBlob(const std::vector<uint8_t>& bytes);
  ~GuestBlob();
  GuestBlob(const GuestBlob&) = delete;
  GuestBlob& operator=(const GuestBlob&) = delete;

  uint32_t address() const { return address_; }
  uint32_t size() const { return size_; }

 private:
  uint32_t block_;
  uint32_t address_;
  uint32_t size_;
};

}  // namespace qvr1::testing
