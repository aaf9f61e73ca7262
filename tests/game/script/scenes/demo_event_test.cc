// The test game data's demo event over the event-scene loaders and the real
// loader. The start screen posts its attract request as soon as it is up, so
// the flow prepares the demo event (its bank loads and its script starts) long
// before the start screen's cover lets the flow start it: until then the event
// must neither tell the flow that it is up nor cover the screen, or the flow
// takes them for the start screen's and later waits for a cover that never comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/scenes/event_scenes.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/drive_until.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/module_calls_noted.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::kDemoEventFrames;

constexpr int32_t kDemoEventRequest = 1;
// Frames the start screen runs at least between its attract request and its cover.
constexpr int kStartScreenFrames = 900;

class DemoEventTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    noted_.emplace();
    rig_.Start();
    std::vector<std::vector<uint8_t>> entries;
    qvr1::testing::PutDemoEventFiles(entries);
    rig_.OpenArchive(0, "data_us.afs", entries);
    for (const qvr1::testing::ImageWord& word : qvr1::testing::DemoEventImageWords()) {
      rex::Store<uint32_t>(word.address, word.value);
    }
    EventSceneReset();
    gGameState->game_mode = 0;
    gGameState->demo_event_index = 0;
    *gSceneRequest = kDemoEventRequest;
    *gFlowSignal = 0;
    recorder_.otherwise = qvr1::testing::kSkip;
  }
  void TearDown() override {
    rig_.Stop();
    ScriptTest::TearDown();
  }
  static void Frame() {
    qvr1::testing::LoaderRig::Frame();
    Frames();
  }
  bool CoverStarted() const {
    const qvr1::testing::Steps names = recorder_.Names();
    return std::ranges::find(names, "TransitionStartCover") != names.end();
  }

  qvr1::testing::LoaderRig rig_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(DemoEventTest, APreparedDemoEventWaitsUntilTheFlowStartsItThenSignalsAndCovers) {
  EventSceneStartForMode();
  qvr1::testing::DriveUntil([] { Frame(); }, [] { return *gEventSceneTask == 0; }, "the demo event's load");
  ASSERT_NE((*gEventSceneBanks)[0], 0u) << "the bank is in and its script runs";
  for (int frame = 0; frame < kStartScreenFrames; ++frame) Frame();
  EXPECT_EQ(*gFlowSignal, 0) << "the event signalled while the start screen still ran";
  EXPECT_FALSE(CoverStarted()) << "the event covered the screen while the start screen still ran";

  EventSceneRequestNext();  // the flow starts the event
  Frame();
  EXPECT_EQ(*gFlowSignal, 1) << "the event is up";
  int frames = 0;
  while (!CoverStarted() && frames <= kDemoEventFrames + 1) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(CoverStarted());
  EXPECT_EQ(frames, kDemoEventFrames + 1) << "the cover follows the signal's frame and the event's frames";
}

}  // namespace
