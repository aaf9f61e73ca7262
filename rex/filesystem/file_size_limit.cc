/*
 * Installs an empty handler for SIGXFSZ and logs the reason if that fails, leaving the process to
 * run on.
 */
#include "rex/filesystem/file_size_limit.h"

#include <signal.h>

#include <cerrno>
#include <cstring>

#include "rex/logging/log.h"

namespace rex::filesystem {
namespace {

void OnFileSizeLimit(int /*signal_number*/) {}

}  // namespace

void FailWritesPastTheFileSizeLimit() {
  struct sigaction action {};
  action.sa_handler = OnFileSizeLimit;
  // SA_RESTART lets restartable system calls resume after the handler returns.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGXFSZ, &action, nullptr) != 0) {
    log::Core().error("The handler of the file-size limit could not be installed: {}", std::strerror(errno));
  }
}

}  // namespace rex::filesystem
