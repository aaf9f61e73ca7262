// The screen resource blocks: which files are requested into which words,
// what a release gives back and in which order (requests, element group,
// tasks, buffers), refused requests kept as none, a second release that finds
// nothing, and screen A's blink phases.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/loader_records.h"
#include "game/script/flow/event_resources.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/registration.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/test_image.h"

namespace {

// What a task's exit saw when a release killed it: the requests still out and the pool's blocks in use.
struct AtExit {
  int32_t requests;
  int32_t blocks;
  // Lets whole lists of exit records be compared at once, which checks the order of the exits as
  // well as their contents.
  bool operator==(const AtExit&) const = default;
};
// An exit function is given just its task, with no way to reach the fixture, so what it saw is
// kept here. SetUp empties the list for each test.
std::vector<AtExit> gAtExit;

}  // namespace

void ScreenResourcesTestIdle(uint32_t /*task*/) {}
void ScreenResourcesTestExit(uint32_t /*task*/) {
  gAtExit.push_back({qvr1::testing::RequestsTaken(), qvr1::testing::GamePool::BlocksInUse()});
}
// Task() passes both functions to the task system by guest address, not as host pointers.
REX_FUNC(ScreenResourcesTestIdle);
REX_FUNC(ScreenResourcesTestExit);

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::HandlesTaken;
using qvr1::testing::LoaderPools;
using qvr1::testing::RequestsTaken;
using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

// Runs the request and release code on real task, memory and loader pools. The loader's request
// step is replaced, so no file is read, yet each request handed out is a finished one that the
// release has to give back.
class ScreenResourcesTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    qvr1::testing::TestImage image;
    // Gives table entry i the file id 100 + i, so the entry at index 13 asks for file 113.
    for (uint32_t i = 0; i < kScreenATableFiles; ++i) image.Word(0x82309418 + 4 * i, 100 + i);
    TaskSystemInit(16, 64);
    // Both pools are held as optionals so that they are built after the guest memory is set up and
    // can be taken down before it goes. TearDown drops them in the reverse order.
    pool_.emplace();
    loader_.emplace(32, 32);
    gAtExit.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) {
      const int32_t id = std::get<int32_t>(arguments[0]);
      // One chosen id is turned down as the loader would do it, with kLoaderNoRecord. The others
      // are remembered by request, so a test can ask which file a stored word stands for.
      if (id == refused_) return StepValue{kLoaderNoRecord};
      const uint32_t request = LoaderPools::Finished();
      requested_[request] = id;
      return StepValue{request};
    };
  }
  void TearDown() override {
    loader_.reset();
    pool_.reset();
    GuestTest::TearDown();
  }
  // The steps heard since the last call, each with its first argument.
  Steps Heard() {
    Steps out;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      // A step's first argument may be signed or unsigned, and both are printed as unsigned. A
      // step heard with no argument, or with a first one of another type, cannot be shown here.
      const StepValue& first = step.arguments.front();
      const uint32_t value = std::holds_alternative<int32_t>(first) ? static_cast<uint32_t>(std::get<int32_t>(first))
                                                                    : std::get<uint32_t>(first);
      out.push_back(step.name + "(" + std::to_string(value) + ")");
    }
    // Forgets what was heard, so the next call reports only later steps.
    recorder_.heard.clear();
    return out;
  }
  // A live task whose exit records what it saw.
  static uint32_t Task() {
    return TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenResourcesTestIdle>(),
                           rex::GuestAddressOfFunction<&ScreenResourcesTestExit>(), 0x100, 1, 1, "task");
  }
  static bool Dead(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update == kTaskDead; }

  std::optional<GamePool> pool_;
  std::optional<LoaderPools> loader_;
  std::map<uint32_t, int32_t> requested_;  // the file id of each request handed out
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  // -1 matches none of the ids these tests request, so nothing is refused until a test sets it.
  int32_t refused_ = -1;
};

