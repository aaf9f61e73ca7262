// The function table: every registered guest function by guest address.
//
// Registrations come from the registering files (see registration.h) and from
// the entry image's own table. Addresses inside the image's code range and in
// the range of generated addresses resolve by direct indexing; any other
// address through a hash map.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "rex/cpu/ppc_context.h"
#include "rex/memory/guest_layout.h"

namespace rex {

// A native entry: takes its arguments from the context and leaves its result there.
using NativeFunction = void (*)(PPCContext& context, uint8_t* base);

struct FunctionEntry {
  uint32_t address;  // 0 ends a table
  NativeFunction function;
  const char* name;
};

namespace detail {
// Direct-indexed ranges, read on every call by address.
extern NativeFunction* g_code_functions;       // (address - kImageCodeBase) / 4
extern NativeFunction* g_generated_functions;  // (address - kGeneratedFunctionsBase) / 4
extern uint32_t g_generated_function_count;
}  // namespace detail

class FunctionTable {
 public:
  static FunctionTable& Instance();

  // Registers a zero-terminated table. Two different functions at one address is fatal.
  void Register(const FunctionEntry* entries);
  // Registers one function, with the same check.
  void Register(const FunctionEntry& entry);

  // The function at an address, or null when nothing is registered there. The
  // direct-indexed ranges, where nearly every call lands, are read without the
  // table's instance: a call by address reaches its function in a few loads.
  static NativeFunction Find(uint32_t address);
  // The function at an address; an unregistered address is a fatal error naming it.
  static NativeFunction Resolve(uint32_t address);
  // The guest address of a native entry, 0 when it is not registered.
  uint32_t AddressOf(NativeFunction function) const;
  // The address registered under a name, 0 when there is none.
  uint32_t AddressOfName(std::string_view name) const;
  // Makes the function registered at `function_address` callable at `address` as
  // well. False (nothing changed) when nothing is registered at function_address
  // or another function already is at address.
  bool Bind(uint32_t address, uint32_t function_address);
  // The registered name at an address, or null.
  const char* NameOf(uint32_t address) const;

  [[noreturn]] static void FailUnknownAddress(uint32_t address);

 private:
  FunctionTable();
  // An address outside the direct-indexed ranges, looked up in the map.
  NativeFunction FindOther(uint32_t address) const;

  std::unordered_map<uint32_t, NativeFunction> others_;
  std::unordered_map<NativeFunction, uint32_t> addresses_;
  std::unordered_map<uint32_t, const char*> names_;
};

inline NativeFunction FunctionTable::Find(uint32_t address) {
  const uint32_t code_offset = address - memory::kImageCodeBase;
  if (code_offset < memory::kImageCodeSize) {
    // The index is made with the table, so before the first registration nothing is found.
    const NativeFunction* functions = detail::g_code_functions;
    return (address & 3) == 0 && functions != nullptr ? functions[code_offset >> 2] : nullptr;
  }
  const uint32_t generated_offset = address - memory::kGeneratedFunctionsBase;
  if (generated_offset < detail::g_generated_function_count * 4u) {
    return (address & 3) == 0 ? detail::g_generated_functions[generated_offset >> 2] : nullptr;
  }
  return Instance().FindOther(address);
}

inline NativeFunction FunctionTable::Resolve(uint32_t address) {
  NativeFunction function = Find(address);
  if (function == nullptr) [[unlikely]]
    FailUnknownAddress(address);
  return function;
}

}  // namespace rex
