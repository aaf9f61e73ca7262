// Threads, events, waits, sleeps, clocks, handles and critical sections for
// guest code, over the runtime's kernel objects. Booleans are 1 or 0;
// failures set the last error.
#pragma once

#include <cstdint>

namespace sdk::sys {

inline constexpr uint32_t kCreateSuspended = 4;

// Runs the guest function `entry` with `argument` on a new thread; stack size 0
// takes the default. Stores the thread id through `id_address` when it is not 0.
uint32_t SysCreateThread(uint32_t security, uint32_t stack_size, uint32_t entry, uint32_t argument, uint32_t flags,
                         uint32_t id_address);
// The previous suspend count, or 0xFFFFFFFF for a handle that is no thread.
uint32_t SysResumeThread(uint32_t thread);
uint32_t SysSuspendThread(uint32_t thread);
uint32_t SysSetThreadPriority(uint32_t thread, int32_t priority);
// The priority, or 0x7FFFFFFF for a handle that is no thread.
int32_t SysGetThreadPriority(uint32_t thread);
// Binds the thread to hardware thread 0-5; the previous one, or -1 on failure.
int32_t SysSetThreadProcessor(uint32_t thread, uint32_t processor);
// Stores 259 while the thread runs, else its exit code.
uint32_t SysGetExitCodeThread(uint32_t thread, uint32_t code_address);
void SysExitThread(uint32_t exit_code);

// A manual- or auto-reset event; 0 on failure.
uint32_t SysCreateEvent(uint32_t security, uint32_t manual_reset, uint32_t initial_state, uint32_t name);
uint32_t SysSetEvent(uint32_t event);
uint32_t SysResetEvent(uint32_t event);
uint32_t SysPulseEvent(uint32_t event);

// The wait time-out that never ends.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;
// 0 when signalled, 258 on time-out, 0xFFFFFFFF on failure; kWaitForever waits forever.
uint32_t SysWaitForSingleObject(uint32_t handle, uint32_t milliseconds);
// `handles` is a guest array of handle words; the result is 0 + the index of the first signalled one.
uint32_t SysWaitForMultipleObjects(uint32_t count, uint32_t handles, uint32_t wait_all, uint32_t milliseconds);
// 0 yields.
void SysSleep(uint32_t milliseconds);
// Milliseconds that wrap at 32 bits.
uint32_t SysGetTickCount();

uint32_t SysCloseHandle(uint32_t handle);
uint32_t SysCloseHandleAlias(uint32_t handle);

}  // namespace sdk::sys

// The runtime's critical sections on 28-byte guest records, under the names game code uses.
void RtlInitializeCriticalSection(uint32_t record);
void RtlEnterCriticalSection(uint32_t record);
uint32_t RtlTryEnterCriticalSection(uint32_t record);
void RtlLeaveCriticalSection(uint32_t record);
