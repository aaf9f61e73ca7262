// Guest globals: `g...` objects of the game layer that live in guest memory,
// so that records can store their addresses. A global with a fixed address
// sits there (inside the image, its first contents come from the image); every
// other global is laid out by LayOutGuestGlobals in the globals range, 16-byte
// aligned and zero at start.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/memory/guest_access.h"

namespace rex {

template <typename T>
class GuestGlobal {
 public:
  constexpr GuestGlobal() = default;

  uint32_t address() const { return address_; }
  T* get() const { return GuestPtr<T>(address_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // Where the layout writes the address; used by the registration macro.
  constexpr uint32_t* address_slot() { return &address_; }

 private:
  uint32_t address_ = 0;  // 0 until laid out, so an early use faults on the null guard
};

#define REX_DECLARE_GLOBAL(Type, name) extern ::rex::GuestGlobal<Type> name

struct GuestGlobalSlot {
  const char* name;
  uint32_t size;
  uint32_t fixed_address;  // 0 = laid out by the runtime
  uint32_t* address;
};

class GuestGlobals {
 public:
  static GuestGlobals& Instance();

  // Adds a global (its registration does, during static initialisation).
  void Register(GuestGlobalSlot& slot);
  // Assigns every registered global its address and commits the pages it needs.
  // Two fixed globals that overlap are fatal. Later calls only lay out globals
  // registered since.
  void LayOut();
  // Clears every laid-out global that has no fixed address (for tests that need a fresh start).
  void ZeroGenerated();

  const std::vector<GuestGlobalSlot*>& slots() const { return slots_; }

 private:
  GuestGlobals() = default;

  std::vector<GuestGlobalSlot*> slots_;
  uint32_t next_generated_ = memory::kGlobalsBase;
};

}  // namespace rex
