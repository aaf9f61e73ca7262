// The making and the release of the system work block in gSystemWork.
#pragma once

#include <cstdint>

// Allocates the block from the system heap, constructs it, stores it in
// gSystemWork and builds the start-up render resources. A block that cannot be
// allocated is a fatal error.
void SystemWorkCreate(uint32_t renderer);
// Stops the block's sound, destroys and frees it and empties gSystemWork; does
// nothing while gSystemWork is empty.
void SystemWorkRelease();
