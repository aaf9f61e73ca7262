// The map of the 32-bit guest address space.
#pragma once

#include <cstdint>

namespace rex::memory {

inline constexpr uint64_t kGuestSpaceSize = 0x1'0000'0000ull;
inline constexpr uint32_t kPageSize = 0x1000;

// Nothing is ever mapped below this address, so null-pointer accesses fault.
inline constexpr uint32_t kNullGuardEnd = 0x0001'0000;

// The game's executable image: read-only data, code from 0x82080000, then writable data.
inline constexpr uint32_t kImageBase = 0x8200'0000;
inline constexpr uint32_t kImageEnd = 0x8269'0000;
inline constexpr uint32_t kImageCodeBase = 0x8208'0000;
inline constexpr uint32_t kImageCodeSize = 0x0021'DA00;

// Guest globals that have no fixed address in the image are laid out here.
inline constexpr uint32_t kGlobalsBase = 0x8300'0000;
inline constexpr uint32_t kGlobalsEnd = 0x8400'0000;

// Addresses for registered functions that have no fixed address. Nothing is
// mapped in this range: these addresses only name functions.
inline constexpr uint32_t kGeneratedFunctionsBase = 0x9000'0000;
inline constexpr uint32_t kGeneratedFunctionsEnd = 0xA000'0000;

// Arenas from which the runtime hands out committed guest memory.
enum class Arena { kHeap, kStack, kPhysical };

struct ArenaRange {
  uint32_t begin;
  uint32_t end;
};

inline constexpr ArenaRange kHeapArena{0x1000'0000, 0x7000'0000};
inline constexpr ArenaRange kStackArena{0x7000'0000, 0x8000'0000};
inline constexpr ArenaRange kPhysicalArena{0xA000'0000, 0xE000'0000};

}  // namespace rex::memory
