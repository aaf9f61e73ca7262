// Script commands that keep the player's story progress in the scene flow's
// progress data (gSceneParams): the two sets of flag words, the counter held
// to nine decimal digits, the selection word, the progress word that only
// rises, the unlock bytes, whose changes run the flow's unlock check, and the
// byte table; and one that reads the game state's language word. Each reads
// its words from the script stack (word 0 the last pushed), leaves any answer
// in v0 and returns 1. An index outside its data (flag word, selection group,
// unlock number, table byte) is refused with a logged error: nothing is
// written, and a read answers 0.
#pragma once

#include <cstdint>

// The counter's limit: results above it (unsigned) are held to it.
inline constexpr uint32_t kEventCounterLimit = 999'999'999;
// The base value of each selection group.
inline constexpr int32_t kSelectionGroupBase[] = {0, 7, 17};

// Operations of EventCmdCounterApply (word 1); any other only reads the counter.
enum EventCounterOp : int32_t {
  kCounterDivide = -2,  // a zero divisor leaves the counter as it is (logged)
  kCounterSubtract = -1,
  kCounterSet = 0,
  kCounterAdd = 1,
  kCounterMultiply = 2,
};

// Word 1 the flag word k (0 to 2), word 0 the bit n; the bit is 1 << (n AND 63),
// none at all for (n AND 63) of 32 or more.
uint32_t EventCmdFlagSet(uint32_t work, uint32_t thread);   // A[k] |= bit
uint32_t EventCmdFlagTest(uint32_t work, uint32_t thread);  // v0 = 1 when A[k] has the bit, else 0
uint32_t EventCmdFlagMark(uint32_t work, uint32_t thread);  // B[k] |= bit, then B[k] &= A[k]
// Word 1 the group (0 to 2), word 0 the number: selection = group base + number.
uint32_t EventCmdSelectionSet(uint32_t work, uint32_t thread);
uint32_t EventCmdSelectionGet(uint32_t work, uint32_t thread);
// Word 1 the operation, word 0 the value; arithmetic modulo 2^32, then held
// to the limit; v0 = the counter.
uint32_t EventCmdCounterApply(uint32_t work, uint32_t thread);
// Word 0 the value: the progress word becomes it when it is larger (signed).
uint32_t EventCmdProgressRaise(uint32_t work, uint32_t thread);
uint32_t EventCmdReturnTrue(uint32_t work, uint32_t thread);
// v0 = the game state's language word.
uint32_t EventCmdGameWordGet(uint32_t work, uint32_t thread);
// Word 0 the unlock number n (0 to 24): its byte becomes 1, then the flow's unlock check runs for n.
uint32_t EventCmdUnlockSet(uint32_t work, uint32_t thread);
// Word 0 the index: v0 = that byte of the byte table.
uint32_t EventCmdTableByteGet(uint32_t work, uint32_t thread);
