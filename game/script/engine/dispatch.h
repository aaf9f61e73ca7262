// Looking up and calling what a script asks for: the handler of an opcode in
// the image's handler table, the command of a code-7 result in the extension
// tables, and hooks. A missing handler or command, and a faulty access of the
// script while the call ran, give result 4 (end the thread) with a logged error.
#pragma once

#include <cstdint>

// Fetches the opcode at the pc, advances the pc and runs its handler.
uint32_t ScriptStep(uint32_t work, uint32_t thread, uint32_t pc_address);
// Runs the command that a code-7 result selects in the context's extension set.
uint32_t ScriptCallCommand(uint32_t work, uint32_t thread, uint32_t result);
// Runs a hook (work, thread).
uint32_t ScriptCallHook(uint32_t hook, uint32_t work, uint32_t thread);
