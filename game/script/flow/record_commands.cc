/*
 * Lets scripts read and change the player's progress words. An operand that selects an array
 * element goes through IndexWord, which gives an empty optional when it is out of range; a setter
 * then skips its write, a reader answers 0, and the script goes on either way. Results travel
 * through Answer, which puts them in v[0]; a command that does not call it sets no answer.
 */
#include "game/script/flow/record_commands.h"

#include <iterator>
#include <optional>

#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/unlock_check.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kBitNumberMask = 63;
constexpr uint32_t kWordBits = 32;

// Word k of the thread's stack as an index below `count`; empty (logged) outside.
std::optional<uint32_t> IndexWord(uint32_t thread, uint32_t k, uint32_t count, const char* command, const char* what) {
  const int32_t index = CommandWord(thread, k);
  // With a count of 3, the words 0 to 2 pass, while -1 and 3 are logged and refused.
  if (index >= 0 && static_cast<uint32_t>(index) < count) return static_cast<uint32_t>(index);
  rex::log::Get("script").error("{}: {} {} does not exist (0..{}); refused", command, what, index, count - 1);
  return std::nullopt;
}

std::optional<uint32_t> FlagWord(uint32_t thread, const char* command) {
  return IndexWord(thread, 1, kSceneFlagWords, command, "flag word");
}

uint32_t FlagBit(uint32_t thread) {
  const uint32_t n = static_cast<uint32_t>(CommandWord(thread, 0)) & kBitNumberMask;
  // Bit 5 gives 0x20, and so does 69, since 69 AND 63 is 5; 40 gives 0. The range test is needed
  // because C++ leaves a 32-bit shift by 32 or more undefined.
  return n < kWordBits ? 1u << n : 0u;
}

rex::be<int32_t>& FlagsA(uint32_t k) { return gSceneParams->words[k]; }
// Set B lies directly behind set A in the same array: with three words in a set, B[1] is words[4].
rex::be<int32_t>& FlagsB(uint32_t k) { return gSceneParams->words[kSceneFlagWords + k]; }

uint32_t Answer(uint32_t thread, uint32_t value) {
  ScriptThreadAt(thread).v[0] = value;
  return kScriptContinue;
}

// Works on unsigned values, so that overflow wraps instead of being undefined. The limit is
// applied by the caller, not here.
uint32_t Counted(int32_t op, uint32_t c, uint32_t x) {
  switch (op) {
    case kCounterDivide:
      if (x != 0) return c / x;
      rex::log::Get("script").error("EventCmdCounterApply: division by 0; the counter stays {}", c);
      return c;
    case kCounterSubtract:
      return c - x;
    case kCounterSet:
      return x;
    case kCounterAdd:
      return c + x;
    case kCounterMultiply:
      return c * x;
    default:
      return c;
  }
}

}  // namespace

uint32_t EventCmdFlagSet(uint32_t, uint32_t thread) {
  if (const auto k = FlagWord(thread, "EventCmdFlagSet")) {
    FlagsA(*k) = FlagsA(*k) | static_cast<int32_t>(FlagBit(thread));
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFlagSet, 0x82150B90);

uint32_t EventCmdFlagTest(uint32_t, uint32_t thread) {
  const auto k = FlagWord(thread, "EventCmdFlagTest");
  // The index is tested first, so a refused one answers 0 without the empty optional being read. A
  // bit number that yields no bit also answers 0.
  return Answer(thread, k && (static_cast<uint32_t>(FlagsA(*k)) & FlagBit(thread)) != 0 ? 1 : 0);
}
REX_FUNC_AT(EventCmdFlagTest, 0x82150BC8);

uint32_t EventCmdSelectionSet(uint32_t, uint32_t thread) {
  if (const auto group = IndexWord(thread, 1, std::size(kSelectionGroupBase), "EventCmdSelectionSet", "group")) {
    const uint32_t number = static_cast<uint32_t>(CommandWord(thread, 0));
    // Only the sum is kept: group 1 with number 3 is stored as 7 + 3 = 10, and
    // EventCmdSelectionGet returns 10, not the pair.
    gSceneParams->save_index = static_cast<int32_t>(static_cast<uint32_t>(kSelectionGroupBase[*group]) + number);
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSelectionSet, 0x82150BF8);

uint32_t EventCmdSelectionGet(uint32_t, uint32_t thread) {
  return Answer(thread, static_cast<uint32_t>(gSceneParams->save_index.Get()));
}
REX_FUNC_AT(EventCmdSelectionGet, 0x82150C40);

uint32_t EventCmdFlagMark(uint32_t, uint32_t thread) {
  if (const auto k = FlagWord(thread, "EventCmdFlagMark")) {
    FlagsB(*k) = FlagsB(*k) | static_cast<int32_t>(FlagBit(thread));
    // Keeps B a subset of A. With A = 0101 and B = 0001, marking bit 1 leaves B at 0001, while
    // marking bit 2 gives 0101. Bits of B that A no longer has are dropped as well.
    FlagsB(*k) = FlagsB(*k) & FlagsA(*k);
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFlagMark, 0x82150C58);

uint32_t EventCmdCounterApply(uint32_t, uint32_t thread) {
  rex::be<int32_t>& counter = gSceneParams->points;
  uint32_t c = Counted(CommandWord(thread, 1), static_cast<uint32_t>(counter.Get()),
                       static_cast<uint32_t>(CommandWord(thread, 0)));
  // The comparison is unsigned, so a subtraction that passes below zero ends at the limit: 5 - 7
  // wraps to 4294967294 and is stored as 999999999.
  if (c > kEventCounterLimit) c = kEventCounterLimit;
  counter = static_cast<int32_t>(c);
  return Answer(thread, c);
}
REX_FUNC_AT(EventCmdCounterApply, 0x82150CB0);

uint32_t EventCmdProgressRaise(uint32_t, uint32_t thread) {
  const int32_t value = CommandWord(thread, 0);
  if (gSceneParams->stage_count < value) gSceneParams->stage_count = value;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdProgressRaise, 0x82150D60);

uint32_t EventCmdReturnTrue(uint32_t, uint32_t thread) { return Answer(thread, 1); }
REX_FUNC_AT(EventCmdReturnTrue, 0x82150D88);

uint32_t EventCmdGameWordGet(uint32_t, uint32_t thread) {
  return Answer(thread, static_cast<uint32_t>(gGameState->language_flag.Get()));
}
REX_FUNC_AT(EventCmdGameWordGet, 0x82150D98);

uint32_t EventCmdUnlockSet(uint32_t, uint32_t thread) {
  if (const auto n = IndexWord(thread, 0, kFighterCount, "EventCmdUnlockSet", "unlock number")) {
    gSceneParams->fighters[*n] = 1;
    // Runs after the byte is written, because the check is given the address of the whole array
    // and must find the new unlock in it. It runs even when the byte was already 1.
    QVR1_STEP(FlowCheckUnlockSet, static_cast<int32_t>(*n), rex::GuestAddressOf(gSceneParams->fighters));
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdUnlockSet, 0x82150DB0);

uint32_t EventCmdTableByteGet(uint32_t, uint32_t thread) {
  const auto i = IndexWord(thread, 0, kProgressRawBytes, "EventCmdTableByteGet", "table byte");
  return Answer(thread, i ? gSceneParams->progress[*i] : 0u);
}
REX_FUNC_AT(EventCmdTableByteGet, 0x82150DF8);
