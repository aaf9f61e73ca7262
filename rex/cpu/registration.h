// Registration of guest functions and guest globals.
//
// Written at global namespace scope in a .cc file, after the definition:
//
//   uint32_t MemHeapAlloc(uint32_t heap, uint32_t size, uint32_t alignment) { ... }
//   REX_FUNC(MemHeapAlloc);                    // at an address the generator assigns
//   REX_FUNC_AT(TaskRunAll, 0x82101230);       // at a fixed guest address
//   REX_FUNC_IN(sdk, strncpy);                 // sdk::strncpy, for names in a namespace
//
//   // One function per entry of an entry list: a macro LIST(FIRST, ...) that
//   // calls FIRST(Name, ...) for each entry. REX_FUNC_EACH expands the list with
//   // the macros it is given; the first defines Noted<Name> for each entry and
//   // registers it with REX_FUNC_ENTRY, and the generator reads the names from
//   // the list's definition.
//   #define NOTED_ENTRY(name, signature) ... REX_FUNC_ENTRY(Noted, name);
//   REX_FUNC_EACH(Noted, LIST, NOTED_ENTRY, OTHER_ENTRY)
//
//   REX_GLOBAL(MemHeap, gGlobalHeap);          // laid out by the runtime, zero at start
//   REX_GLOBAL_AT(be<uint32_t>, gFrame, 0x82600010);
//
// tools/gen_registry.py reads these lines (one registration per line, literal
// hexadecimal addresses, type names without commas, entry lists defined in a
// header the file includes; a line it cannot read fails the build) and defines
// each function's guest address in the area's registry. Each file registers its own functions and globals during static
// initialisation, so a program holds those of the files it links.
// Headers declare a global for other files with REX_DECLARE_GLOBAL(Type, gName).
#pragma once

#include <cstdint>

#include "rex/cpu/function_table.h"
#include "rex/cpu/native_adapter.h"
#include "rex/memory/guest_globals.h"

namespace rex {

// Adds one function to the function table during static initialisation.
struct FunctionRegistration {
  FunctionRegistration(const uint32_t& address, NativeFunction function, const char* name) {
    FunctionTable::Instance().Register({address, function, name});
  }
};

// Hands one global to the layout during static initialisation.
struct GlobalRegistration {
  explicit GlobalRegistration(GuestGlobalSlot& slot) { GuestGlobals::Instance().Register(slot); }
};

}  // namespace rex

// The address comes from the area's generated registry: a registration the
// generator did not read leaves it undefined, and the program does not link.
#define REX_FUNC_IMPL_(symbol, function, display)                                    \
  extern const uint32_t rex_address_##symbol;                                        \
  [[gnu::used]] static const ::rex::FunctionRegistration rex_registration_##symbol { \
    rex_address_##symbol, &::rex::NativeAdapter<&function>::Entry, display           \
  }

#define REX_FUNC(name) REX_FUNC_IMPL_(name, name, #name)
#define REX_FUNC_AT(name, address) REX_FUNC_IMPL_(name, name, #name)
#define REX_FUNC_IN(space, name) REX_FUNC_IMPL_(space##__##name, space::name, #space "::" #name)
#define REX_FUNC_IN_AT(space, name, address) REX_FUNC_IMPL_(space##__##name, space::name, #space "::" #name)
#define REX_FUNC_EACH(prefix, list, ...) list(__VA_ARGS__)
#define REX_FUNC_ENTRY(prefix, name) REX_FUNC_IMPL_(prefix##name, prefix##name, #prefix #name)

#define REX_GLOBAL_IMPL_(Type, name, address)                                                            \
  constinit ::rex::GuestGlobal<Type> name;                                                               \
  constinit ::rex::GuestGlobalSlot rex_global_##name{#name, sizeof(Type), address, name.address_slot()}; \
  [[gnu::used]] static const ::rex::GlobalRegistration rex_global_registration_##name { rex_global_##name }

#define REX_GLOBAL(Type, name) REX_GLOBAL_IMPL_(Type, name, 0)
#define REX_GLOBAL_AT(Type, name, address) REX_GLOBAL_IMPL_(Type, name, address)
