/*
 * Brings up the script engine for a test and reaches into its live records. Image words are
 * written first, then the task manager starts, then the contexts, and Start builds on all three. A
 * started script advances when RunFrames runs the task list, and ScriptTaskOf walks that same list
 * to find an interpreter task.
 */
#include "tests/game/script/script_fixture.h"

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/interpreter.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

bool LogHas(const LogCapture& log, std::string_view text) {
  for (const std::string& message : log.messages()) {
    if (message.find(text) != std::string::npos) return true;
  }
  return false;
}

void ScriptEngineSetUp() {
  for (const ImageWord& word : ScriptImageWords()) rex::Store<uint32_t>(word.address, word.value);
  TaskSystemInit(512, 64);
  ScriptContextsInit();
}

void ScriptTest::SetUp() {
  GuestTest::SetUp();
  TestImage().Float(core::kImageOneAddress, 1.0f).Float(core::kImageZeroAddress, 0.0f);
  ScriptEngineSetUp();
}

int32_t ScriptTest::Start(const ScriptBank& bank, int32_t script, int32_t base_priority) {
  const int32_t slot = ScriptContextAlloc(base_priority);
  ScriptContextBind(slot, bank.address, bank.length, 0x00010002);
  ScriptStart(slot, script);
  return slot;
}

void RunFrames(int n) {
  for (int i = 0; i < n; ++i) TaskRunAll();
}

void ScriptTest::Frames(int n) { RunFrames(n); }

ScriptContext& ScriptTest::Context(int32_t slot) { return ScriptContextAt(ScriptContextAddress(slot)); }

uint32_t ScriptTest::TaskOf(int32_t slot, uint32_t index) { return ScriptTaskOf(slot, index); }

ScriptThread& ScriptTest::Thread(int32_t slot, uint32_t index) {
  // Threads lie in one array per context, so index 2 is two record sizes past its start; the index
  // is not checked against the array's end.
  return ScriptThreadAt(Context(slot).threads + sizeof(ScriptThread) * index);
}

uint32_t ScriptTaskOf(int32_t slot, uint32_t index) {
  const uint32_t interpret = rex::GuestAddressOfFunction<&ScriptInterpret>();
  for (uint32_t task = gTaskList->head.next.address(); task != 0;
       task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    // The list holds tasks of other kinds too, whose work area need not be a ScriptTaskWork, so
    // the update function is compared before the work is read.
    if (record.update != interpret) continue;
    const ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
    if (work.context == ScriptContextAddress(slot) && work.index == index) return task;
  }
  return 0;
}

}  // namespace qvr1::testing
