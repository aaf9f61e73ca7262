// Handles of the objects the system wrappers keep themselves (open files,
// directory searches, notification listeners). Their values lie apart from
// the kernel's handles, so one close call serves both.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace sdk::sys {

class SdkObject {
 public:
  virtual ~SdkObject() = default;
};

class SdkHandles {
 public:
  static SdkHandles& Instance();

  uint32_t Add(std::shared_ptr<SdkObject> object);
  template <typename T>
  std::shared_ptr<T> Lookup(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
  }
  bool Close(uint32_t handle);

 private:
  SdkHandles() = default;
  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, std::shared_ptr<SdkObject>> objects_;
  uint32_t next_ = 0xE0000004;  // below the kernel's handles, which start at 0xF8000004
};

}  // namespace sdk::sys
