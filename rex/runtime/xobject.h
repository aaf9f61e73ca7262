// Reference-counted objects over kernel handles, as the application layer holds
// them: an object keeps its kernel handle open until its last reference is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "rex/kernel/kernel_object.h"

namespace rex::system {

class XObject {
 public:
  XObject(const XObject&) = delete;
  XObject& operator=(const XObject&) = delete;

  kernel::Handle handle() const { return handle_; }

  // Takes one more reference.
  void Retain() { references_.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one closes the handle and destroys the object.
  void Release();

  // Blocks until the object is signalled or `timeout_ms` (null: no time-out) has
  // passed. The wait reason, processor mode and alertable switch are accepted for
  // the console's form and have no effect. Returns 0 when signalled, 258 on
  // time-out (kernel::kWaitTimeout), kernel::kWaitFailed for a closed handle.
  uint32_t Wait(uint32_t wait_reason, uint32_t processor_mode, uint32_t alertable, const uint32_t* timeout_ms);

 protected:
  // Adopts the handle; the object starts with one reference.
  explicit XObject(kernel::Handle handle) : handle_(handle) {}
  virtual ~XObject();

 private:
  kernel::Handle handle_;
  std::atomic<uint32_t> references_{1};
};

// One counted reference to an XObject (or a subclass); empty or owning exactly one reference.
template <typename T>
class object_ref {
 public:
  object_ref() = default;
  // Adopts one reference the caller holds.
  explicit object_ref(T* object) : object_(object) {}
  object_ref(const object_ref& other) : object_(other.object_) {
    if (object_) object_->Retain();
  }
  object_ref(object_ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  object_ref& operator=(object_ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~object_ref() { reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Hands the reference to the caller, who releases it.
  T* release() { return std::exchange(object_, nullptr); }
  void reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }

 private:
  T* object_ = nullptr;
};

}  // namespace rex::system
