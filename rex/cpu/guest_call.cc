/*
 * Holds the out-of-line failure paths of the inline guest calls: a missing context is fatal, while
 * an empty word is logged and execution continues.
 */
#include "rex/cpu/guest_call.h"

#include "rex/logging/log.h"

namespace rex::detail {

void FailCallWithoutContext(uint32_t address) {
  Fatal("call to guest address 0x{:08X} from a host thread that runs no guest thread", address);
}

void ReportEmptyWord(std::string_view table, std::string_view entry) {
  log::Cpu().error(
      "{} entry {} is called while its word is 0 (the area that fills it has not joined); nothing is called", table,
      entry);
}

}  // namespace rex::detail
