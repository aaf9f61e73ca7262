/*
 * Resolves Linux's /proc/self/exe link to the running program and returns its parent folder; an
 * unreadable link goes to Fatal.
 */
#include "rex/filesystem/executable_folder.h"

#include "rex/base/fatal.h"

namespace rex::filesystem {

std::filesystem::path GetExecutableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) Fatal("cannot find the program's own folder: {}", error.message());
  return program.parent_path();
}

}  // namespace rex::filesystem
