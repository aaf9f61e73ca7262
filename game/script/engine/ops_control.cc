// The control-flow, command and thread opcode handlers. Jump, call, start-pc,
// restart and fork targets are offsets from v8; every operand is read also
// when a condition makes the handler do nothing.
#include <cstdint>

#include "game/script/engine/constants.h"
#include "game/script/engine/opcode_handlers.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_operands.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Chosen at compile time, so one body serves the plain, If and IfNot opcodes. kAlways reads no
// condition operand.
enum class When { kAlways, kIf, kIfNot };

// Reads the condition of the If and IfNot forms; true when the handler acts.
bool ConditionMet(When when, uint32_t thread, uint32_t pc_address) {
  if (when == When::kAlways) return true;
  const bool nonzero = ScriptReadValue(thread, pc_address) != 0;
  return when == When::kIf ? nonzero : !nonzero;
}

// The operand is signed and the sum wraps at 32 bits: -16 with v8 at 0x1000 gives 0xFF0. Reading
// it also moves the pc past the operand.
uint32_t Target(uint32_t thread, uint32_t pc_address) {
  return ScriptThreadAt(thread).v[kRegDataStart] + static_cast<uint32_t>(ScriptReadValue(thread, pc_address));
}

template <When when>
uint32_t Jump(uint32_t thread, uint32_t pc_address) {
  const bool met = ConditionMet(when, thread, pc_address);
  // Read even when the condition fails; otherwise the pc would stay on the offset and its bytes
  // would be fetched as the next opcode.
  const uint32_t target = Target(thread, pc_address);
  if (met) rex::Store<uint32_t>(pc_address, target);
  return kScriptContinue;
}

template <When when>
uint32_t Call(uint32_t thread, uint32_t pc_address) {
  const bool met = ConditionMet(when, thread, pc_address);
  const uint32_t target = Target(thread, pc_address);
  // The operands are behind the pc by now, so the pushed word is the address of the opcode after
  // the call. If the push fails, the pc does not go to the target.
  if (met && ScriptPushWord(ScriptThreadAt(thread), rex::Load<uint32_t>(pc_address))) {
    rex::Store<uint32_t>(pc_address, target);
  }
  return kScriptContinue;
}

// Pop-returns (with_target false) take the pc from the stack; return-to forms
// take the absolute target operand and drop the top word.
template <When when, bool with_target>
uint32_t Return(uint32_t thread, uint32_t pc_address) {
  const bool met = ConditionMet(when, thread, pc_address);
  // This target is absolute, with no v8 added, and is read before the early exit so that the pc
  // passes it.
  const uint32_t target = with_target ? static_cast<uint32_t>(ScriptReadValue(thread, pc_address)) : 0;
  if (!met) return kScriptContinue;
  ScriptThread& record = ScriptThreadAt(thread);
  // An empty stack restarts the thread at its start pc, in the return-to forms too, whose target
  // then goes unused.
  if (ScriptStackEmpty(record)) return kScriptWaitRestart;
  // Popped in both forms, so that a return-to also uses up the word its call pushed.
  const uint32_t popped = ScriptPopWord(record);
  rex::Store<uint32_t>(pc_address, with_target ? target : popped);
  return kScriptContinue;
}

uint32_t Restart(uint32_t thread, uint32_t pc, int32_t priority_offset) {
  ScriptThread& record = ScriptThreadAt(thread);
  // The result word does not carry the pc or the priority, so v0 and v1 take them to
  // RestartContext in the interpreter. Their old contents are lost.
  record.v[0] = pc;
  record.v[1] = static_cast<uint32_t>(priority_offset);
  return kScriptRestartContext;
}

uint32_t Fork(uint32_t work, uint32_t thread, uint32_t pc, int32_t priority_offset) {
  // After a faulty operand read the pc is not usable, so no thread is started from it. ScriptStep
  // turns the 1 returned here into 4.
  if (ScriptFaultPending()) return kScriptContinue;  // the interpreter ends the thread
  const uint32_t context = ScriptWorkAt(work).context;
  const uint32_t task = ScriptTaskSpawn(context, pc, priority_offset);
  // The hook gets the new task's work and the forking thread. With a task of 0 it is skipped and
  // the script goes on.
  if (const uint32_t hook = ScriptContextAt(context).end_hook; hook != 0 && task != 0) {
    rex::GuestCall(hook, task + kScriptTaskWorkOffset, thread);
  }
  return kScriptContinue;
}

int32_t StackPriority(uint32_t thread) { return static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), 1)); }

}  // namespace

