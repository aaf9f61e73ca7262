// Operation tables of the platform layer's classes. A table is a guest global
// of function addresses, filled on first use; slot 0 is always the deleting
// destructor, which frees the object from the system heap when bit 0 of its
// argument is set. Objects held through shared references are disposed of by
// `PlatformDispose`, which calls slot 0 with 1.
#pragma once

#include <array>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_globals.h"

template <size_t N>
struct OperationTable {
  rex::be<uint32_t> slots[N];
};

// Fills the table with the guest addresses of Functions (in slot order) the first time; returns its address.
template <auto... Functions>
uint32_t FillOperationTable(rex::GuestGlobal<OperationTable<sizeof...(Functions)>>& table) {
  if (table->slots[0] == 0) {
    const std::array<uint32_t, sizeof...(Functions)> addresses{rex::GuestAddressOfFunction<Functions>()...};
    for (size_t k = 0; k < addresses.size(); ++k) table->slots[k] = addresses[k];
  }
  return table.address();
}

// Ends the life of a platform object: its deleting destructor with the free flag.
void PlatformDispose(uint32_t object);
// Makes `out` the first shared reference to `object`, disposed of by PlatformDispose.
void PlatformShare(uint32_t out, uint32_t object);
// Frees the object from the system heap when bit 0 of flags is set.
void FreeWhenAsked(uint32_t object, uint32_t flags);

// Base classes with only their deleting destructor.
uint32_t GpuObjectTable();
uint32_t PlatformObjectTable();
uint32_t GpuObjectDelete(uint32_t object, uint32_t flags);
uint32_t PlatformObjectDelete(uint32_t object, uint32_t flags);