TEST_F(ScreenResourcesTest, ScreenARequestsItsTableFilesThenItsFixedFilesAndReleasesEachWordOnce) {
  // These two leftovers have to be back at 0 after the request.
  gScreenAResources->tasks[2] = 7;
  gScreenAResources->phase = 3;
  // The second of the four fixed files, so its word, fixed_requests[1], must end as 0 while the
  // files after it are still requested.
  refused_ = 1277;
  ScreenAResourcesRequest();
  Steps expected;
  // The first 13 table files are requested by their plain ids. The one at index 13 has 0x20000
  // added to its id, and the four fixed files follow.
  for (uint32_t i = 0; i < 13; ++i) expected.push_back("LoaderRequest(" + std::to_string(100 + i) + ")");
  expected.push_back("LoaderRequest(" + std::to_string(0x20000 | 113) + ")");
  for (int id : {1328, 1277, 1278, 2572}) expected.push_back("LoaderRequest(" + std::to_string(id) + ")");
  EXPECT_EQ(Heard(), expected);
  // A reference to the live block, not a copy, so the checks after the release see the words it
  // cleared.
  const ScreenAResources& block = *gScreenAResources;
  EXPECT_EQ(requested_[block.table_requests[13]], 0x20000 | 113);
  EXPECT_EQ(block.fixed_requests[1], 0u) << "a refused request is kept as none";
  EXPECT_EQ(block.tasks[2], 0u);
  EXPECT_EQ(block.flag, 1);
  EXPECT_EQ(block.phase, 0);
  EXPECT_EQ(block.level, 1.0f);
  EXPECT_EQ(block.second_level, 1.0f);

  // Before any buffer is taken: every request closed with its file, nothing freed.
  const uint32_t task = Task();
  gScreenAResources->tasks[1] = task;
  const int32_t blocks = GamePool::BlocksInUse();
  ScreenAResourcesRelease();
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(HandlesTaken(), 0);
  EXPECT_TRUE(Dead(task));
  // Of the four fixed requests one was refused, so three are still out when the task exits.
  EXPECT_EQ(gAtExit, (std::vector<AtExit>{{3, blocks}})) << "the tasks go after the table files, before the fixed ones";
  EXPECT_EQ(block.tasks[1], 0u);
  EXPECT_EQ(block.fixed_requests[3], 0u);
  EXPECT_EQ(GamePool::BlocksInUse(), blocks);
  ScreenAResourcesRelease();
  EXPECT_EQ(gAtExit.size(), 1u) << "a second release finds nothing";
}

TEST_F(ScreenResourcesTest, TheEventBlocksRequestTheirPairsAndReleaseInOrder) {
  // An old buffer word and an old unused_28: the request zeroes the first and leaves the second
  // alone.
  gEventResources->buffers[1] = 0x600;
  gEventResources->unused_28 = 5;
  EventResourcesRequest();
  EXPECT_EQ(Heard(), (Steps{"LoaderRequest(666)", "LoaderRequest(665)"}));
  EXPECT_EQ(requested_[gEventResources->requests[1]], 665);
  EXPECT_EQ(gEventResources->buffers[1], 0u);
  EXPECT_EQ(gEventResources->unused_28, 5u);
  EventResourcesRelease();
  EXPECT_EQ(RequestsTaken(), 0) << "only the two requests are set";
  EXPECT_TRUE(gAtExit.empty());

  // Counted before the group and the buffers are taken, so the figures below are offsets from
  // this: one block for the group and two for the buffers.
  const int32_t blocks = GamePool::BlocksInUse();
  const uint32_t group = SpriteGroupCreate(0, 0, 0, 1, 0);
  const uint32_t element = Task();
  // The group's slots start directly behind its header. Putting the task in the first one makes
  // the group responsible for ending it.
  rex::GuestPtr<SpriteSlot>(group + sizeof(SpriteGroup))->task = element;
  const uint32_t tasks[2] = {Task(), Task()};
  *gEventResources = {{LoaderPools::Finished(), LoaderPools::Finished()},
                      {GamePool::Block(64), GamePool::Block(64)},
                      {tasks[0], tasks[1]},
                      group,
                      8};
  EventResourcesRelease();
  // The element exits while all three blocks are in use. The two tasks exit with two left, since
  // the group's own block is free by then. No request is out in any record, so both were closed
  // earlier.
  EXPECT_EQ(gAtExit, (std::vector<AtExit>{{0, blocks + 3}, {0, blocks + 2}, {0, blocks + 2}}))
      << "the requests are closed, then the group ends its element and is freed, then the tasks end";
  EXPECT_TRUE(Dead(element) && Dead(tasks[0]) && Dead(tasks[1]));
  EXPECT_EQ(GamePool::BlocksInUse(), blocks) << "the buffers go last";
  EXPECT_EQ(gEventResources->group, 0u);
  EXPECT_EQ(gEventResources->buffers[0], 0u);
  EventResourcesRelease();
  EXPECT_EQ(gAtExit.size(), 3u) << "a second release finds nothing";
  // Unlike the request above, the clear does reset unused_28, which was filled with 8.
  EventResourcesClear();
  EXPECT_EQ(gEventResources->unused_28, 0u);

  // The second block's request is expected to wipe this old screen word.
  gEventResourcesB->screen_words[17] = 9;
  EventResourcesRequestB();
  EXPECT_EQ(Heard(), (Steps{"LoaderRequest(668)", "LoaderRequest(667)"}));
  EXPECT_EQ(requested_[gEventResourcesB->requests[1]], 667);
  EXPECT_EQ(gEventResourcesB->screen_words[17], 0u);
  EventResourcesClearB();
  EXPECT_EQ(gEventResourcesB->requests[0], 0u);
}

TEST_F(ScreenResourcesTest, TheBlinkPassesThroughItsFourLevels) {
  std::vector<float> levels;
  for (int i = 0; i < 4; ++i) {
    // The level falls to 0 and climbs back in steps of a half. The fourth step returns the phase
    // to 0, where the sequence begins again.
    ScreenABlinkStep();
    levels.push_back(gScreenAResources->level);
  }
  EXPECT_EQ(levels, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(gScreenAResources->phase, 0);
}

}  // namespace
