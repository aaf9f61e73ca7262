/*
 * Computes the buffer size in 64 bits, so a result too large for 32 bits is detected instead of
 * wrapping.
 */
#include "game/model/instance/hier_work_size.h"

#include <limits>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {
constexpr uint32_t kNodeCountOffset = 16;
// Equals the checked size of ModelInstance, the fixed part that the per-node buffers follow.
constexpr int64_t kFixedBytes = 9392;
constexpr int64_t kBytesPerNodeWord = 64;
constexpr int64_t kExtraBytesPerNode = 128;
}  // namespace

int32_t HierWorkSize(uint32_t hierarchy, uint32_t flags) {
  const int64_t nodes = rex::Load<int32_t>(hierarchy + kNodeCountOffset);
  const int64_t a = (flags & 0x1) != 0 ? 2 : 1;
  const int64_t b = (flags & 0x2) != 0 ? 4 : 2;
  // In units of 64 bytes, 1 is the world matrix, a the player states and b the poses. Ten nodes
  // with flags 0x7 give 9392 + 640 x 7 + 1280 = 15152.
  int64_t bytes = kFixedBytes + kBytesPerNodeWord * nodes * (1 + a + b);
  if ((flags & 0x4) != 0) bytes += kExtraBytesPerNode * nodes;
  if (nodes < 0 || bytes > std::numeric_limits<int32_t>::max()) {
    rex::log::Get("model").error("hierarchy 0x{:08X}: {} nodes give no work buffer size", hierarchy, nodes);
    return 0;
  }
  return static_cast<int32_t>(bytes);
}

REX_FUNC(HierWorkSize);
