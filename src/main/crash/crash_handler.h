// What the process does when it crashes: a fault (bad memory access, illegal
// instruction, arithmetic fault) anywhere in the process writes one crash dump
// "crash_%Y%m%d_%H%M%S.dmp" (local time) into the current folder and reports the
// fault on standard error before the process ends by the signal; std::terminate
// logs and aborts.
#pragma once

#include <cstdint>
#include <string>

namespace qvr1::crash {

// Installs both handlers for the rest of the process's life. Call once, on the
// thread whose stack overflow should still leave a dump (the UI thread).
void InstallCrashHandlers();

// The dump file name for a local time given as "%Y%m%d_%H%M%S" fields, formatted
// without the C library (the fault handler may not call it).
void FormatDumpName(int64_t local_seconds_since_1970, char (&name)[32]);

}  // namespace qvr1::crash
