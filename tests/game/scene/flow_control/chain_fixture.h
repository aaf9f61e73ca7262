// The scene chain's tests: the flow task over a real task manager, driven a
// frame at a time, with every step taken over and heard (module entries,
// go-to-scene functions, dispatches), so that a test reads which operations a
// state ran and which state it stored. The states draw over a real renderer
// whose device keeps the frame's draws: each draw is heard in its place among
// the steps, as "full-screen quad" when it is one rectangle over the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/steps/step_watch.h"
#include "tests/game/model/effect/effect_resources_rig.h"
#include "tests/game/platform/renderer_rig.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

class ChainTest : public SceneTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the state of this name into the flow task.
  static void Enter(std::string_view state);
  // The flow task's current state by name.
  static std::string State();
  // One frame of the flow task.
  static void Frame();
  // The steps and draws heard since the last call, each step by its name, with
  // its arguments when all of them are signed integers: "FrontMenuLoad(2, 77)".
  Steps Heard();

  static constexpr const char* kFullScreenQuad = "full-screen quad";

  // A recorder that first notes the draws the device received since the step before.
  class DrawNotingRecorder : public StepRecorder {
   public:
    explicit DrawNotingRecorder(ChainTest& test) : test_(test) {}
    std::optional<StepValue> Hear(const StepCall& step) override {
      test_.NoteDraws();
      return StepRecorder::Hear(step);
    }

   private:
    ChainTest& test_;
  };
  DrawNotingRecorder recorder_{*this};

 private:
  // Hears each draw the device received since the last look.
  void NoteDraws();

  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  uint32_t heap_ = 0;
  std::optional<RendererRig> renderer_;
  EffectResourcesRig resources_;
};

}  // namespace qvr1::testing
