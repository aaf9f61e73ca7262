// The folder that holds the running executable.
#pragma once

#include <filesystem>

namespace rex::ui {

std::filesystem::path ExecutableFolder();

}  // namespace rex::ui
