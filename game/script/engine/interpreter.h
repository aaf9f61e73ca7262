// The interpreter: one frame of an interpreter task runs its hooks, honours a
// pause and a wait, then fetches opcodes and dispatches them through the
// image's handler table until a result other than 1 ends the frame. An opcode
// without a handler, a command without a handler and a faulty memory access
// of the script end the thread with a logged error. The post hook runs last;
// its result is ignored unless it asks for a restart of the context.
#pragma once

#include <cstdint>

// Update function of every interpreter task.
void ScriptInterpret(uint32_t task);
// Pops the pc from the thread's stack (1), or restarts the thread when the stack is empty (2).
uint32_t ScriptOpReturn(uint32_t work, uint32_t thread, uint32_t pc_address);
// Writes -1 into the two battle words and ends every thread of the context (6).
uint32_t ScriptOpStopContext();
