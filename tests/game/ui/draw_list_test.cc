// The draw list: the order it draws in (largest key first, the selection
// rule for equal keys, saturated and NaN depths), the current data block it
// restores, the 128-request capacity, and the sprite interface's draw-list task.
#include "game/ui/draw_list/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/ui/draw_list/constants.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// Requests are queued with a draw function that only notes its id, and the tests compare the noted
// ids with the expected order. The two draw functions are registered so that the list can call
// them by guest address. The notes live in one static vector shared by all tests, so SetUp empties
// it, and a test that draws repeatedly must clear it or count the earlier ids too.
std::vector<uint32_t>& Drawn() {
  static std::vector<uint32_t> drawn;
  return drawn;
}

}  // namespace

// Records its first argument; the second names a data block it selects.
void DlTestDraw(uint32_t a, uint32_t b) {
  Drawn().push_back(a);
  // The id becomes the parameter that goes with the block. With b at 0 the current data is left
  // alone, so the ordering tests do not disturb it.
  if (b != 0) TaskSetCurrentData(b, a);
}
// Adds a request while the list is drawn.
void DlTestAddWhileDrawing(uint32_t a, uint32_t) {
  Drawn().push_back(a);
  // Depth 1000 is far above the other requests in its test, so id 99 would be drawn early if it
  // ever took part in a sort.
  DrawListAdd(rex::GuestAddressOfFunction<&DlTestDraw>(), 99, 0, 1000.0f);
}
REX_FUNC(DlTestDraw);
REX_FUNC(DlTestAddWhileDrawing);

namespace {

class DrawListTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Drawn().clear();
  }
  static void Add(uint32_t id, float depth, uint32_t data = 0) {
    DrawListAdd(rex::GuestAddressOfFunction<&DlTestDraw>(), id, data, depth);
  }
  // A depth whose key is `key`.
  static float Depth(int32_t key) { return static_cast<float>(key) / kDrawListDepthScale; }
};

TEST_F(DrawListTest, DrawsTheLargestKeyFirstByTheSelectionRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> depths;  // request i has id i
    std::vector<uint32_t> drawn;
  };
  // Each pass swaps the largest remaining key to the front, and a tie keeps the earlier position.
  // For keys 5, 5, 7, request 2 changes places with request 0, giving 2, 1, 0; a stable sort would
  // give 2, 0, 1. Keys are cut toward zero, so -0.9 and 0.9 tie, where rounding would give -1 and
  // 1.
  const Case cases[] = {
      {{Depth(5), Depth(5), Depth(7)}, {2, 1, 0}},
      {{Depth(5), Depth(7), Depth(5)}, {1, 0, 2}},
      {{nan, Depth(-3), 1e12f, Depth(40)}, {2, 3, 1, 0}},  // NaN gives the smallest key, 1e12 the largest
      {{1e12f, 3e12f, Depth(1)}, {0, 1, 2}},               // saturated keys tie
      {{-0.9f / kDrawListDepthScale, 0.9f / kDrawListDepthScale, Depth(-1)}, {0, 1, 2}},  // -0.9 and 0.9 both key 0
  };
  for (const Case& c : cases) {
    Drawn().clear();
    for (uint32_t i = 0; i < c.depths.size(); ++i) Add(i, c.depths[i]);
    DrawListSortAndDraw();
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(gDrawList->count, 0);
  }
  EXPECT_EQ(gDrawList->entries[0].key, 0);
}

TEST_F(DrawListTest, TheCurrentDataBlockIsRestoredAfterDrawingAndUntouchedByAnEmptyList) {
  TaskSetCurrentData(0, 7);
  *gTaskCurData = 0x1000;
  DrawListSortAndDraw();
  EXPECT_EQ(*gTaskCurData, 0x1000u) << "an empty list saves and restores nothing";

  // Block 0 with parameter 3 is what must come back. The draw function replaces them with the new
  // block and 1, so both words have to be restored.
  TaskSetCurrentData(0, 3);
  const uint32_t other = sdk::crt::malloc(64);
  sdk::crt::memset(other, 0, 64);
  Add(1, 0.0f, other);  // the draw function selects another block
  DrawListDraw();
  EXPECT_EQ(Drawn(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(*gTaskCurData, 0u);
  EXPECT_EQ(*gTaskCurParam, 3u);
  sdk::crt::free(other);
}

TEST_F(DrawListTest, RequestsAddedWhileDrawingAreDroppedWithTheRest) {
  DrawListAdd(rex::GuestAddressOfFunction<&DlTestAddWhileDrawing>(), 1, 0, 0.0f);
  // The lower depth puts this request second, so the new one is added while the list still has
  // work left.
  Add(2, -1.0f);
  DrawListSortAndDraw();
  EXPECT_EQ(Drawn(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(gDrawList->count, 0);
  // Nothing was queued since the last draw, so the size stays at 2 unless request 99 was kept.
  DrawListSortAndDraw();
  EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(DrawListTest, TheHundredAndTwentyNinthRequestIsRefusedAndTheCountKept) {
  // Equal depths keep their queue order, so the first and last ids drawn show that requests 0 to
  // 127 all kept their places and 500 took none.
  for (uint32_t i = 0; i < kDrawListCapacity; ++i) Add(i, 0.0f);
  qvr1::testing::LogCapture log;
  Add(500, 0.0f);
  EXPECT_TRUE(log.ContainsPrefix("the draw list is full (128 requests)"));
  EXPECT_EQ(gDrawList->count, kDrawListCapacity);
  DrawListSortAndDraw();
  EXPECT_EQ(Drawn().size(), static_cast<size_t>(kDrawListCapacity));
  EXPECT_EQ(Drawn().front(), 0u);
  EXPECT_EQ(Drawn().back(), 127u);
  Add(1, 0.0f);
  DrawListClear();
  EXPECT_EQ(gDrawList->count, 0);
}

TEST_F(DrawListTest, TheDrawListTaskDrawsEveryFrameAtItsScreensPriority) {
  // The task tables must exist before a task can be created; the test frees both at its end.
  TaskSystemInit(16, 64);
  const uint32_t task = SpriteDrawListTaskCreate(0x9100);
  ASSERT_NE(task, 0u) << "a screen's priority is allowed";
  const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
  EXPECT_EQ(record.group_bits, kDrawListTaskGroupBits);
  EXPECT_EQ(record.class_bits, kDrawListTaskClassBits);
  Add(4, 0.0f);
  qvr1::testing::StepRecorder recorder;
  size_t drawn_at_flush = 0;
  recorder.stand_ins["ModelQueueFlush"] = [&](qvr1::testing::StepArguments) -> std::optional<StepValue> {
    // Noted at the moment of the flush: 1 means the list was drawn first, 0 would mean the flush
    // came before it.
    drawn_at_flush = Drawn().size();
    return std::monostate{};
  };
  // The recorder is declared before this scope, so it outlives the watch that refers to it.
  StepWatchScope watch(recorder);
  qvr1::testing::SoundCallsNoted sound_calls(recorder);
  TaskRunAll();
  EXPECT_EQ(Drawn(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(recorder.Names(), (qvr1::testing::Steps{"ModelQueueFlush"}));
  EXPECT_EQ(drawn_at_flush, 1u) << "the deferred parts are flushed after the list";
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
}

}  // namespace
