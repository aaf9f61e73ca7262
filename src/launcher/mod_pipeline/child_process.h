// A child process started from an argument vector (no shell, no command-line
// text to re-parse), its standard output and standard error read together
// through one pipe, its standard input the launcher's own. One implementation
// per host: child_process_posix.cc here; a Windows one builds the command line
// with each argument escaped for CreateProcessW and reads the pipe the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr1::launcher {

struct ChildProcessResult {
  bool started = false;
  // When not started: why, in the host's terms ("errno 2", "WinError 2").
  std::string start_error;
  // When started: the exit code; 128 + the signal number for a process ended by a signal.
  uint32_t exit_code = 0;
};

inline constexpr size_t kChildOutputChunk = 4096;

// Runs arguments[0] (looked up in PATH when it has no separator) with the rest
// as its arguments, in the launcher's environment with the "NAME=value" entries
// of `environment` added (each replacing a variable of that name), hands the
// output to on_output in chunks of at most kChildOutputChunk bytes as it
// arrives, and waits for the process to end.
ChildProcessResult RunChildProcess(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& environment,
                                   const std::function<void(std::string_view)>& on_output);

}  // namespace qvr1::launcher