uint32_t ScriptOpJump(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Jump<When::kAlways>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpJump, 0x8214C150);
uint32_t ScriptOpJumpIf(uint32_t, uint32_t thread, uint32_t pc_address) { return Jump<When::kIf>(thread, pc_address); }
REX_FUNC_AT(ScriptOpJumpIf, 0x8214C190);
uint32_t ScriptOpJumpIfNot(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Jump<When::kIfNot>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpJumpIfNot, 0x8214C1E0);

uint32_t ScriptOpCall(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Call<When::kAlways>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpCall, 0x8214C230);
uint32_t ScriptOpCallIf(uint32_t, uint32_t thread, uint32_t pc_address) { return Call<When::kIf>(thread, pc_address); }
REX_FUNC_AT(ScriptOpCallIf, 0x8214C288);
uint32_t ScriptOpCallIfNot(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Call<When::kIfNot>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpCallIfNot, 0x8214C2F0);

uint32_t ScriptOpReturnTo(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Return<When::kAlways, true>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpReturnTo, 0x8214C358);
uint32_t ScriptOpReturnIf(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Return<When::kIf, false>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpReturnIf, 0x8214C3B8);
uint32_t ScriptOpReturnToIf(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Return<When::kIf, true>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpReturnToIf, 0x8214C420);
uint32_t ScriptOpReturnIfNot(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Return<When::kIfNot, false>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpReturnIfNot, 0x8214C490);
uint32_t ScriptOpReturnToIfNot(uint32_t, uint32_t thread, uint32_t pc_address) {
  return Return<When::kIfNot, true>(thread, pc_address);
}
REX_FUNC_AT(ScriptOpReturnToIfNot, 0x8214C4F8);

uint32_t ScriptOpCommand(uint32_t, uint32_t thread, uint32_t pc_address) {
  const uint32_t number = static_cast<uint32_t>(ScriptReadValue(thread, pc_address));
  // ScriptCallCommand takes the low four bits of the number as index and the next twelve as group:
  // 0x123 gives 0x12307, which is index 3 of group 0x12.
  return (number << 8) | kScriptCallCommand;
}
REX_FUNC_AT(ScriptOpCommand, 0x8214C568);

uint32_t ScriptOpSetRestart(uint32_t, uint32_t thread, uint32_t pc_address) {
  const uint32_t target = Target(thread, pc_address);
  // Used when a result of 2 restarts the thread, as a return on an empty stack does; the current
  // pc is left alone.
  ScriptThreadAt(thread).v[kRegStartPc] = target;
  return kScriptContinue;
}
REX_FUNC_AT(ScriptOpSetRestart, 0x8214C598);

uint32_t ScriptOpWait(uint32_t, uint32_t thread, uint32_t pc_address) {
  const int32_t frames = ScriptReadValue(thread, pc_address);
  // For 3 frames the result is 0x203: Run counts the 2 down over two frames and fetches again in
  // the third. Values of 1 and below resume in the next frame.
  const uint32_t wait = frames > 1 ? static_cast<uint32_t>(frames - 1) : 0u;
  return (wait << 8) | kScriptWaitResume;
}
REX_FUNC_AT(ScriptOpWait, 0x8214C5D8);

uint32_t ScriptOpRestart(uint32_t, uint32_t thread, uint32_t pc_address) {
  const uint32_t target = Target(thread, pc_address);
  return Restart(thread, target, StackPriority(thread));
}
REX_FUNC_AT(ScriptOpRestart, 0x8214C618);

uint32_t ScriptOpRestartPriority(uint32_t, uint32_t thread, uint32_t pc_address) {
  // Read in a statement of its own: each read moves the pc, and C++ does not fix the order in
  // which call arguments are evaluated.
  const uint32_t target = Target(thread, pc_address);
  return Restart(thread, target, ScriptReadValue(thread, pc_address));
}
REX_FUNC_AT(ScriptOpRestartPriority, 0x8214C660);

uint32_t ScriptOpFork(uint32_t work, uint32_t thread, uint32_t pc_address) {
  const uint32_t target = Target(thread, pc_address);
  // The forking thread goes on in the same frame with the opcode after the offset.
  return Fork(work, thread, target, StackPriority(thread));
}
REX_FUNC_AT(ScriptOpFork, 0x8214D110);

uint32_t ScriptOpForkPriority(uint32_t work, uint32_t thread, uint32_t pc_address) {
  // The offset must be read first here as well, to leave the pc on the priority operand.
  const uint32_t target = Target(thread, pc_address);
  return Fork(work, thread, target, ScriptReadValue(thread, pc_address));
}
REX_FUNC_AT(ScriptOpForkPriority, 0x8214D190);
