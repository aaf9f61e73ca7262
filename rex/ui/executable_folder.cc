/*
 * Resolves Linux's /proc/self/exe link, so the result follows the executable and not the working
 * directory, except when the link cannot be read.
 */
#include "rex/ui/executable_folder.h"

#include "rex/logging/log.h"

namespace rex::ui {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    log::Core().error("The executable's folder is unknown ({}); using the current folder", error.message());
    return std::filesystem::current_path();
  }
  return executable.parent_path();
}

}  // namespace rex::ui
