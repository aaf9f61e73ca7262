/*
 * Ties object lifetime to a kernel handle: the release that takes the count to zero deletes the
 * object, whose destructor closes the handle.
 */
#include "rex/runtime/xthread.h"

#include "rex/kernel/wait.h"
#include "rex/logging/log.h"

namespace rex::system {

XObject::~XObject() { kernel::CloseHandle(handle_); }

void XObject::Release() {
  // fetch_sub returns the count before the drop, so 1 marks the last holder; acquire-release
  // ordering makes the other holders' writes visible before the delete.
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

uint32_t XObject::Wait(uint32_t /*wait_reason*/, uint32_t /*processor_mode*/, uint32_t /*alertable*/,
                       const uint32_t* timeout_ms) {
  return kernel::WaitForSingle(handle_, timeout_ms != nullptr ? *timeout_ms : kernel::kInfinite);
}

object_ref<XThread> XThread::Create(uint32_t entry, uint32_t argument, const kernel::ThreadOptions& options) {
  const kernel::Handle handle = kernel::CreateThread(entry, argument, options);
  if (handle == 0 || handle == kernel::kInvalidHandle) {
    log::Core().error("the kernel made no thread for the guest function 0x{:08X}", entry);
    return {};
  }
  // The constructor already counts one reference, which object_ref adopts without a Retain.
  return object_ref<XThread>(new XThread(handle));
}

uint32_t XThread::Resume() { return kernel::ResumeThread(handle()); }

uint32_t XThread::exit_code() const {
  uint32_t code = kernel::kStillActive;
  kernel::GetExitCode(handle(), &code);
  return code;
}

}  // namespace rex::system
