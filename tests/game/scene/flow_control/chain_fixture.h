// The scene chain's tests: the flow task over a real task manager, driven a
// frame at a time, with every step taken over and heard (module entries,
// go-to-scene functions, dispatches), so that a test reads which operations a
// state ran and which state it stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/steps/step_watch.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/module_calls_noted.h"
#include "tests/support/step_recorder.h"

namespace qvr1::testing {

class ChainTest : public SceneTest {
 protected:
  void SetUp() override;

  // Stores the state of this name into the flow task.
  static void Enter(std::string_view state);
  // The flow task's current state by name.
  static std::string State();
  // One frame of the flow task.
  static void Frame();
  // The steps heard since the last call, each by its name, with its arguments
  // when all of them are signed integers: "FrontMenuLoad(2, 77)".
  Steps Heard();

  StepRecorder recorder_;

 private:
  StepWatchScope watch_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

}  // namespace qvr1::testing
