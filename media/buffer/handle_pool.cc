/*
 * Turns unusable handles into error reports, and counts set-ups so that handles in use survive a
 * second one.
 */
#include "media/buffer/handle_pool.h"

#include <cstring>

#include "media/base/media_player_errors.h"
#include "media/os/media_lock.h"

namespace media {

namespace {

// The two detail texts every buffer family shares.
constexpr char kNullHandleDetail[] = "null handle";
constexpr char kInvalidHandleDetail[] = "handle not in use";

}  // namespace

bool CheckBufferHandle(uint32_t handle, bool in_use, const char* operation) {
  if (handle == 0) {
    ReportMediaError(operation, kNullHandleDetail);
    return false;
  }
  if (!in_use) {
    ReportMediaError(operation, kInvalidHandleDetail);
    return false;
  }
  return true;
}

void BufferTableInit(rex::be<int32_t>& use_count, void* records, uint32_t bytes) {
  // The lock has to be set up before the scope below can take it.
  MediaGlobalLockInit();
  GlobalLockScope hold;
  if (use_count == 0) std::memset(records, 0, bytes);
  use_count = use_count + 1;
}

void BufferTableFinish(rex::be<int32_t>& use_count, void* records, uint32_t bytes) {
  {
    GlobalLockScope hold;
    use_count = use_count - 1;
    if (use_count == 0) std::memset(records, 0, bytes);
  }
  // The inner block has released the lock by now; it must not be shut down while held.
  MediaGlobalLockFinish();
}

}  // namespace media
