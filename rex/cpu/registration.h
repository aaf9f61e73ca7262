// Registration of guest functions and guest globals.
//
// Written at global namespace scope in a .cc file, after the definition:
//
//   uint32_t MemHeapAlloc(uint32_t heap, uint32_t size, uint32_t alignment) { ... }
//   REX_FUNC(MemHeapAlloc);                    // at an address the generator assigns
//   REX_FUNC_AT(TaskRunAll, 0x82101230);       // at a fixed guest address
//   REX_FUNC_IN(sdk, strncpy);                 // sdk::strncpy, for names in a namespace
//
//   REX_GLOBAL(MemHeap, gGlobalHeap);          // laid out by the runtime, zero at start
//   REX_GLOBAL_AT(be<uint32_t>, gFrame, 0x82600010);
//
// tools/gen_registry.py reads these lines (one registration per line, literal
// hexadecimal addresses, type names without commas) and writes each area's
// registry: the zero-terminated function table and the list of globals.
// Headers declare a global for other files with REX_DECLARE_GLOBAL(Type, gName).
#pragma once

#include "rex/cpu/function_table.h"
#include "rex/cpu/native_adapter.h"
#include "rex/memory/guest_globals.h"

#ifndef QVR1_AREA_ANCHOR
#error "registering sources must belong to an area (qvr1_add_area or qvr1_add_test_suite)"
#endif

// A reference to the area's registry that pulls it into every link that uses this file.
#define REX_ANCHOR_USE_(symbol)           \
  extern const int QVR1_AREA_ANCHOR;      \
  [[gnu::used]] static const int* const symbol = &QVR1_AREA_ANCHOR

#define REX_FUNC_IMPL_(symbol, function)                                         \
  extern const ::rex::NativeFunction rex_native_##symbol;                        \
  constinit const ::rex::NativeFunction rex_native_##symbol = &::rex::NativeAdapter<&function>::Entry; \
  REX_ANCHOR_USE_(rex_anchor_function_##symbol)

#define REX_FUNC(name) REX_FUNC_IMPL_(name, name)
#define REX_FUNC_AT(name, address) REX_FUNC_IMPL_(name, name)
#define REX_FUNC_IN(space, name) REX_FUNC_IMPL_(space##__##name, space::name)
#define REX_FUNC_IN_AT(space, name, address) REX_FUNC_IMPL_(space##__##name, space::name)

#define REX_GLOBAL_IMPL_(Type, name, address)                                           \
  constinit ::rex::GuestGlobal<Type> name;                                              \
  extern ::rex::GuestGlobalSlot rex_global_##name;                                      \
  constinit ::rex::GuestGlobalSlot rex_global_##name{#name, sizeof(Type), address, name.address_slot()}; \
  REX_ANCHOR_USE_(rex_anchor_global_##name)

#define REX_GLOBAL(Type, name) REX_GLOBAL_IMPL_(Type, name, 0)
#define REX_GLOBAL_AT(Type, name, address) REX_GLOBAL_IMPL_(Type, name, address)
