// A guest thread as the application layer holds it: a counted reference to a
// kernel thread. Waiting on it joins the thread.
#pragma once

#include <cstdint>

#include "rex/kernel/thread.h"
#include "rex/runtime/xobject.h"

namespace rex::system {

class XThread final : public XObject {
 public:
  // Creates a kernel thread running the guest function at `entry`; empty when the
  // kernel refuses it.
  static object_ref<XThread> Create(uint32_t entry, uint32_t argument, const kernel::ThreadOptions& options);

  // Lets a suspended thread run; returns the previous suspend count.
  uint32_t Resume();
  // kernel::kStillActive while the thread runs.
  uint32_t exit_code() const;

 private:
  using XObject::XObject;
  ~XThread() override = default;
};

}  // namespace rex::system
