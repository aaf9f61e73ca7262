// The data root: its word and the NUL-terminated path prefix of the game
// data, kept in the system work block and set by the start-up.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kDataRootCapacity = 256;

struct DataRootRecord {
  rex::be<uint32_t> present;     // 1
  char root[kDataRootCapacity];  // NUL-terminated
};
REX_CHECK_SIZE(DataRootRecord, 260);
