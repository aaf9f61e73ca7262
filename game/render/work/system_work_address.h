// The address of the system work block, for code that passes the block on
// without reading it; the block's layout is system_work.h.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The address of the system work block, 0 before start-up and after teardown.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSystemWork);
inline uint32_t SystemWorkBlock() { return *gSystemWork; }
