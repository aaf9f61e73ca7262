// Moves arguments and results between the guest context and typed C++
// functions. Integer arguments (integral and enum types) take r3-r10 in
// order, floating-point arguments f1-f13 in order, each counted on its own;
// the result goes to r3 (sign- or zero-extended) or f1. A function whose first
// parameter is `PPCContext&` receives the context itself there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "rex/cpu/ppc_context.h"

namespace rex {

template <typename T>
concept GuestIntegerValue = (std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) <= 8;
template <typename T>
concept GuestFloatValue = std::is_same_v<T, float> || std::is_same_v<T, double>;
template <typename T>
concept GuestValue = GuestIntegerValue<T> || GuestFloatValue<T>;
template <typename T>
concept GuestParameter = GuestValue<std::remove_cvref_t<T>> || std::is_same_v<T, PPCContext&>;

namespace detail {

// Register slot of each parameter: its index among the parameters of its kind.
template <typename... Args>
consteval std::array<int, sizeof...(Args)> ArgumentSlots() {
  std::array<int, sizeof...(Args)> slots{};
  int integers = 0;
  int floats = 0;
  size_t i = 0;
  ((slots[i++] = GuestFloatValue<std::remove_cvref_t<Args>> ? floats++
                 : std::is_same_v<Args, PPCContext&>        ? -1
                                                            : integers++),
   ...);
  if (integers > kIntegerArgumentCount) throw "more integer arguments than r3-r10 can carry";
  if (floats > kFloatArgumentCount) throw "more floating-point arguments than f1-f13 can carry";
  return slots;
}

template <typename T>
inline T ReadSlot(const PPCContext& context, int slot) {
  if constexpr (GuestFloatValue<T>) {
    return static_cast<T>(context.f[kFirstFloatArgument + slot]);
  } else if constexpr (std::is_same_v<T, bool>) {
    return context.r[kFirstIntegerArgument + slot] != 0;
  } else {
    return static_cast<T>(context.r[kFirstIntegerArgument + slot]);
  }
}

template <typename T>
inline void WriteSlot(PPCContext& context, int slot, T value) {
  if constexpr (GuestFloatValue<T>) {
    context.f[kFirstFloatArgument + slot] = static_cast<double>(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteSlot(context, slot, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_signed_v<T>) {
    context.r[kFirstIntegerArgument + slot] = static_cast<uint64_t>(static_cast<int64_t>(value));
  } else {
    context.r[kFirstIntegerArgument + slot] = static_cast<uint64_t>(value);
  }
}

template <typename T>
inline decltype(auto) ReadParameter(PPCContext& context, int slot) {
  if constexpr (std::is_same_v<T, PPCContext&>) {
    return context;
  } else {
    return ReadSlot<std::remove_cvref_t<T>>(context, slot);
  }
}

}  // namespace detail

template <auto Function>
struct NativeAdapter;

template <typename Result, typename... Args, Result (*Function)(Args...)>
struct NativeAdapter<Function> {
  static_assert((GuestParameter<Args> && ...), "guest functions take integers, enums, floats or PPCContext&");
  static_assert(std::is_void_v<Result> || GuestValue<Result>, "guest functions return void, an integer or a float");

  static constexpr auto kSlots = detail::ArgumentSlots<Args...>();

  static void Entry(PPCContext& context, uint8_t* /*base*/) { Invoke(context, std::index_sequence_for<Args...>{}); }

 private:
  template <size_t... I>
  static void Invoke(PPCContext& context, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<Result>) {
      Function(detail::ReadParameter<Args>(context, kSlots[I])...);
    } else {
      detail::WriteSlot<Result>(context, 0, Function(detail::ReadParameter<Args>(context, kSlots[I])...));
    }
  }
};

}  // namespace rex
