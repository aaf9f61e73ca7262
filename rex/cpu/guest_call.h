// Calls of guest functions by guest address, the way game code calls a
// function pointer stored in a record or an operation of a guest object's
// table. The call runs on the current guest thread's context.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/base/fatal.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/native_adapter.h"
#include "rex/memory/guest_access.h"

namespace rex {

namespace detail {
[[noreturn]] void FailCallWithoutContext(uint32_t address);
void ReportEmptyWord(std::string_view table, std::string_view entry);

template <typename... Args, size_t... I>
inline void WriteArguments(PPCContext& context, std::index_sequence<I...>, Args... args) {
  [[maybe_unused]] static constexpr auto kSlots = ArgumentSlots<Args...>();
  (WriteSlot<Args>(context, kSlots[I], args), ...);
}
}  // namespace detail

// Calls the function registered at `address` with the given arguments and
// returns its result as R (void, an integer or a float type).
template <typename Result = void, GuestValue... Args>
inline Result GuestCall(uint32_t address, Args... args) {
  PPCContext* context = CurrentContext();
  if (context == nullptr) [[unlikely]]
    detail::FailCallWithoutContext(address);
  detail::WriteArguments(*context, std::index_sequence_for<Args...>{}, args...);
  FunctionTable::Resolve(address)(*context, memory::GuestBase());
  if constexpr (!std::is_void_v<Result>) return detail::ReadSlot<Result>(*context, 0);
}

// GuestCall through a function word that may be empty: a word of 0 holds no
// function, and the call then does nothing and gives Result{}.
template <typename Result = void, GuestValue... Args>
inline Result GuestCallIfSet(uint32_t address, Args... args) {
  if (address == 0) return Result();
  return GuestCall<Result>(address, args...);
}

// GuestCall through the word of a table's entry that an area fills when it joins
// the game at start-up: a word of 0 means that the area never filled it. The
// call then logs an error naming the table and the entry, does nothing and gives Result{}.
template <typename Result = void, GuestValue... Args>
inline Result GuestCallJoined(uint32_t address, std::string_view table, std::string_view entry, Args... args) {
  if (address == 0) [[unlikely]] {
    detail::ReportEmptyWord(table, entry);
    return Result();
  }
  return GuestCall<Result>(address, args...);
}

// The address in slot `index` of a guest object's table of function addresses
// (the table's address is the object's first word).
inline uint32_t GuestVirtualFunction(uint32_t object, uint32_t index) {
  return Load<uint32_t>(Load<uint32_t>(object) + index * 4);
}

// Calls operation `index` of a guest object's table, with the object as the first argument.
template <typename Result = void, GuestValue... Args>
inline Result GuestVirtualCall(uint32_t object, uint32_t index, Args... args) {
  return GuestCall<Result>(GuestVirtualFunction(object, index), object, args...);
}

// The guest address under which a C++ function is registered; fatal when it is not.
template <auto Function>
inline uint32_t GuestAddressOfFunction() {
  static const uint32_t address = [] {
    const uint32_t found = FunctionTable::Instance().AddressOf(&NativeAdapter<Function>::Entry);
    if (found == 0) Fatal("a function that is not registered was asked for its guest address");
    return found;
  }();
  return address;
}

// GuestVirtualCall for an operation whose slot normally holds `Function`: while
// the slot holds the address `Function` is registered under, it is called
// directly, sparing the guest call's dispatch; any other function installed in
// the slot is called through a guest call.
template <auto Function, typename Result = void, GuestValue... Args>
inline Result GuestVirtualCallExpecting(uint32_t object, uint32_t index, Args... args) {
  const uint32_t address = GuestVirtualFunction(object, index);
  if (address == GuestAddressOfFunction<Function>()) return static_cast<Result>(Function(object, args...));
  return GuestCall<Result>(address, object, args...);
}

}  // namespace rex
