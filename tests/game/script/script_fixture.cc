#include "tests/game/script/script_fixture.h"

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/interpreter.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/guest_call.h"
#include "tests/support/script_image_tables.h"
#include "tests/support/test_image.h"

namespace qvr1::testing {

bool LogHas(const LogCapture& log, std::string_view text) {
  for (const std::string& message : log.messages()) {
    if (message.find(text) != std::string::npos) return true;
  }
  return false;
}

void ScriptTest::SetUp() {
  GuestTest::SetUp();
  TestImage image;
  image.Float(core::kImageOneAddress, 1.0f).Float(core::kImageZeroAddress, 0.0f);
  for (const ImageWord& word : ScriptImageWords()) image.Word(word.address, word.value);
  TaskSystemInit(512, 64);
  ScriptContextsInit();
}

int32_t ScriptTest::Start(const ScriptBank& bank, int32_t script, int32_t base_priority) {
  const int32_t slot = ScriptContextAlloc(base_priority);
  ScriptContextBind(slot, bank.address, bank.length, 0x00010002);
  ScriptStart(slot, script);
  return slot;
}

void ScriptTest::Frames(int n) {
  for (int i = 0; i < n; ++i) TaskRunAll();
}

ScriptContext& ScriptTest::Context(int32_t slot) { return ScriptContextAt(ScriptContextAddress(slot)); }

ScriptThread& ScriptTest::Thread(int32_t slot, uint32_t index) {
  return ScriptThreadAt(Context(slot).threads + sizeof(ScriptThread) * index);
}

uint32_t ScriptTest::TaskOf(int32_t slot, uint32_t index) {
  const uint32_t interpret = rex::GuestAddressOfFunction<&ScriptInterpret>();
  for (uint32_t task = gTaskList->head.next.address(); task != 0;
       task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    if (record.update != interpret) continue;
    const ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
    if (work.context == ScriptContextAddress(slot) && work.index == index) return task;
  }
  return 0;
}

}  // namespace qvr1::testing
