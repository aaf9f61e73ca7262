// The scratch folder of a fuzz target that reads files: its script makes it and
// removes it (also after a crash), and names it in an environment variable.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qvr1::fuzz {

// The folder the variable names, its links resolved; the process ends when the variable is not set.
inline std::filesystem::path FuzzScratchFolder(const char* variable) {
  const char* folder = std::getenv(variable);
  if (folder == nullptr) {
    std::fprintf(stderr, "%s names no scratch folder for the fuzz target\n", variable);
    std::abort();
  }
  return std::filesystem::canonical(folder);
}

}  // namespace qvr1::fuzz
