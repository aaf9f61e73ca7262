// The records of the script engine: the two script contexts with their fixed
// blocks, the interpreter threads and the work area of an interpreter task.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kScriptContextCount = 2;
inline constexpr int32_t kScriptThreadsPerContext = 128;
inline constexpr uint32_t kScriptStackBytes = 256;
inline constexpr uint32_t kScriptThreadBlockBytes = 128;
inline constexpr uint32_t kScriptContextBlockBytes = 512;

// Context states.
inline constexpr int32_t kScriptStateFree = 0;
inline constexpr int32_t kScriptStateAllocated = 1;
inline constexpr int32_t kScriptStateRunning = 2;
inline constexpr int32_t kScriptStatePaused = 3;
inline constexpr int32_t kScriptStateRestarting = 4;

// The bank header words the engine reads.
struct ScriptBankHeader {
  uint8_t unused_0[12];
  rex::be<uint32_t> owner;  // +12 written by the bank's loader
  uint8_t unused_16[4];
  uint8_t code_offset[4];  // +20 little-endian offset of the code area
  uint8_t unused_24[4];
  rex::be<uint32_t> length;  // +28 written by the bank's loader
  uint8_t entries[4];        // +32 little-endian entry offsets, 4 bytes each, from here on
};
REX_CHECK_OFFSET(ScriptBankHeader, owner, 12);
REX_CHECK_OFFSET(ScriptBankHeader, code_offset, 20);
REX_CHECK_OFFSET(ScriptBankHeader, length, 28);
REX_CHECK_OFFSET(ScriptBankHeader, entries, 32);

struct ScriptContext {
  rex::be<int32_t> slot;               // +0
  rex::be<uint32_t> bank;              // +4
  rex::be<uint32_t> code_base;         // +8
  rex::be<int32_t> state;              // +12
  rex::be<int32_t> base_priority;      // +16
  rex::be<int32_t> thread_count;       // +20 also the top of the free-index stack
  rex::be<uint32_t> shared_block;      // +24
  rex::be<uint32_t> context_block;     // +28 512 bytes
  rex::be<uint32_t> thread_blocks;     // +32 128 bytes per thread
  rex::be<uint32_t> stacks;            // +36 256 bytes per thread
  rex::be<uint32_t> threads;           // +40 ScriptThread records
  rex::be<int32_t> extension_set;      // +44 [Param44]
  rex::be<uint32_t> start_hook;        // +48
  rex::be<uint32_t> context_end_hook;  // +52 [Param52]
  rex::be<uint32_t> end_hook;          // +56
  rex::be<uint32_t> thread_exit_hook;  // +60 [Param60]
  uint8_t free_indexes[128];           // +64
  rex::be<uint32_t> data_end;          // +192
  rex::be<int32_t> owner;              // +196
};
REX_CHECK_OFFSET(ScriptContext, state, 12);
REX_CHECK_OFFSET(ScriptContext, base_priority, 16);
REX_CHECK_OFFSET(ScriptContext, thread_count, 20);
REX_CHECK_OFFSET(ScriptContext, shared_block, 24);
REX_CHECK_OFFSET(ScriptContext, threads, 40);
REX_CHECK_OFFSET(ScriptContext, extension_set, 44);
REX_CHECK_OFFSET(ScriptContext, start_hook, 48);
REX_CHECK_OFFSET(ScriptContext, context_end_hook, 52);
REX_CHECK_OFFSET(ScriptContext, end_hook, 56);
REX_CHECK_OFFSET(ScriptContext, thread_exit_hook, 60);
REX_CHECK_OFFSET(ScriptContext, free_indexes, 64);
REX_CHECK_OFFSET(ScriptContext, data_end, 192);
REX_CHECK_OFFSET(ScriptContext, owner, 196);
REX_CHECK_SIZE(ScriptContext, 200);

// Register numbers of the thread's system words.
inline constexpr int kRegDataStart = 8;
inline constexpr int kRegSavedPc = 9;
inline constexpr int kRegStartPc = 10;
inline constexpr int kRegStack = 11;
inline constexpr int kRegShared = 12;
inline constexpr int kRegContextBlock = 13;
inline constexpr int kRegThreadBlock = 14;
inline constexpr int kRegStackBase = 15;

struct ScriptThread {
  rex::be<uint32_t> v[16];     // +0 v0..v15
  rex::be<float> f[16];        // +64 f0..f15
  rex::be<uint32_t> data_end;  // +128 end of the script's own data range
};
REX_CHECK_OFFSET(ScriptThread, f, 64);
REX_CHECK_OFFSET(ScriptThread, data_end, 128);
REX_CHECK_SIZE(ScriptThread, 132);

