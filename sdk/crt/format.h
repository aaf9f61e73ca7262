// printf-style formatting with guest arguments.
//
// A guest argument list (va_list) is the guest address of consecutive 8-byte
// big-endian slots, one per argument: integers and pointers in the low 32 bits
// (all 64 for long long), doubles as their bits. That is how the guest's
// variadic calls lay their arguments out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rex/cpu/guest_stack.h"
#include "rex/cpu/native_adapter.h"
#include "rex/memory/guest_access.h"

namespace sdk::crt {

// Reads the slots of a guest argument list in order.
class GuestArgumentReader {
 public:
  explicit GuestArgumentReader(uint32_t list) : next_(list) {}

  uint64_t NextBits() {
    const uint64_t bits = rex::Load<uint64_t>(next_);
    next_ += 8;
    return bits;
  }
  uint32_t NextWord() { return static_cast<uint32_t>(NextBits()); }
  double NextDouble() { return std::bit_cast<double>(NextBits()); }

 private:
  uint32_t next_;
};

// Formats `format` (the C runtime's conversions, flags, widths, precisions and
// size prefixes h, hh, l, ll, L, I32, I64, z) with guest arguments. %s with a
// null pointer prints "(null)"; %n writes nothing.
std::string FormatGuest(std::string_view format, GuestArgumentReader& arguments);

// The C runtime's bounded form: with a result shorter than count it writes the
// text and a terminator and returns the length; otherwise it writes the first
// count bytes with no terminator and returns -1 (the length when it is exactly
// count). Host code wanting a string uses FormatGuest instead.
int32_t _vsnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t list);
// Unbounded: the caller's buffer must hold the whole text and its terminator.
int32_t vsprintf(uint32_t buffer, uint32_t format, uint32_t list);
// Variadic forms called from guest code: the arguments after the format come
// in the remaining integer registers.
int32_t sprintf(rex::PPCContext& context);
int32_t _snprintf(rex::PPCContext& context);

// A guest argument list on the current guest stack, for host code that calls
// the guest formatting functions: GuestArgumentList list(7u, text_address, 0.5);
class GuestArgumentList {
 public:
  template <rex::GuestValue... Args>
  explicit GuestArgumentList(Args... args) : slots_(8 * (sizeof...(Args) == 0 ? 1 : sizeof...(Args))) {
    uint32_t at = slots_.address();
    ((rex::Store<uint64_t>(at, ToSlot(args)), at += 8), ...);
  }
  uint32_t address() const { return slots_.address(); }

 private:
  template <typename T>
  static uint64_t ToSlot(T value) {
    if constexpr (std::is_floating_point_v<T>) {
      return std::bit_cast<uint64_t>(static_cast<double>(value));
    } else if constexpr (std::is_signed_v<T>) {
      return static_cast<uint64_t>(static_cast<int64_t>(value));
    } else {
      return static_cast<uint64_t>(value);
    }
  }
  rex::GuestStackAllocation slots_;
};

}  // namespace sdk::crt
