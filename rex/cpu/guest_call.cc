#include "rex/cpu/guest_call.h"

namespace rex::detail {

void FailCallWithoutContext(uint32_t address) {
  Fatal("call to guest address 0x{:08X} from a host thread that runs no guest thread", address);
}

}  // namespace rex::detail
