// The overlapped record of asynchronous user-service requests (enumerations,
// achievement writes): the request's status word first, its result (a count)
// next, and the event that is signalled when the request completes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::sys {

struct XOverlapped {
  rex::be<uint32_t> status;  // kErrorIoPending while the request runs, then its result code
  rex::be<uint32_t> result;  // what the request produced (items enumerated)
  rex::be<uint32_t> context;
  rex::be<uint32_t> event;  // 0 = none
  rex::be<uint32_t> completion_routine;
  rex::be<uint32_t> completion_context;
  rex::be<uint32_t> extended_error;
};
REX_CHECK_SIZE(XOverlapped, 28);
REX_CHECK_OFFSET(XOverlapped, event, 12);

// Ends a request: stores its result and status, then signals the record's event.
void CompleteOverlapped(uint32_t overlapped, uint32_t status, uint32_t result);

// The request's status, or kErrorIoIncomplete while it runs and `wait` is 0;
// with `wait` set it returns once the request has completed. Stores the
// request's result through `result_address` when that is not 0.
uint32_t SysGetOverlappedResultXam(uint32_t overlapped, uint32_t result_address, uint32_t wait);

}  // namespace sdk::sys
