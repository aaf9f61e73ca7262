// The resource-set model chain over the real loader: one request at a time,
// each asked for in the frame the previous file arrived; a model file that
// gives no model leaves its slot empty (logged) and the chain goes on with the
// next slot's model; a reload in the middle closes the request in flight, frees
// what was taken and starts over with the new variant; the rules switch makes
// the reload do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/resource_set/front_set_model_chain.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "tests/game/frontend/resource_set/resource_set_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::RequestsTaken;

class FrontSetChainTest : public qvr1::testing::ResourceSetTest {
 protected:
  void SetUp() override {
    ResourceSetTest::SetUp();
    FrontResourceSetLoad();
    FrontResourceSetRelease();  // the set's own files are not the chain's
  }
  void TearDown() override {
    FrontResourceSetRelease();
    ResourceSetTest::TearDown();
  }
  static void Frame() {
    TaskRunAll();
    qvr1::testing::LoaderRig::Frame();
  }
  static uint32_t ModelTask() { return gFrontResourceSet->tasks[kFrontSetModelTask]; }
  template <auto State>
  static bool In() {
    return rex::GuestPtr<TaskRecord>(ModelTask())->update == rex::GuestAddressOfFunction<State>();
  }
  static int32_t InFlight() {
    const uint32_t request = gFrontResourceSet->chain_request;
    return request == 0 ? -1 : static_cast<int32_t>(LoadRequestAt(request).file_id);
  }
  // The files the chain asks for until the variant's models start.
  std::vector<int32_t> FilesUntilStart() {
    std::vector<int32_t> files;
    qvr1::testing::StepRecorder recorder;
    {
      qvr1::testing::CallsHeard calls_heard(recorder);
      qvr1::testing::DriveUntil(
          Frame, [] { return In<&FrontSetStateVariantStart>(); }, "the variant's start");
    }
    for (const qvr1::testing::HeardStep& step : recorder.heard) {
      if (step.name == "LoaderRequest") files.push_back(std::get<int32_t>(step.arguments[0]));
    }
    return files;
  }
};

TEST_F(FrontSetChainTest, AModelFileThatGivesNoModelLeavesItsSlotEmptyAndTheChainGoesOnWithTheNextModel) {
  qvr1::testing::LogCapture log;
  const int32_t blocks_before = LiveBlocks();
  gFrontResourceSet->variant = 3;
  FrontSetModelReload();
  EXPECT_EQ(gFrontResourceSet->models_requested, 1u);
  ASSERT_TRUE(In<&FrontSetRequestModel1>());
  EXPECT_EQ(FilesUntilStart(), (std::vector<int32_t>{307, 311, 314}));
  for (int32_t s = 0; s < kFrontSetModelSlots; ++s) {
    EXPECT_NE(gFrontResourceSet->slots[s].model_data, 0u) << "kept for the release";
    EXPECT_EQ(gFrontResourceSet->slots[s].handle, 0u);
    EXPECT_TRUE(log.Contains("resource set: the model file of slot " + std::to_string(s) +
                             " gives no model; the slot stays empty"));
  }
  EXPECT_EQ(RequestsTaken(), 0);
  FrontResourceSetRelease();
  EXPECT_EQ(LiveBlocks(), blocks_before) << "the three model files freed";
}

TEST_F(FrontSetChainTest, AReloadClosesTheRequestInFlightFreesWhatWasTakenAndStartsTheNewVariant) {
  gFrontResourceSet->variant = 3;
  FrontSetModelReload();
  const uint32_t old_task = ModelTask();
  qvr1::testing::DriveUntil(
      Frame, [] { return InFlight() == 311; }, "model 2's file");
  EXPECT_EQ(RequestsTaken(), 1) << "one request at a time";
  EXPECT_NE(gFrontResourceSet->slots[0].model_data, 0u);

  const uint32_t model_1 = gFrontResourceSet->slots[0].model_data;
  gFrontResourceSet->variant = 6;
  FrontSetModelReload();
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(old_task)->update, kTaskDead);
  EXPECT_EQ(gFrontResourceSet->chain_request, 0u);
  EXPECT_EQ(RequestsTaken(), 0) << "the request in flight closed";
  // (the loader frees the buffer of the request in flight at once or, while
  // the transfer is busy, once it is over: the block count is not compared)
  EXPECT_EQ(PoolBlockSize(model_1), 0u) << "model 1's file freed";
  EXPECT_EQ(gFrontResourceSet->slots[0].model_data, 0u);
  ASSERT_TRUE(In<&FrontSetRequestModel1>());
  EXPECT_EQ(FilesUntilStart(), (std::vector<int32_t>{266}));
}

TEST_F(FrontSetChainTest, WithTheRulesSwitchOnTheReloadDoesNothing) {
  gGameState->settings.rules_switch = 1;
  gFrontResourceSet->variant = 4;
  FrontSetModelReload();
  EXPECT_EQ(ModelTask(), 0u);
  EXPECT_EQ(gFrontResourceSet->models_requested, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(FrontSetChainTest, AVariantOutsideTheTableLoadsNothing) {
  qvr1::testing::LogCapture log;
  gFrontResourceSet->variant = 12;
  FrontSetModelReload();
  Frame();
  EXPECT_TRUE(In<&StubNoOp>());
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_TRUE(log.Contains("resource set: variant 12 has no models; none are loaded"));
}

}  // namespace
