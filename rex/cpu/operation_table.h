// Operation tables: the guest function addresses that a guest object's first
// word points at, operation N in word N (rex::GuestVirtualCall calls them), and
// other tables of guest functions called by position. Tables are written slot
// by slot; a table kept in a guest global is filled the first time it is asked
// for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "rex/base/byte_order.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_globals.h"

namespace rex {

template <size_t N>
struct OperationTable {
  be<uint32_t> slots[N];
};

// One slot of a table and the guest function address it holds (0: none).
struct OperationSlot {
  uint32_t index;
  uint32_t function;
};

// Slots listed for writing, in the order they are written.
using OperationSlots = std::initializer_list<OperationSlot>;

// Slot `index` holding Function.
template <auto Function>
OperationSlot Operation(uint32_t index) {
  return {index, GuestAddressOfFunction<Function>()};
}

// A slot of an operation table named with the function its owner puts there,
// so that a reader or a tool follows a call through the slot to that function
// (imitate the builder's slots in game/platform/renderer/vertex_builder.h). The
// owner fills the slot with Operation(slot); a call through it (CallOperation)
// still reads the object's table, which a mod or a test may fill otherwise, and
// takes the arguments the function takes after the object.
template <auto Function>
struct NamedSlot {
  uint32_t index;
};

// Slot `slot` holding the function it is named with.
template <auto Function>
OperationSlot Operation(NamedSlot<Function> slot) {
  return Operation<Function>(slot.index);
}

namespace detail {
template <typename F>
struct SlotCall;
template <typename Result, typename... Params>
struct SlotCall<Result (*)(uint32_t, Params...)> {
  static Result Through(uint32_t object, uint32_t index, Params... args) {
    return GuestVirtualCall<Result>(object, index, args...);
  }
  template <auto Function>
  static Result Expecting(uint32_t object, uint32_t index, Params... args) {
    return GuestVirtualCallExpecting<Function, Result>(object, index, args...);
  }
};
}  // namespace detail

// Calls operation `slot` of `object`'s table (GuestVirtualCall) with the object first.
template <auto Function, typename... Args>
auto CallOperation(uint32_t object, NamedSlot<Function> slot, Args... args) {
  return detail::SlotCall<decltype(Function)>::Through(object, slot.index, args...);
}
// CallOperation that calls the slot's function directly while the slot holds it
// (GuestVirtualCallExpecting).
template <auto Function, typename... Args>
auto CallOperationExpecting(uint32_t object, NamedSlot<Function> slot, Args... args) {
  return detail::SlotCall<decltype(Function)>::template Expecting<Function>(object, slot.index, args...);
}
// Whether slot `slot` of `object`'s table holds the function it is named with.
template <auto Function>
bool HoldsOperation(uint32_t object, NamedSlot<Function> slot) {
  return GuestVirtualFunction(object, slot.index) == GuestAddressOfFunction<Function>();
}

// A table of joined entries, each called by a signature of its own (a function
// type such as void(int32_t player)): the call converts its arguments to the
// signature's parameters as a C++ call does, and gives the signature's result,
// so that a call with arguments the entry does not take does not build.
template <typename Signature>
struct JoinedEntry;
template <typename Result, typename... Params>
struct JoinedEntry<Result(Params...)> {
  static Result Call(uint32_t word, std::string_view table, std::string_view entry, Params... args) {
    return GuestCallJoined<Result>(word, table, entry, args...);
  }
};

// Slot `index` holding Function, which must be of the entry's signature.
template <typename Signature, auto Function>
OperationSlot JoinedOperation(uint32_t index) {
  static_assert(std::is_same_v<decltype(Function), Signature*>, "the function is not of the entry's signature");
  return Operation<Function>(index);
}

// Writes the listed slots of `table`; the other slots keep what they hold. A slot
// past the end of the table is fatal.
inline void WriteOperationSlots(std::span<be<uint32_t>> table, OperationSlots slots) {
  for (const OperationSlot& slot : slots) {
    if (slot.index >= table.size()) {
      Fatal("operation slot {} is past the end of a table of {} slots", slot.index, table.size());
    }
    table[slot.index] = slot.function;
  }
}

// Writes the listed slots the first time (while the first listed slot is 0); returns the table's address.
template <size_t N>
uint32_t FillOperationTable(GuestGlobal<OperationTable<N>>& table, OperationSlots slots) {
  if (slots.size() == 0) return table.address();
  const uint32_t first = slots.begin()->index;
  if (first >= N || table->slots[first] == 0) WriteOperationSlots(table->slots, slots);
  return table.address();
}

// Fills the table with the guest addresses of Functions, slot k with the k-th,
// the first time; returns the table's address.
template <auto... Functions>
uint32_t FillOperationTable(GuestGlobal<OperationTable<sizeof...(Functions)>>& table) {
  uint32_t index = 0;
  return FillOperationTable(table, {Operation<Functions>(index++)...});
}

}  // namespace rex
