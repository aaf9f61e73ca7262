// Status codes of the runtime's set-up and launch, shown as "{:08X}".
#pragma once

#include <cstdint>

namespace rex {

inline constexpr uint32_t kStatusSuccess = 0;
inline constexpr uint32_t kStatusUnsuccessful = 0xC0000001;
inline constexpr uint32_t kStatusNoSuchFile = 0xC000000F;
inline constexpr uint32_t kStatusInvalidParameter = 0xC000000D;
inline constexpr uint32_t kStatusAlreadySetUp = 0xC0000035;  // object name collision: set up twice
inline constexpr uint32_t kStatusNotSetUp = 0xC00000A3;      // device not ready

}  // namespace rex
