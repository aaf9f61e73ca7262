/*
 * Reads a shell command's standard output through a pipe and checks its exit status.
 */
#include "tests/support/host/command_output.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace qvr1::testing {

std::string CommandOutput(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char chunk[4096];
  while (const size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, read);
  // Closing only after end of file matters: closing earlier could end a still-writing command by
  // SIGPIPE.
  EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
  return output;
}

}  // namespace qvr1::testing
