// The computer opponent's command choice: when a computer fighter's command
// walk stands at a node with several children, the accepted children are
// weighed by their own opponent blocks, the level and the situation, one is
// drawn by weight, and it may wait for a delay before it is taken.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The candidates a computer fighter's command walk offers, built for one call.
struct ComAiCandidateList {
  rex::be<int16_t> candidate_count;  // +0 the current node's child count
  rex::be<int16_t> accepted_count;   // +2
  uint8_t unused_4[2];
  uint8_t player;               // +6 the fighter's player index
  uint8_t follow_up;            // +7 1 below the root
  rex::be<uint32_t> children;   // +8 the current node's child pointers
  rex::be<uint32_t> accepted;   // +12 the accepted nodes, which an answer indexes
  rex::be<uint32_t> positions;  // +16 s16 per child: its index among the accepted, or -1
};
REX_CHECK_OFFSET(ComAiCandidateList, player, 6);
REX_CHECK_OFFSET(ComAiCandidateList, positions, 16);
REX_CHECK_SIZE(ComAiCandidateList, 20);

// The answers besides an index of the accepted array.
inline constexpr int32_t kComAiPickNotNow = -1;
inline constexpr int32_t kComAiPickNothing = -2;

// The gate: -1 for a fighter the computer does not steer (control byte below
// 2), -2 under the kind 4 lock, else the choice.
int32_t ComAiPickCommand(uint32_t list);
// The choice: an index of the accepted array, -1 (not now; also while a
// deferred pick waits) or -2 (nothing); -2 while the record has no data.
int32_t ComAiPickCommandStep(uint32_t list);
