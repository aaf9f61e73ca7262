// The platform layer's service that an exit routine of the global
// initialisers uses. Its owner defines it under this name; until a program
// links the owner, a use is a fatal error naming it.
#pragma once

#include <cstdint>

// Releases the seven shared references of a platform object, last to first.
[[gnu::weak]] void SystemObjectRelease(uint32_t object);
