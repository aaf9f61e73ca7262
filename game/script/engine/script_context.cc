/*
 * Runs the life cycle of the script contexts and of the interpreter tasks that serve as their
 * threads. A context is allocated, bound to a bank and then started, in that order, because
 * ScriptStart finds its entry point through the bank and code base that ScriptContextBind stores.
 * Spawn and exit share a stack of free thread indexes, with thread_count as its position. A
 * context becomes free again when its last thread exits, unless it is restarting.
 */
#include "game/script/engine/script_context.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/interpreter.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

// Only gScriptContexts is dereferenced here; threads, stacks and work blocks are reached through
// guest addresses kept in each context.
REX_GLOBAL_AT(ScriptContextPair, gScriptContexts, 0x823DF7E0);
REX_GLOBAL_AT(ScriptThreadBlock, gScriptThreads, 0x823DF970);
REX_GLOBAL_AT(ScriptStackBlock, gScriptStacks, 0x823E7D70);
REX_GLOBAL_AT(ScriptThreadWorkBlock, gScriptThreadBlocks, 0x823F7D70);
REX_GLOBAL_AT(ScriptContextWorkBlock, gScriptContextBlocks, 0x823FFD70);

namespace {

// The mask keeps the index at 0 or 1. The failure value -1 of ScriptContextAlloc would select
// context 1, so callers must test for it first.
ScriptContext& Context(int32_t slot) { return (*gScriptContexts)[slot & 1]; }

// Gives each context its own class bit, 0x800000 for slot 0 and 0x400000 for slot 1, so killing by
// class reaches one context's tasks only.
uint32_t ClassBits(int32_t slot) { return kScriptTaskClassContext0 >> slot; }

void KillThreads(const ScriptContext& context) {
  if (context.state != kScriptStateFree) TaskKillGroup(kScriptTaskGroup, ClassBits(context.slot), 1);
}

// Bank words are stored low byte first; building them from bytes works for any host byte order or
// alignment. The bytes 10 02 00 00 give 0x210. The top byte is widened to unsigned first, so that
// a value of 0x80 or more is not shifted into an int's sign bit.
uint32_t LittleEndianWord(uint32_t address) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

uint32_t ScriptContextAddress(int32_t slot) { return rex::GuestAddressOf(&Context(slot)); }

void ScriptContextsInit() {
  for (int32_t s = 0; s < kScriptContextCount; ++s) {
    ScriptContext& context = Context(s);
    context.slot = s;
    context.bank = 0;
    context.code_base = 0;
    context.state = kScriptStateFree;
    context.thread_count = 0;
    context.extension_set = 0;
    context.start_hook = 0;
    context.context_end_hook = 0;
    context.end_hook = 0;
    context.thread_exit_hook = 0;
    context.shared_block = kScriptSharedBlockAddress;
    // Each slot gets the next stretch of every shared array, so slot 1's threads, stacks and
    // blocks start right after slot 0's.
    context.context_block = kScriptContextBlocksAddress + kScriptContextBlockBytes * s;
    context.thread_blocks = kScriptThreadBlocksAddress + kScriptThreadBlockBytes * kScriptThreadsPerContext * s;
    context.stacks = kScriptStacksAddress + kScriptStackBytes * kScriptThreadsPerContext * s;
    context.threads = kScriptThreadsAddress + sizeof(ScriptThread) * kScriptThreadsPerContext * s;
    // With thread_count at 0, the first spawn takes free_indexes[0], which is index 0.
    for (int i = 0; i < kScriptThreadsPerContext; ++i) context.free_indexes[i] = static_cast<uint8_t>(i);
  }
}
REX_FUNC_AT(ScriptContextsInit, 0x8214A658);

void ScriptTasksEnd() {
  for (int32_t s = 0; s < kScriptContextCount; ++s) KillThreads(Context(s));
}
REX_FUNC_AT(ScriptTasksEnd, 0x8214A728);

int32_t ScriptContextAlloc(int32_t base_priority) {
  for (int32_t s = 0; s < kScriptContextCount; ++s) {
    ScriptContext& context = Context(s);
    if (context.state != kScriptStateFree) continue;
    context.state = kScriptStateAllocated;
    context.base_priority = base_priority < 0 ? s * 256 + kScriptDefaultPriority : base_priority;
    return s;
  }
  return -1;
}
REX_FUNC_AT(ScriptContextAlloc, 0x8214A798);

// Leaves the state alone; the context becomes free in ScriptTaskExit, once its last thread exits.
void ScriptContextStop(int32_t slot) { KillThreads(Context(slot)); }
REX_FUNC_AT(ScriptContextStop, 0x8214A800);

void ScriptHookNone() {}
REX_FUNC_AT(ScriptHookNone, 0x8214A830);

void ScriptContextSetParam44(int32_t slot, uint32_t value) {
  Context(slot).extension_set = static_cast<int32_t>(value);
}
REX_FUNC_AT(ScriptContextSetParam44, 0x8214A838);
// For this and the other hook setters, 0 means no hook: the value is tested before each call.
void ScriptContextSetStartHook(int32_t slot, uint32_t value) { Context(slot).start_hook = value; }
REX_FUNC_AT(ScriptContextSetStartHook, 0x8214A850);
void ScriptContextSetParam52(int32_t slot, uint32_t value) { Context(slot).context_end_hook = value; }
REX_FUNC_AT(ScriptContextSetParam52, 0x8214A868);
void ScriptContextSetEndHook(int32_t slot, uint32_t value) { Context(slot).end_hook = value; }
REX_FUNC_AT(ScriptContextSetEndHook, 0x8214A880);
void ScriptContextSetParam60(int32_t slot, uint32_t value) { Context(slot).thread_exit_hook = value; }
REX_FUNC_AT(ScriptContextSetParam60, 0x8214A898);

void ScriptContextBind(int32_t slot, uint32_t bank, uint32_t length, int32_t owner) {
  ScriptContext& context = Context(slot);
  context.bank = bank;
  // The code offset is relative to the start of the bank. The code base is also where each
  // thread's data range begins, and data_end closes it.
  context.code_base = bank + LittleEndianWord(bank + offsetof(ScriptBankHeader, code_offset));
  context.data_end = bank + length;
  context.owner = owner;
}
REX_FUNC_AT(ScriptContextBind, 0x8214AE18);

void ScriptTaskExit(uint32_t task) {
  ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
  ScriptContext& context = ScriptContextAt(work.context);
  if (IsModelViewCreate(work.post_hook)) {
    rex::GuestCall(kEventModelViewClearAddress, kEventModelViewsAddress, static_cast<uint32_t>(work.context),
                   static_cast<int32_t>(work.object_slot));
  }
  // Runs before the index is given back, so the hook still sees this thread in thread_count.
  if (const uint32_t hook = context.thread_exit_hook; hook != 0) rex::GuestCall(hook, task);
  const int32_t count = context.thread_count - 1;
  context.thread_count = count;
  // Pushes the index: if 3 threads run and the one with index 0 exits, the count drops to 2 and
  // free_indexes[2] becomes 0, which the next spawn takes.
  context.free_indexes[count] = static_cast<uint8_t>(work.index);
  // A restarting context keeps its state even with no threads left, so ScriptContextAlloc cannot
  // hand it out. Otherwise the end hook runs before the state becomes free.
  if (context.state != kScriptStateRestarting && count == 0) {
    if (const uint32_t hook = context.context_end_hook; hook != 0)
      rex::GuestCall(hook, static_cast<uint32_t>(work.context), 0u);
    context.state = kScriptStateFree;
  }
}
REX_FUNC_AT(ScriptTaskExit, 0x8214B0A0);

bool IsModelViewCreate(uint32_t hook) {
  return std::ranges::find(kModelViewCreateAddresses, hook) != std::end(kModelViewCreateAddresses);
}

uint32_t ScriptTaskSpawn(uint32_t context_address, uint32_t pc, int32_t priority_offset) {
  ScriptContext& context = ScriptContextAt(context_address);
  const int32_t count = context.thread_count;
  if (count >= kScriptThreadsPerContext) {
    rex::log::Get("script").error("script context {} already runs {} threads; the thread at 0x{:08X} is not started",
                                  static_cast<int32_t>(context.slot), count, pc);
    return 0;
  }
  // The offset is the script's (a fork's stack word): the priority wraps as a 32-bit word.
  const uint32_t priority = static_cast<uint32_t>(context.base_priority) + static_cast<uint32_t>(priority_offset);
  const uint32_t task =
      TaskCreate(rex::GuestAddressOfFunction<&ScriptInterpret>(), rex::GuestAddressOfFunction<&ScriptTaskExit>(),
                 priority, kScriptTaskGroup, ClassBits(context.slot), kScriptTaskNameAddress);
  // Neither the count nor the index stack has changed yet, so a failed creation needs no undoing.
  if (task == 0) return 0;
  ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
  work.context = context_address;
  const uint32_t index = context.free_indexes[count];
  context.thread_count = count + 1;
  work.index = static_cast<uint16_t>(index);
  const uint32_t thread_address = context.threads + sizeof(ScriptThread) * index;
  work.wait = 0;
  work.pre_hook_a = 0;
  work.pre_hook_b = 0;
  work.post_hook = 0;
  work.second_request = 0;  // a new thread holds no request (the task record's words are left from its last user)
  work.pending_request = 0;
  work.motion_step = 1.0f;  // a motion advances one frame per frame until the script sets its step
  work.thread = thread_address;
  ScriptThread& thread = ScriptThreadAt(thread_address);
  // Clears the registers left by the last user of this index; it has to come before the
  // assignments below.
  thread = ScriptThread{};
  thread.v[kRegDataStart] = context.code_base;
  thread.v[kRegShared] = context.shared_block;
  thread.v[kRegContextBlock] = context.context_block;
  thread.v[kRegThreadBlock] = context.thread_blocks + kScriptThreadBlockBytes * index;
  thread.v[kRegStackBase] = context.stacks + kScriptStackBytes * index;
  thread.v[kRegSavedPc] = pc;
  thread.v[kRegStartPc] = pc;
  // The stack pointer starts just past the end of the thread's stack block, which means an empty
  // stack.
  thread.v[kRegStack] = thread.v[kRegStackBase] + kScriptStackBytes;
  thread.data_end = context.data_end;
  // The block belongs to the index and may hold an earlier thread's data, so it is zeroed for each
  // new thread.
  std::memset(rex::GuestPtr<uint8_t>(thread.v[kRegThreadBlock]), 0, kScriptThreadBlockBytes);
  return task;
}
REX_FUNC_AT(ScriptTaskSpawn, 0x8214C800);

void ScriptStart(int32_t slot, int32_t script) {
  ScriptContext& context = Context(slot);
  const uint32_t context_address = ScriptContextAddress(slot);
  // Runs before the bank and code base are read, so changes the hook makes to them take effect for
  // this start.
  if (const uint32_t hook = context.start_hook; hook != 0) rex::GuestCall(hook, context_address, script);
  // The entry table holds 4-byte offsets from the code base: script 3 is read 12 bytes into it.
  const uint32_t entry = context.bank + offsetof(ScriptBankHeader, entries) + 4 * static_cast<uint32_t>(script);
  const uint32_t pc = context.code_base + LittleEndianWord(entry);
  const uint32_t task = ScriptTaskSpawn(context_address, pc, 0);
  // Called only when a thread was created, because it receives the address of that task's work
  // area.
  if (const uint32_t hook = context.end_hook; hook != 0 && task != 0) {
    rex::GuestCall(hook, task + kScriptTaskWorkOffset, 0u);
  }
  context.state = kScriptStateRunning;
}
REX_FUNC_AT(ScriptStart, 0x8214C910);
