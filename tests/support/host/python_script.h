// Runs a short Python program, for tests that check our files with an
// independent reader or writer (Python's own TOML reader, for example).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// Runs the program text with the given arguments and returns what it printed
// (standard output and error). A failed run is a test failure.
std::string RunPythonScript(std::string_view program, const std::vector<std::string>& arguments);
// The same with the given interpreter (one that has a module the build's lacks).
std::string RunPythonScriptWith(std::string_view interpreter, std::string_view program,
                                const std::vector<std::string>& arguments);

}  // namespace qvr1::testing