// The work area of an interpreter task (TaskRecord +48 onward).
struct ScriptTaskWork {
  rex::be<uint32_t> context;     // +0
  rex::be<uint32_t> thread;      // +4
  rex::be<int16_t> wait;         // +8
  rex::be<uint16_t> index;       // +10
  rex::be<uint32_t> pre_hook_a;  // +12
  rex::be<uint32_t> pre_hook_b;  // +16
  rex::be<uint32_t> post_hook;   // +20
  // The script commands' fields; one held command per thread uses them at a time.
  rex::be<uint32_t> second_request;   // +24 a LoadRequest to close with the pending one, 0 = none
  rex::be<uint32_t> pending_request;  // +28 the LoadRequest a loading command waits for, 0 = none
  rex::be<uint32_t> package;          // +32 loaded-data handle of the package being distributed
  rex::be<int32_t>
      counter;  // +36 frames or entries left (debug text, fades, package index, waits); the channel of a stream wait
  int8_t object_slot;             // +40 model slot of the model view, picture or radial set of the post hook
  uint8_t attach;                 // +41 draw the instance's attachments too
  int8_t motion_slot;             // +42 model slot of the held motion
  int8_t play_count;              // +43 1 once, n times, -1 without end
  rex::be<float> time;            // +44 motion time, or the clock at the start of a wait
  rex::be<float> end;             // +48 motion end
  rex::be<uint32_t> motion_id;    // +52 (motion slot + 1) << 16 | entry
  rex::be<float> motion_step;     // +56 frames the motion time advances per frame
  rex::be<int32_t> scroll_count;  // +60
};
REX_CHECK_OFFSET(ScriptTaskWork, wait, 8);
REX_CHECK_OFFSET(ScriptTaskWork, index, 10);
REX_CHECK_OFFSET(ScriptTaskWork, pre_hook_a, 12);
REX_CHECK_OFFSET(ScriptTaskWork, pre_hook_b, 16);
REX_CHECK_OFFSET(ScriptTaskWork, post_hook, 20);
REX_CHECK_OFFSET(ScriptTaskWork, second_request, 24);
REX_CHECK_OFFSET(ScriptTaskWork, pending_request, 28);
REX_CHECK_OFFSET(ScriptTaskWork, package, 32);
REX_CHECK_OFFSET(ScriptTaskWork, counter, 36);
REX_CHECK_OFFSET(ScriptTaskWork, object_slot, 40);
REX_CHECK_OFFSET(ScriptTaskWork, attach, 41);
REX_CHECK_OFFSET(ScriptTaskWork, motion_slot, 42);
REX_CHECK_OFFSET(ScriptTaskWork, play_count, 43);
REX_CHECK_OFFSET(ScriptTaskWork, time, 44);
REX_CHECK_OFFSET(ScriptTaskWork, end, 48);
REX_CHECK_OFFSET(ScriptTaskWork, motion_id, 52);
REX_CHECK_OFFSET(ScriptTaskWork, motion_step, 56);
REX_CHECK_OFFSET(ScriptTaskWork, scroll_count, 60);
REX_CHECK_SIZE(ScriptTaskWork, 64);

// The offset of the work area in a TaskRecord.
inline constexpr uint32_t kScriptTaskWorkOffset = 48;

using ScriptContextPair = ScriptContext[kScriptContextCount];
using ScriptThreadBlock = ScriptThread[kScriptContextCount * kScriptThreadsPerContext];
using ScriptStackBlock = uint8_t[kScriptContextCount * kScriptThreadsPerContext * kScriptStackBytes];
using ScriptThreadWorkBlock = uint8_t[kScriptContextCount * kScriptThreadsPerContext * kScriptThreadBlockBytes];
using ScriptContextWorkBlock = uint8_t[kScriptContextCount * kScriptContextBlockBytes];

REX_DECLARE_GLOBAL(ScriptContextPair, gScriptContexts);
REX_DECLARE_GLOBAL(ScriptThreadBlock, gScriptThreads);
REX_DECLARE_GLOBAL(ScriptStackBlock, gScriptStacks);
REX_DECLARE_GLOBAL(ScriptThreadWorkBlock, gScriptThreadBlocks);
REX_DECLARE_GLOBAL(ScriptContextWorkBlock, gScriptContextBlocks);

// The block scripts reach through v12, the same for both contexts.
inline constexpr uint32_t kScriptSharedBlockAddress = 0x82400170;

inline ScriptContext& ScriptContextAt(uint32_t address) { return *rex::GuestPtr<ScriptContext>(address); }
inline ScriptThread& ScriptThreadAt(uint32_t address) { return *rex::GuestPtr<ScriptThread>(address); }
// A comparison's result in the thread's condition register v0: all ones when true.
inline void ScriptSetCondition(uint32_t thread, bool condition) {
  ScriptThreadAt(thread).v[0] = condition ? 0xFFFFFFFFu : 0u;
}
inline ScriptTaskWork& ScriptWorkAt(uint32_t address) { return *rex::GuestPtr<ScriptTaskWork>(address); }
