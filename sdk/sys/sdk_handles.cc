/*
 * Hands out handles in steps of 4 from one locked table; closing drops the table's reference, and
 * an object still in use elsewhere lives on.
 */
#include "sdk/sys/sdk_handles.h"

namespace sdk::sys {

SdkHandles& SdkHandles::Instance() {
  static SdkHandles handles;
  return handles;
}

uint32_t SdkHandles::Add(std::shared_ptr<SdkObject> object) {
  std::lock_guard lock(mutex_);
  const uint32_t handle = next_;
  next_ += 4;
  objects_.emplace(handle, std::move(object));
  return handle;
}

bool SdkHandles::Close(uint32_t handle) {
  std::lock_guard lock(mutex_);
  return objects_.erase(handle) > 0;
}

}  // namespace sdk::sys
