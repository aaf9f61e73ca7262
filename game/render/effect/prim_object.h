// The post-effect object base: every full-screen effect of the primitive
// group, and the group's copy pass, is a guest object whose first word is its
// table of six operations (below). The base keeps an enabled byte and the
// group that holds the object.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

struct PrimGroup;

struct PrimObject {
  rex::be<uint32_t> table;
  uint8_t enabled;  // 0 after construction; the chain skips a disabled object
  uint8_t unused_5[3];
  rex::gptr<PrimGroup> owner;  // set by Attach; 0 until then
};
REX_CHECK_SIZE(PrimObject, 12);

// Operations of a primitive object's table, by slot.
inline constexpr uint32_t kPrimObjectDelete = 0;      // (flags): bit 0 frees the block after the teardown
inline constexpr uint32_t kPrimObjectAttach = 1;      // (group): stores the owner; kinds make their targets
inline constexpr uint32_t kPrimObjectRelease = 2;     // (): kinds hand their render targets back
inline constexpr uint32_t kPrimObjectDraw = 3;        // (source ref, destination ref)
inline constexpr uint32_t kPrimObjectSetEnabled = 4;  // (value): the low byte
inline constexpr uint32_t kPrimObjectIsEnabled = 5;   // () -> enabled
inline constexpr uint32_t kPrimObjectOperations = 6;

// The base: its table (no Draw), enabled 0, no owner.
uint32_t PrimObjectConstruct(uint32_t object);
// The base's teardown: its table goes back on the object.
void PrimObjectDestroy(uint32_t object);
// The base operations of the table.
uint32_t PrimObjectDelete(uint32_t object, uint32_t flags);
void PrimObjectAttach(uint32_t object, uint32_t owner);
void PrimObjectRelease(uint32_t object);
void PrimObjectSetEnabled(uint32_t object, uint32_t value);
uint32_t PrimObjectIsEnabled(uint32_t object);

using PrimObjectTable = rex::OperationTable<kPrimObjectOperations>;

// A class's table, filled the first time: its own deleting destructor,
// Attach, Release and Draw, and the base's SetEnabled and IsEnabled.
template <auto Delete, auto Attach, auto Release, auto Draw>
uint32_t FillPrimObjectTable(rex::GuestGlobal<PrimObjectTable>& table) {
  return rex::FillOperationTable<Delete, Attach, Release, Draw, &PrimObjectSetEnabled, &PrimObjectIsEnabled>(table);
}

// Constructs the base with a class that keeps every base operation but Draw.
template <auto Draw>
uint32_t PrimObjectConstructWithDraw(uint32_t object, rex::GuestGlobal<PrimObjectTable>& table) {
  PrimObjectConstruct(object);
  rex::Store(object, FillPrimObjectTable<&PrimObjectDelete, &PrimObjectAttach, &PrimObjectRelease, Draw>(table));
  return object;
}
