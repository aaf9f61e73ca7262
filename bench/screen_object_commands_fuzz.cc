// libFuzzer target for the words a script hands the screen and stage object
// commands: the input is a list of 13-byte records (a command number, then
// three big-endian words put on the thread's stack, word 0 on top; the stack
// holds nothing more). After each command the thread's pre hooks run once as
// the interpreter would run them, then the frame's texture scroll objects run
// (the drawing kinds are deleted unrun: they need the renderer) and the
// context is paused or resumed by the next record's top bit. Every frame must
// end (a scroll position that no whole step moves must not hang), and host
// memory outside guest memory is never touched (AddressSanitizer). The stage
// and effect module words and the view links are 0 here: their calls do nothing.
#include <cstdint>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/screen/constants.h"
#include "game/script/screen/depth_range.h"
#include "game/script/screen/screen_draws.h"
#include "game/script/screen/screen_kinds.h"
#include "game/script/screen/stage_effects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"

namespace {

constexpr size_t kRecordBytes = 13;
constexpr size_t kMaxRecords = 64;
constexpr uint32_t kHeapBytes = 4 << 20;

using Command = uint32_t (*)(uint32_t, uint32_t);
constexpr Command kCommands[] = {
    EventObjScreenCopyCreate, EventObjScreenFadeCreate, EventObjViewportCreate,       EventObjMaskPolygonCreate,
    EventCmdScreenCopyFade,   EventCmdTextureScrollSet, EventCmdStageEffectObjectSet, EventCmdStageEffectLayersSet,
    EventCmdDepthRangeSet,    EventCmdStageEffectLoad,  EventCmdStageEffectStart,     EventCmdStageEffectRelease};

struct Harness {
  Harness() {
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0), kHeapBytes, 0);
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    context = ScriptContextAddress(ScriptContextAlloc(-1));
    // The image's tables of the kinds: the texture scroll runs, the others are only deleted.
    for (const DrawObjectMethodTable& table : kScreenObjectMethodTables) {
      rex::Store<uint32_t>(table.table, rex::GuestAddressOfFunction<&EventObjectDelete>());
      rex::Store<uint32_t>(table.table + 4, rex::GuestAddressOfFunction<&EventObjTextureScrollRun>());
    }
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
};

// Runs the frame's texture scroll objects and deletes every object.
void EndFrame() {
  EventObjectList& list = *gEventObjectList;
  for (int32_t i = 0; i < list.count; ++i) {
    const uint32_t object = list.entries[i];
    if (object != 0 && rex::GuestPtr<EventObject>(object)->methods == kTextureScrollMethods) {
      EventObjTextureScrollRun(object);
    }
  }
  EventObjectListDestroyAll(gEventObjectList.address());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    ScriptContextAt(harness.context).state = (bytes[0] & 0x80) != 0 ? kScriptStatePaused : kScriptStateRunning;
    for (int k = 2; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 1 + 4 * k));
    kCommands[(bytes[0] & 0x7F) % std::size(kCommands)](work, thread);
    const ScriptTaskWork& state = ScriptWorkAt(work);
    for (const uint32_t hook : {static_cast<uint32_t>(state.pre_hook_a), static_cast<uint32_t>(state.pre_hook_b),
                                static_cast<uint32_t>(state.post_hook)}) {
      if (hook != 0) rex::GuestCall<uint32_t>(hook, work, thread);
    }
    for (int k = 0; k < 3; ++k) ScriptPopWord(record);
    EndFrame();
  }
  ScriptContextAt(harness.context).state = kScriptStateRunning;
  TaskKill(task);
  TaskRunAll();
  return 0;
}
