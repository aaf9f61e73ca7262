// What the script command fuzzers share: the big-endian words of an input and
// a fresh interpreter thread of the harness's context to run commands on.
#pragma once

#include <cstdint>

#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"

// The big-endian word at `bytes`.
inline uint32_t FuzzWordAt(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

struct FuzzScriptThread {
  uint32_t task;
  uint32_t work;    // the task's ScriptTaskWork
  uint32_t thread;  // its ScriptThread
};

// Spawns an interpreter thread of the context at script position 0.
inline FuzzScriptThread SpawnFuzzScriptThread(uint32_t context) {
  const uint32_t task = ScriptTaskSpawn(context, 0, 0);
  const uint32_t work = task + kScriptTaskWorkOffset;
  return {task, work, ScriptWorkAt(work).thread};
}
