// Guest critical sections: 28-byte records in guest memory, re-entrant, with
// the owning thread recorded. The lock's whole state lives in the record, so an
// all-zero record is a free lock and clearing a record discards it; contended
// waits park on the record's lock word.
//
// Record layout (big-endian words):
//   +0  initialised marker (1 once initialised)
//   +4  spin count
//   +8  lock word: 0 free, 1 held, 2 held with waiters
//   +12 recursion count
//   +16 owning thread id (0 when free)
//   +20 two reserved words
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

namespace rex::kernel {

struct CriticalSectionRecord {
  be<uint32_t> initialised;
  be<uint32_t> spin_count;
  be<uint32_t> lock_word;
  be<uint32_t> recursion_count;
  be<uint32_t> owner_thread;
  be<uint32_t> reserved[2];
};
REX_CHECK_SIZE(CriticalSectionRecord, 28);

inline constexpr uint32_t kCriticalSectionSize = sizeof(CriticalSectionRecord);

// The record's guest address must be a multiple of 4.
void InitializeCriticalSection(uint32_t record, uint32_t spin_count = 0);
void EnterCriticalSection(uint32_t record);
bool TryEnterCriticalSection(uint32_t record);
// Leaving a section the calling thread does not hold is a fatal error.
void LeaveCriticalSection(uint32_t record);
// Whether the calling thread holds the section.
bool OwnsCriticalSection(uint32_t record);

}  // namespace rex::kernel
