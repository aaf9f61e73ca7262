#pragma once

#include <filesystem>

namespace rex::filesystem {

// The folder that holds the running program.
std::filesystem::path GetExecutableFolder();

}  // namespace rex::filesystem
