// Writes a minidump of the crashing thread: system and process information,
// the thread with its register context and stack, the loaded modules and the
// exception record. Only async-signal-safe calls are made and no memory is
// allocated, so it can run inside a fatal-signal handler. x86-64 only.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <ucontext.h>

#include <cstdint>

namespace qvr1::crash {

struct CrashSnapshot {
  int signal_number = 0;
  const siginfo_t* info = nullptr;
  const ucontext_t* context = nullptr;
  pid_t thread_id = 0;
  pid_t process_id = 0;
  int64_t time = 0;  // seconds since 1970
  uint8_t processor_count = 1;
};

// The exception code a fault of this signal has on the console's host system
// (0xC0000005 for an access violation, and so on).
uint32_t ExceptionCodeFor(int signal_number, int signal_code);

// Writes the dump to the open file; false when a write failed.
bool WriteMinidump(int fd, const CrashSnapshot& snapshot);

}  // namespace qvr1::crash
