// Access to guest memory from C++: typed views of guest addresses, big-endian
// loads and stores, typed guest pointers for record fields, and C strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_memory.h"

namespace rex {

// The host view of a guest address. T is normally a record overlay of be<> fields.
template <typename T = uint8_t>
inline T* GuestPtr(uint32_t address) {
  return reinterpret_cast<T*>(memory::GuestBase() + address);
}

// The guest address of a host pointer into guest memory.
inline uint32_t GuestAddressOf(const void* host) {
  return static_cast<uint32_t>(static_cast<const uint8_t*>(host) - memory::GuestBase());
}

template <GuestScalar T>
inline T Load(uint32_t address) {
  return LoadBigEndian<T>(GuestPtr(address));
}

template <GuestScalar T>
inline void Store(uint32_t address, T value) {
  StoreBigEndian<T>(GuestPtr(address), value);
}

// A 32-bit guest pointer field of a record, typed by what it points at.
template <typename T>
class gptr {
 public:
  constexpr gptr() = default;
  constexpr gptr(uint32_t address) : address_(address) {}  // NOLINT: a guest pointer is its address

  uint32_t address() const { return address_; }
  operator uint32_t() const { return address_; }  // NOLINT
  explicit operator bool() const { return address_ != 0; }
  gptr& operator=(uint32_t address) {
    address_ = address;
    return *this;
  }

  T* get() const { return GuestPtr<T>(address_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

 private:
  be<uint32_t> address_;
};

static_assert(sizeof(gptr<int>) == 4 && alignof(gptr<int>) == 1);

// C strings in guest memory.
size_t GuestStrlen(uint32_t address);
// Reads up to max_length bytes, stopping at the terminator.
std::string ReadGuestString(uint32_t address, size_t max_length = SIZE_MAX);
// Writes text truncated to capacity - 1 bytes, always terminated; capacity 0 writes nothing.
void WriteGuestString(uint32_t address, std::string_view text, uint32_t capacity);
// The C runtime's strncpy: copies at most count bytes of src and pads the rest
// of the count with zeros; when src is count bytes or longer, no terminator is
// written. Returns dest.
uint32_t GuestStrncpy(uint32_t dest, uint32_t src, uint32_t count);

}  // namespace rex
