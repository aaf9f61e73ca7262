// Calls of the decoder's handlers and kernels by the guest address a record
// or table holds: when the address is where one of the expected functions is
// registered, that function is called directly, sparing the guest call's
// dispatch; any other function installed there is called through a guest call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rex/cpu/guest_call.h"

template <auto... Functions, rex::GuestValue... Args>
inline auto MediaVdecCall(uint32_t address, Args... args) {
  using Result = decltype((Functions(args...), ...));
  if constexpr (std::is_void_v<Result>) {
    const bool direct = ((address == rex::GuestAddressOfFunction<Functions>() && (Functions(args...), true)) || ...);
    if (!direct) rex::GuestCall(address, args...);
  } else {
    Result result{};
    const bool direct =
        ((address == rex::GuestAddressOfFunction<Functions>() && (result = Functions(args...), true)) || ...);
    if (!direct) result = rex::GuestCall<Result>(address, args...);
    return result;
  }
}
