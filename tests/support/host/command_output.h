// Runs a shell command for a test that checks our results against an outside
// tool (ffprobe, a Python reference) and gives back what it wrote.
#pragma once

#include <string>

namespace qvr1::testing {

// What the command wrote to its standard output; a command that cannot start
// or that ends with a non-zero status is a test failure.
std::string CommandOutput(const std::string& command);

}  // namespace qvr1::testing
