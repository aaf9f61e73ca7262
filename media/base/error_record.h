// An error record of the movie modules: the callback a caller installed with
// its user word, and the last code reported through the record. Each
// demultiplexer handle and video decoder has one, and each pool a default
// one for reports that have no handle.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct MediaErrorRecord {
  rex::be<uint32_t> callback;  // guest function (user word, code); 0 = none
  rex::be<uint32_t> user;
  rex::be<uint32_t> last_code;  // 0 after a report of 0
};
REX_CHECK_SIZE(MediaErrorRecord, 12);

void MediaErrorRecordSet(uint32_t record, uint32_t callback, uint32_t user);
// Stores the code as the record's last code and, for a non-zero code, calls
// the record's callback when it has one. Returns the code.
uint32_t MediaErrorRecordNotify(uint32_t record, uint32_t code);
