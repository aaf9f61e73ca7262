// A script thread of context 1 that commands are called for directly, with
// its stack words pushed, and a step recorder that takes every step over.
#pragma once

#include <optional>
#include <vector>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

class StateCommandTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    noted_.emplace();
    recorder_.otherwise = kSkip;
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0's state shows what must not be read
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
  }
  // Runs the command with the words pushed so that the first is word 0; its result.
  uint32_t Run(ScriptCommand command, const std::vector<int32_t>& words) {
    recorder_.heard.clear();
    return RunCommand(command, work_, words);
  }
  ScriptThread& ThreadRecord() { return ScriptThreadAt(thread_); }
  ScriptTaskWork& Work() { return ScriptWorkAt(work_); }

  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
  std::optional<ModuleCallsNoted> noted_;
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

}  // namespace qvr1::testing
