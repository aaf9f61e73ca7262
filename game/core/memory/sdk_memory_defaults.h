// The platform libraries' own memory routines, which serve physical memory and
// every memory class the game's heap does not. They belong to the SDK layer;
// until a program links them, a call is a fatal error naming the routine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/fatal.h"

namespace sdk::sys {
[[gnu::weak]] uint32_t SysMemAllocDefault(uint32_t size, uint32_t attributes);
[[gnu::weak]] void SysMemFreeDefault(uint32_t pointer, uint32_t attributes);
[[gnu::weak]] uint32_t SysMemSizeDefault(uint32_t pointer, uint32_t attributes);
}  // namespace sdk::sys

namespace qvr1::core {

template <typename Routine>
inline Routine* RequireSdkMemoryRoutine(Routine* routine, const char* name) {
  if (routine == nullptr) rex::Fatal("{} is called but the SDK's memory routines are not linked", name);
  return routine;
}

}  // namespace qvr1::core
