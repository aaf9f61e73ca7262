// Guest strings for the sdk tests: text placed in a guest block that lives as long as the object.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

class GuestBuffer {
 public:
  explicit GuestBuffer(uint32_t size) : address_(sdk::crt::calloc(1, size)) {}
  explicit GuestBuffer(std::string_view text) : GuestBuffer(static_cast<uint32_t>(text.size() + 1)) {
    rex::WriteGuestString(address_, text, static_cast<uint32_t>(text.size() + 1));
  }
  ~GuestBuffer() { sdk::crt::free(address_); }
  GuestBuffer(const GuestBuffer&) = delete;
  GuestBuffer& operator=(const GuestBuffer&) = delete;

  uint32_t address() const { return address_; }
  operator uint32_t() const { return address_; }  // NOLINT: handed to guest functions as their address
  std::string Text() const { return rex::ReadGuestString(address_); }

 private:
  uint32_t address_;
};

}  // namespace qvr1::testing
