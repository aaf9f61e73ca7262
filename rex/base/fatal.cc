/*
 * Ends the process, flushing first because abort() runs no exit handlers.
 */
#include "rex/base/fatal.h"

#include <cstdlib>

#include "rex/logging/log.h"

namespace rex {

void FatalMessage(std::string_view message) {
  log::Core().critical("fatal: {}", message);
  log::FlushAll();
  std::abort();
}

}  // namespace rex
