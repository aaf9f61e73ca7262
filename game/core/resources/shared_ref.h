// Guest shared references: two words {object, control block}. The 16-byte
// control block counts uses and weak uses atomically; when the last use goes,
// its dispose function (a guest function taking the object) destroys the
// object, and when the last weak use goes the block itself returns to the
// system heap. A vector of references is a GuestVector (vector_record.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/resources/vector_record.h"
#include "rex/base/byte_order.h"

struct SharedRef {
  rex::be<uint32_t> object;
  rex::be<uint32_t> control;  // 0 when there is none
};
REX_CHECK_SIZE(SharedRef, 8);

struct SharedControl {
  rex::be<uint32_t> dispose;  // guest function called with the object when the last use goes
  rex::be<uint32_t> uses;
  rex::be<uint32_t> weak_uses;  // the uses together count as one weak use
  rex::be<uint32_t> object;
};
REX_CHECK_SIZE(SharedControl, 16);

// Makes ref the first reference to object, with a new control block (from the
// system heap) that disposes of it through `dispose`. When no control block
// can be made, the object is disposed of at once and ref is left empty.
uint32_t StdSharedFromPointer(uint32_t ref, uint32_t object, uint32_t dispose);
// Copy assignment: a use of the source's control block is added, the
// destination's previous control block released.
uint32_t SharedPtrAssign(uint32_t destination, uint32_t source);
// Drops one use of a control block (0 is ignored).
void StdSharedRelease(uint32_t control);
// Appends a copy of ref (one more use) to the vector; the storage grows on the
// system heap. A vector that cannot grow is left as it was, with a logged error.
void StdSharedVectorPushBack(uint32_t vector, uint32_t ref);

// The number of uses of a control block (0 for none).
uint32_t SharedUseCount(uint32_t control);
