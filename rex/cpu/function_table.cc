/*
 * Maps guest addresses to native functions and back. Register checks an entry against Find, stores
 * the function in one of two direct indexes or the hash map, then records its address and name for
 * the reverse lookups. Find reads the indexes through globals, so they must be allocated before an
 * entry is stored; Instance sees to that by building the table on first use, whatever order the
 * static initialisers run in.
 */
#include "rex/cpu/function_table.h"

#include <algorithm>
#include <cstdlib>

#include "rex/base/fatal.h"
#include "rex/logging/log.h"

namespace rex {

namespace detail {
NativeFunction* g_code_functions = nullptr;
NativeFunction* g_generated_functions = nullptr;
uint32_t g_generated_function_count = 0;
}  // namespace detail

FunctionTable& FunctionTable::Instance() {
  static FunctionTable* const table = new FunctionTable();  // lives as long as any thread may call
  return *table;
}

NativeFunction FunctionTable::FindOther(uint32_t address) const {
  auto it = others_.find(address);
  return it == others_.end() ? nullptr : it->second;
}

FunctionTable::FunctionTable() {
  // calloc leaves the untouched pages of this 4 MiB index to the system's zero pages.
  detail::g_code_functions =
      static_cast<NativeFunction*>(std::calloc(memory::kImageCodeSize / 4, sizeof(NativeFunction)));
  if (detail::g_code_functions == nullptr) Fatal("cannot allocate the function index of the code range");
  // Each area's functions start at a base of their own, so the index covers the
  // whole range; only the pages that hold registered functions are ever touched.
  detail::g_generated_functions = static_cast<NativeFunction*>(
      std::calloc((memory::kGeneratedFunctionsEnd - memory::kGeneratedFunctionsBase) / 4, sizeof(NativeFunction)));
  if (detail::g_generated_functions == nullptr) Fatal("cannot allocate the function index of the generated range");
}

void FunctionTable::Register(const FunctionEntry* entries) {
  for (; entries->address != 0; ++entries) Register(*entries);
}

void FunctionTable::Register(const FunctionEntry& entry) {
  if (NativeFunction existing = Find(entry.address)) {
    // Repeating a registration changes nothing, and the first name stays.
    if (existing == entry.function) return;
    Fatal("guest address 0x{:08X} is registered twice: {} and {}", entry.address, names_[entry.address], entry.name);
  }
  // Unsigned subtraction wraps for an address below the base, giving a huge offset, so one
  // comparison checks both ends of the range.
  const uint32_t code_offset = entry.address - memory::kImageCodeBase;
  const uint32_t generated_offset = entry.address - memory::kGeneratedFunctionsBase;
  if ((entry.address & 3) != 0) {
    Fatal("guest function {} has the unaligned address 0x{:08X}", entry.name, entry.address);
  } else if (code_offset < memory::kImageCodeSize) {
    detail::g_code_functions[code_offset >> 2] = entry.function;
  } else if (generated_offset < memory::kGeneratedFunctionsEnd - memory::kGeneratedFunctionsBase) {
    const uint32_t index = generated_offset >> 2;
    detail::g_generated_functions[index] = entry.function;
    // This is the highest used index plus one, not a tally, and Find uses it as its bound. A first
    // function at offset 0x20 has index 8 and makes the count 9, so offsets below 36 are read from
    // the index.
    detail::g_generated_function_count = std::max(detail::g_generated_function_count, index + 1);
  } else {
    others_[entry.address] = entry.function;
  }
  // emplace keeps an existing entry: a function bound to a second address still reports its first
  // one.
  addresses_.emplace(entry.function, entry.address);
  names_[entry.address] = entry.name;
}

uint32_t FunctionTable::AddressOf(NativeFunction function) const {
  auto it = addresses_.find(function);
  return it == addresses_.end() ? 0 : it->second;
}

// Scans every name; when Bind has put one name at two addresses, map order decides which is
// returned.
uint32_t FunctionTable::AddressOfName(std::string_view name) const {
  for (const auto& [address, registered] : names_) {
    if (registered == name) return address;
  }
  return 0;
}

bool FunctionTable::Bind(uint32_t address, uint32_t function_address) {
  const NativeFunction function = Find(function_address);
  if (function == nullptr) return false;
  if (NativeFunction existing = Find(address)) return existing == function;
  Register({address, function, names_[function_address]});
  return true;
}

const char* FunctionTable::NameOf(uint32_t address) const {
  auto it = names_.find(address);
  return it == names_.end() ? nullptr : it->second;
}

void FunctionTable::FailUnknownAddress(uint32_t address) {
  Fatal("call to guest address 0x{:08X}, where no function is registered", address);
}

}  // namespace rex
