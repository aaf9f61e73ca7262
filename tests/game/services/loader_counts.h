// What the resource loader has handed out, as a test reads it after the code
// under test closed and released what it held.
#pragma once

#include <cstdint>

#include "game/services/loader/loader.h"

namespace qvr1::testing {

inline int32_t RequestsTaken() { return gLoader->requests.taken; }
inline int32_t HandlesTaken() { return gLoader->handles.taken; }
// A handle's references; -1 once the handle is free.
inline int32_t HandleReferences(uint32_t handle) { return LoadedDataAt(handle).count; }

}  // namespace qvr1::testing
