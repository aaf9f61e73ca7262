/*
 * Maps the Windows-style thread, event and wait calls onto the kernel layer. Arguments are checked
 * here, and kernel failures are turned into the return value each call promises plus a per-thread
 * last error. Closing a handle covers both the wrappers' own table and the kernel's. The
 * critical-section functions only forward a guest record address.
 */
#include "sdk/sys/threads.h"

#include <vector>

#include "rex/cpu/registration.h"
#include "rex/kernel/kernel.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/sdk_handles.h"

namespace sdk::sys {
namespace kernel = rex::kernel;
namespace {

constexpr uint32_t kHardwareThreads = 6;
// Priorities may be negative, so neither 0 nor -1 could mark a failure.
constexpr int32_t kPriorityErrorReturn = 0x7FFFFFFF;

// Turns a kernel result into the guest's 1 or 0. Every failure is reported as an invalid handle,
// and success leaves the last error as it was.
uint32_t Succeeded(bool ok) {
  if (!ok) SysSetLastError(kErrorInvalidHandle);
  return ok ? 1 : 0;
}

}  // namespace

uint32_t SysCreateThread(uint32_t /*security*/, uint32_t stack_size, uint32_t entry, uint32_t argument, uint32_t flags,
                         uint32_t id_address) {
  if (entry == 0) {
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  kernel::ThreadOptions options;
  // A size of 0 keeps the default that ThreadOptions carries.
  if (stack_size != 0) options.stack_size = stack_size;
  options.suspended = (flags & kCreateSuspended) != 0;
  const kernel::Handle handle = kernel::CreateThread(entry, argument, options);
  if (id_address != 0) {
    // The kernel call returns only a handle, so the id is read from the thread object behind it; 0
    // is stored if the handle yields no thread.
    const auto thread = kernel::HandleTable::Instance().LookupAs<kernel::Thread>(handle, kernel::ObjectType::kThread);
    rex::Store<uint32_t>(id_address, thread ? thread->id() : 0);
  }
  return handle;
}

uint32_t SysResumeThread(uint32_t thread) {
  const uint32_t previous = kernel::ResumeThread(thread);
  // The previous suspend count is the normal result, so all bits set marks the failure.
  if (previous == 0xFFFFFFFF) SysSetLastError(kErrorInvalidHandle);
  return previous;
}

uint32_t SysSuspendThread(uint32_t thread) {
  const uint32_t previous = kernel::SuspendThread(thread);
  if (previous == 0xFFFFFFFF) SysSetLastError(kErrorInvalidHandle);
  return previous;
}

uint32_t SysSetThreadPriority(uint32_t thread, int32_t priority) {
  return Succeeded(kernel::SetThreadPriority(thread, priority));
}

int32_t SysGetThreadPriority(uint32_t thread) {
  // The handle is checked first because the priority returned below has no failure value this
  // function could test.
  if (!kernel::HandleTable::Instance().LookupAs<kernel::Thread>(thread, kernel::ObjectType::kThread)) {
    SysSetLastError(kErrorInvalidHandle);
    return kPriorityErrorReturn;
  }
  return kernel::GetThreadPriority(thread);
}

int32_t SysSetThreadProcessor(uint32_t thread, uint32_t processor) {
  if (processor >= kHardwareThreads ||
      !kernel::HandleTable::Instance().LookupAs<kernel::Thread>(thread, kernel::ObjectType::kThread)) {
    // When both arguments are bad, the processor number decides the error: invalid parameter wins
    // over invalid handle.
    SysSetLastError(processor >= kHardwareThreads ? kErrorInvalidParameter : kErrorInvalidHandle);
    return -1;
  }
  // The range check above keeps the shift between 0 and 5; processor 5 gives the mask 0x20.
  kernel::SetThreadAffinity(thread, 1u << processor);
  const int32_t previous = kernel::SetThreadIdealProcessor(thread, static_cast<int32_t>(processor));
  // A negative previous processor is returned as 0, so that -1 is left to mean failure alone.
  return previous < 0 ? 0 : previous;
}

uint32_t SysGetExitCodeThread(uint32_t thread, uint32_t code_address) {
  if (code_address == 0) {
    SysSetLastError(kErrorInvalidParameter);
    return 0;
  }
  uint32_t code = 0;
  // On failure the guest's word is left untouched.
  if (!kernel::GetExitCode(thread, &code)) return Succeeded(false);
  rex::Store<uint32_t>(code_address, code);
  return 1;
}

void SysExitThread(uint32_t exit_code) { kernel::ExitCurrentThread(exit_code); }

uint32_t SysCreateEvent(uint32_t /*security*/, uint32_t manual_reset, uint32_t initial_state, uint32_t /*name*/) {
  const kernel::Handle handle = kernel::CreateEvent(manual_reset != 0, initial_state != 0);
  // Guest callers test for 0, so the kernel's invalid handle is translated. The name is not used:
  // two calls with the same name create two separate events.
  return handle == kernel::kInvalidHandle ? 0 : handle;
}

uint32_t SysSetEvent(uint32_t event) { return Succeeded(kernel::SetEvent(event)); }
uint32_t SysResetEvent(uint32_t event) { return Succeeded(kernel::ResetEvent(event)); }
uint32_t SysPulseEvent(uint32_t event) { return Succeeded(kernel::PulseEvent(event)); }

uint32_t SysWaitForSingleObject(uint32_t handle, uint32_t milliseconds) {
  const uint32_t result = kernel::WaitForSingle(handle, milliseconds);
  // Other results, a timeout among them, pass through without touching the last error.
  if (result == kernel::kWaitFailed) SysSetLastError(kErrorInvalidHandle);
  return result;
}

uint32_t SysWaitForMultipleObjects(uint32_t count, uint32_t handles, uint32_t wait_all, uint32_t milliseconds) {
  // Checked before the copy, so the count also bounds the size of the list and the guest memory
  // read.
  if (handles == 0 || count == 0 || count > kernel::kMaximumWaitObjects) {
    SysSetLastError(kErrorInvalidParameter);
    return kernel::kWaitFailed;
  }
  std::vector<kernel::Handle> list(count);
  // Handles are 32-bit guest words, so entry 2 is read at handles + 8. The wait uses this copy,
  // and later changes to the guest's array do not affect it.
  for (uint32_t i = 0; i < count; ++i) list[i] = rex::Load<uint32_t>(handles + 4 * i);
  const uint32_t result = kernel::WaitForMultiple(list, wait_all != 0, milliseconds);
  if (result == kernel::kWaitFailed) SysSetLastError(kErrorInvalidHandle);
  return result;
}

void SysSleep(uint32_t milliseconds) {
  // A sleep of 0 gives up the processor without asking for a timed wait.
  if (milliseconds == 0) {
    kernel::Yield();
  } else {
    kernel::Sleep(milliseconds);
  }
}

uint32_t SysGetTickCount() { return kernel::TickCount(); }

uint32_t SysCloseHandle(uint32_t handle) {
  // The wrappers' table is tried first and reports false for a handle it does not hold, which then
  // goes to the kernel. The two value ranges are apart, so a handle cannot close the wrong object.
  if (SdkHandles::Instance().Close(handle)) return 1;
  return Succeeded(kernel::CloseHandle(handle));
}

uint32_t SysCloseHandleAlias(uint32_t handle) { return SysCloseHandle(handle); }

}  // namespace sdk::sys

// These four stand outside sdk::sys, and each passes on the guest address of the record that holds
// the section's state.
void RtlInitializeCriticalSection(uint32_t record) { rex::kernel::InitializeCriticalSection(record); }
void RtlEnterCriticalSection(uint32_t record) { rex::kernel::EnterCriticalSection(record); }
// A failed try is an ordinary outcome, so it returns 0 and sets no last error here.
uint32_t RtlTryEnterCriticalSection(uint32_t record) { return rex::kernel::TryEnterCriticalSection(record) ? 1 : 0; }
void RtlLeaveCriticalSection(uint32_t record) { rex::kernel::LeaveCriticalSection(record); }

using namespace sdk::sys;
REX_FUNC(SysCreateThread);
REX_FUNC(SysResumeThread);
REX_FUNC(SysSuspendThread);
REX_FUNC(SysSetThreadPriority);
REX_FUNC(SysGetThreadPriority);
REX_FUNC(SysSetThreadProcessor);
REX_FUNC(SysGetExitCodeThread);
REX_FUNC(SysExitThread);
REX_FUNC(SysCreateEvent);
REX_FUNC(SysSetEvent);
REX_FUNC(SysResetEvent);
REX_FUNC(SysPulseEvent);
REX_FUNC(SysWaitForSingleObject);
REX_FUNC(SysWaitForMultipleObjects);
REX_FUNC(SysSleep);
REX_FUNC(SysGetTickCount);
REX_FUNC(SysCloseHandle);
REX_FUNC(SysCloseHandleAlias);
REX_FUNC(RtlInitializeCriticalSection);
REX_FUNC(RtlEnterCriticalSection);
REX_FUNC(RtlTryEnterCriticalSection);
REX_FUNC(RtlLeaveCriticalSection);
