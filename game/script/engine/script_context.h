// The two script contexts: initialisation, allocation, binding to a bank, the
// parameters and hooks, the start of a script, thread spawn and exit, stop.
// Every thread of a context is an interpreter task (group bits 1, class bits
// 0x800000 >> slot) whose priority is the context's base priority plus the
// thread's priority offset.
#pragma once

#include <cstdint>

// Both contexts free, their blocks assigned and their free-index stacks full.
void ScriptContextsInit();
// Ends the threads of every context that is not free.
void ScriptTasksEnd();
// The first free context (slot 0 first), allocated with the base priority
// (slot * 256 + 0x8000 for a negative one); -1 when both are in use.
int32_t ScriptContextAlloc(int32_t base_priority);
// Ends every thread of the context when it is not free.
void ScriptContextStop(int32_t slot);
// Does nothing: the hook or handler that must do nothing.
void ScriptHookNone();
void ScriptContextSetParam44(int32_t slot, uint32_t value);    // extension set
void ScriptContextSetStartHook(int32_t slot, uint32_t value);  // (context, script number)
void ScriptContextSetParam52(int32_t slot, uint32_t value);    // context-end hook (context, 0)
void ScriptContextSetEndHook(int32_t slot, uint32_t value);    // (new task's work, thread)
void ScriptContextSetParam60(int32_t slot, uint32_t value);    // thread-exit hook (task)
// Binds the bank: the code base, the end of the script's data range and the owner.
void ScriptContextBind(int32_t slot, uint32_t bank, uint32_t length, int32_t owner);
// Exit function of every interpreter task: unbinds the model view of a
// model-view post hook and gives its thread index back.
void ScriptTaskExit(uint32_t task);
// Whether a post hook is one of the model views' create functions.
bool IsModelViewCreate(uint32_t hook);
// A new interpreter thread of the context at pc; 0 (logged) when the context
// already holds 128 threads or no task record is free.
uint32_t ScriptTaskSpawn(uint32_t context, uint32_t pc, int32_t priority_offset);
// Starts script n of the bound bank in a new thread; the context then runs.
void ScriptStart(int32_t slot, int32_t script);

// The guest address of the context of a slot.
uint32_t ScriptContextAddress(int32_t slot);
