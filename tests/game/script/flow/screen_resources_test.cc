// The screen resource blocks over the step seam: which files are requested
// into which words, the order of the releases, refused requests kept as none,
// a second release that finds nothing, and screen A's blink phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/script/flow/event_resources.h"
#include "game/services/loader/loader_records.h"
#include "tests/support/guest_test.h"
#include "tests/support/step_recorder.h"
#include "tests/support/test_image.h"

namespace {

using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

class ScreenResourcesTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::TestImage image;
    for (uint32_t i = 0; i < kScreenATableFiles; ++i) image.Word(0x82309418 + 4 * i, 100 + i);
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) {
      const int32_t id = std::get<int32_t>(arguments[0]);
      return StepValue{id == refused_ ? kLoaderNoRecord : static_cast<uint32_t>(0x10000 + id)};
    };
  }
  // The steps heard since the last call, each with its first argument.
  Steps Heard() {
    Steps out;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      const StepValue& first = step.arguments.front();
      const uint32_t value = std::holds_alternative<int32_t>(first) ? static_cast<uint32_t>(std::get<int32_t>(first))
                                                                    : std::get<uint32_t>(first);
      out.push_back(step.name + "(" + std::to_string(value) + ")");
    }
    recorder_.heard.clear();
    return out;
  }

  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  int32_t refused_ = -1;
};

TEST_F(ScreenResourcesTest, ScreenARequestsItsTableFilesThenItsFixedFilesAndReleasesEachWordOnce) {
  gScreenAResources->tasks[2] = 7;
  gScreenAResources->phase = 3;
  refused_ = 1277;
  ScreenAResourcesRequest();
  Steps expected;
  for (uint32_t i = 0; i < 13; ++i) expected.push_back("LoaderRequest(" + std::to_string(100 + i) + ")");
  expected.push_back("LoaderRequest(" + std::to_string(0x20000 | 113) + ")");
  for (int id : {1328, 1277, 1278, 2572}) expected.push_back("LoaderRequest(" + std::to_string(id) + ")");
  EXPECT_EQ(Heard(), expected);
  const ScreenAResources& block = *gScreenAResources;
  EXPECT_EQ(block.table_requests[13], 0x10000u + (0x20000 | 113));
  EXPECT_EQ(block.fixed_requests[1], 0u) << "a refused request is kept as none";
  EXPECT_EQ(block.tasks[2], 0u);
  EXPECT_EQ(block.flag, 1);
  EXPECT_EQ(block.phase, 0);
  EXPECT_EQ(block.level, 1.0f);
  EXPECT_EQ(block.second_level, 1.0f);

  // Before any load has finished: every request closed, nothing freed.
  gScreenAResources->tasks[1] = 0x500;
  ScreenAResourcesRelease();
  const Steps released = Heard();
  EXPECT_EQ(released.size(), 18u);
  EXPECT_EQ(released[14], "TaskKill(1280)") << "the tasks after the table files";
  EXPECT_EQ(std::count(released.begin(), released.end(), "LoaderClose(" + std::to_string(0x10000 + 1328) + ")"), 1);
  ScreenAResourcesRelease();
  EXPECT_EQ(Heard(), Steps{}) << "a second release finds nothing";
}

TEST_F(ScreenResourcesTest, TheEventBlocksRequestTheirPairsAndReleaseInOrder) {
  gEventResources->buffers[1] = 0x600;
  gEventResources->unused_28 = 5;
  EventResourcesRequest();
  EXPECT_EQ(Heard(), (Steps{"LoaderRequest(666)", "LoaderRequest(665)"}));
  EXPECT_EQ(gEventResources->buffers[1], 0u);
  EXPECT_EQ(gEventResources->unused_28, 5u);
  EventResourcesRelease();
  EXPECT_EQ(Heard(), (Steps{"LoaderClose(66202)", "LoaderClose(66201)"})) << "only the two requests are set";

  *gEventResources = {{1, 2}, {3, 4}, {5, 6}, 7, 8};
  EventResourcesRelease();
  EXPECT_EQ(Heard(), (Steps{"LoaderClose(1)", "LoaderClose(2)", "SpriteGroupDestroy(7)", "TaskKill(5)", "TaskKill(6)",
                            "PoolFree(3)", "PoolFree(4)"}));
  EventResourcesRelease();
  EXPECT_EQ(Heard(), Steps{});
  EventResourcesClear();
  EXPECT_EQ(gEventResources->unused_28, 0u);

  gEventResourcesB->screen_words[17] = 9;
  EventResourcesRequestB();
  EXPECT_EQ(Heard(), (Steps{"LoaderRequest(668)", "LoaderRequest(667)"}));
  EXPECT_EQ(gEventResourcesB->requests[1], 0x10000u + 667);
  EXPECT_EQ(gEventResourcesB->screen_words[17], 0u);
  EventResourcesClearB();
  EXPECT_EQ(gEventResourcesB->requests[0], 0u);
}

TEST_F(ScreenResourcesTest, TheBlinkPassesThroughItsFourLevels) {
  std::vector<float> levels;
  for (int i = 0; i < 4; ++i) {
    ScreenABlinkStep();
    levels.push_back(gScreenAResources->level);
  }
  EXPECT_EQ(levels, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(gScreenAResources->phase, 0);
}

}  // namespace
