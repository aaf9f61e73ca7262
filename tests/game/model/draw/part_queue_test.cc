// The deferred part queue: the order of the flush, the state each part is
// drawn with, the live state coming back, the hooks, and the capacities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/draw/part_queue.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

std::vector<std::string> g_hooks;  // the hooks called, in order

}  // namespace

void QueueTestBegin() { g_hooks.push_back("begin"); }
REX_FUNC(QueueTestBegin);
// Records the fog switch as the end hook finds it, which shows the state in force at that point of
// the flush.
void QueueTestEnd() { g_hooks.push_back("end fog " + std::to_string(*gFogEnable)); }
REX_FUNC(QueueTestEnd);
// Runs while a part is being added. It leaves the batch's id in the item's first hook word, where
// QueueTestApply reads it at the flush, so the log shows that the word travelled with the right
// part.
void QueueTestCapture(uint32_t item) {
  g_hooks.push_back("capture");
  ModelQueueItem& queued = *rex::GuestPtr<ModelQueueItem>(item);
  queued.hook_words[0] = rex::GuestPtr<ModelSubset>(queued.part_arg)->range_first;
}
REX_FUNC(QueueTestCapture);
void QueueTestApply(uint32_t item) {
  g_hooks.push_back("apply " + std::to_string(rex::GuestPtr<ModelQueueItem>(item)->hook_words[0]));
  *gDrawFlagValues = 0x1234;  // changed by the hook; the flush puts it back
}
REX_FUNC(QueueTestApply);

namespace qvr1::testing {
namespace {

class PartQueueTest : public ModelDrawTest {
 protected:
  // The log outlives the fixture, so it is emptied here. The mesh is written after the base
  // set-up, which provides the file and the geometry.
  void SetUp() override {
    ModelDrawTest::SetUp();
    g_hooks.clear();
    const uint32_t model =
        WriteModelData(file(), {{.name = "n", .mesh = MeshPlan{.batches = Batches(), .geometry = geometry()}}});
    mesh_ = rex::GuestPtr<ModelData>(model)->nodes->mesh;
  }
  // The ids equal the indices, so Add can use one number both to find a batch and to recognise it
  // among the drawn ids. Ids have to stay below 8.
  static std::vector<BatchPlan> Batches() {
    std::vector<BatchPlan> batches;
    for (uint32_t id = 0; id < 8; ++id) batches.push_back({.id = id});
    return batches;
  }
  // Queues batch `id` of the test mesh with a float key.
  void Add(uint32_t id, float key) {
    // Goes straight to the queue instead of through MeshDraw, so culling and the depth key play no
    // part and a test can choose any key. The draw state is captured at this call.
    const NodeMesh& mesh = *rex::GuestPtr<NodeMesh>(mesh_);
    ModelQueueAdd(mesh.extension, rex::GuestAddressOf(MeshBatchAt(mesh.batches, static_cast<int32_t>(id))),
                  rex::GuestAddressOf(&gDrawContext->mesh_aux_matrix), key);
  }
  static PartQueue& First() { return gPartQueues->queue[kModelQueueFirst]; }

  uint32_t mesh_ = 0;
};

// Keys are cut to integers, then the largest remaining one is swapped into the next place, and an
// equal key causes no swap. For 3, 3, 5 batch 2 changes places with batch 0, giving 2, 1, 0, and
// the two 3s then stay put. The sort is therefore not stable, and parts with equal keys can change
// order.
TEST_F(PartQueueTest, TheFlushDrawsLargestKeyFirstInTheSelectionSortsOrder) {
  struct Case {
    std::vector<float> keys;  // batch i gets key i
    std::vector<uint32_t> drawn;
  };
  const Case cases[] = {
      {{10, 30, 20}, {1, 2, 0}},
      {{3, 3, 5}, {2, 1, 0}},  // the exchange moves the displaced entry behind an equal one
      {{5, 5, 5}, {0, 1, 2}},
      {{2.9f, -2.9f, 2.1f, -2.1f}, {0, 2, 1, 3}},                           // truncated: 2, -2, 2, -2
      {{std::numeric_limits<float>::quiet_NaN(), -2e9f, 3e9f}, {2, 1, 0}},  // NaN sorts lowest
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.keys.size(); ++i) Add(static_cast<uint32_t>(i), c.keys[i]);
    ModelQueueFlush();
    EXPECT_EQ(TakeDrawnIds(), c.drawn);
    // The flush empties the queue, so the next case starts from nothing.
    EXPECT_EQ(First().count, 0);
  }
}

// The depths are neighbouring floats: at 65536 the step is 1/128, which times 256 is 2. The keys
// are 16777216 and 16777218, and a difference that small still has to decide the order.
TEST_F(PartQueueTest, KeysKeepTheirOrderAboveTwoToTheTwentyFour) {
  const uint32_t model = WriteModelData(
      file(), {{.name = "n",
                .mesh = MeshPlan{
                    .batches = {{.centre = {0, 0, -65536.0f}, .id = 1}, {.centre = {0, 0, -65536.0078125f}, .id = 2}},
                    .part_draw_flags = {0x80000000u},
                    .geometry = geometry()}}});
  MeshDraw(rex::GuestPtr<ModelData>(model)->nodes->mesh);
  ASSERT_EQ(First().count, 2);
  // Batches are visited last first, so entry 0 belongs to id 2. Its radius is 0, so the key is
  // just the depth times -256.
  EXPECT_EQ(First().entries.get()[0].key, 16777218);
  EXPECT_EQ(First().entries.get()[1].key, 16777216);
  ModelQueueFlush();
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{2, 1}));
}

TEST_F(PartQueueTest, EachPartIsDrawnWithItsOwnStateAndTheLiveStateComesBack) {
  // All four hooks are installed before the first Add, because the capture hook runs there and not
  // at the flush.
  rex::WriteOperationSlots(
      gDrawHookTable->hooks,
      {rex::Operation<&QueueTestBegin>(kDrawHookQueueFlushBegin), rex::Operation<&QueueTestEnd>(kDrawHookQueueFlushEnd),
       rex::Operation<&QueueTestCapture>(kDrawHookQueueCapture), rex::Operation<&QueueTestApply>(kDrawHookQueueApply)});
  const uint32_t data_a = file().Take(64);
  const uint32_t data_b = file().Take(64);
  // Part 1: fog on, world A, data A, draw mode and overlay on. Part 2: fog off, world B, no data, both off.
  *gFogEnable = kFogOn;
  *gModelDrawMode = 1;
  *gDrawAuxFlag = 1;
  *gDrawFlagMask = 0xFF00FF80u;
  *gDrawFlagValues = 0x00FF00FFu;
  *gTaskCurData = data_a;
  // The x translation, 1 here and 2 for the second part, marks whose matrix a part was drawn with;
  // it is read back as world[12].
  Store(rex::GuestAddressOf(&gDrawContext->model_world_matrix), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1});
  Add(1, 1.0f);
  *gFogEnable = 0;
  *gModelDrawMode = 0;
  *gDrawAuxFlag = 0;
  *gTaskCurData = 0;
  Store(rex::GuestAddressOf(&gDrawContext->model_world_matrix), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 2, 2, 1});
  Add(2, 2.0f);
  // The live state at the flush.
  *gFogEnable = kFogOn;
  *gDrawFlagMask = 0xAAAAAAAAu;
  *gDrawFlagValues = 0x55555555u;
  // Differs from both parts' data, so drawing with data_b can only mean that the live data was
  // kept, and finding it afterwards means that part 1's data_a was undone.
  TaskSetCurrentData(data_b, 7);
  SystemWorkAt(work()).switches.region_enable_draw = 5;
  *gDrawParamA = 0.5f;
  // A copy by value, taken after the last change to the context, for the byte comparison after the
  // flush.
  const DrawContextBlock context = *gDrawContext;
  const PartQueueEntry* entries = gPartQueues->queue[0].entries.get();
  // Looked at before the flush, while the entries are still in the order of adding: entry 0 is
  // part 1.
  EXPECT_EQ(rex::GuestPtr<ModelQueueItem>(entries[0].item)->view_bits, 3u) << "bit 0 the draw mode, bit 1 the overlay";
  EXPECT_EQ(rex::GuestPtr<ModelQueueItem>(entries[1].item)->view_bits, 0u);

  ModelQueueFlush();

  const std::vector<DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), 2u);
  // Key 2 beats key 1, so the part added second is drawn first.
  EXPECT_EQ(drawn[0].id, 2u);
  EXPECT_EQ(drawn[0].fog, 0u);
  // Both parts were added under the mask 0xFF00FF80. Part 2 had fog off, which takes out bit 0x80
  // and leaves 0xFF00FF00; part 1 keeps the mask whole.
  EXPECT_EQ(drawn[0].flag_mask, 0xFF00FF00u) << "captured with fog off: bit 0x80 cleared";
  EXPECT_EQ(drawn[0].task_data, data_b) << "no data of its own: the current data stays";
  EXPECT_EQ(drawn[0].world[12], 2.0f);
  EXPECT_EQ(drawn[1].id, 1u);
  EXPECT_EQ(drawn[1].fog, kFogOn);
  EXPECT_EQ(drawn[1].flag_mask, 0xFF00FF80u);
  EXPECT_EQ(drawn[1].task_data, data_a);
  EXPECT_EQ(drawn[1].world[12], 1.0f);
  // Capturing happens once per Add. Begin and end enclose the whole flush, with one apply before
  // each part in drawing order.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"capture", "capture", "begin", "apply 2", "apply 1",
                                               "end fog " + std::to_string(kFogOn)}));

  EXPECT_EQ(*gFogEnable, kFogOn);
  EXPECT_EQ(*gDrawFlagMask, 0xAAAAAAAAu);
  EXPECT_EQ(*gDrawFlagValues, 0x55555555u) << "even after the apply hook changed it";
  EXPECT_EQ(*gTaskCurData, data_b);
  EXPECT_EQ(*gTaskCurParam, 7u);
  // The 5 set before the flush returns as 1: whether the switch is on survives, its exact value
  // does not.
  EXPECT_EQ(SystemWorkAt(work()).switches.region_enable_draw, 1) << "the part flags come back as 0 or 1";
  EXPECT_EQ(*gDrawParamA, 0.5f);
  EXPECT_EQ(*gModelDrawMode, 0u) << "part 1, drawn last, had it on";
  EXPECT_EQ(*gDrawAuxFlag, 0u);
  EXPECT_EQ(*gDrawStateFlag, 0u);
  EXPECT_EQ(std::memcmp(gDrawContext.get(), &context, sizeof(context)), 0);
}

// 9 and 0x1234 are marker values. A flush with parts in it leaves gDrawStateFlag at 0, so finding
// the 9 shows that the empty case returns before any state is touched.
TEST_F(PartQueueTest, FlushingAnEmptyQueueTouchesNothing) {
  rex::WriteOperationSlots(gDrawHookTable->hooks, {rex::Operation<&QueueTestBegin>(kDrawHookQueueFlushBegin),
                                                   rex::Operation<&QueueTestEnd>(kDrawHookQueueFlushEnd)});
  *gDrawStateFlag = 9;
  *gTaskCurSection = 0x1234;
  ModelQueueFlush();
  EXPECT_TRUE(g_hooks.empty());
  EXPECT_EQ(*gDrawStateFlag, 9u);
  EXPECT_EQ(*gTaskCurSection, 0x1234u) << "the current data is not selected again";
}

TEST_F(PartQueueTest, AFullQueueOrScratchAreaRefusesTheAdd) {
  LogCapture log;
  // The bound is inclusive, so this makes 129 adds to a queue of 128. The last one is refused and
  // logged, and the 128 already queued are still drawn.
  for (uint32_t i = 0; i <= kQueueCapacity; ++i) Add(0, static_cast<float>(i));
  EXPECT_EQ(First().count, static_cast<int32_t>(kQueueCapacity));
  EXPECT_TRUE(log.ContainsPrefix("part queue 0: full at 128 parts"));
  ModelQueueFlush();
  EXPECT_EQ(TakeDrawn().size(), kQueueCapacity);

  // Leaves 16 bytes less than one item needs, so the next add fails for lack of scratch space
  // although the queue is empty.
  gDrawScratch->cursor = gDrawScratch->limit - sizeof(ModelQueueItem) + 16;
  Add(0, 1.0f);
  EXPECT_EQ(First().count, 0);
  // The second queue takes its items from the same scratch area, so it has to refuse as well.
  ModelQueueAddSecond(0, 0, rex::GuestAddressOf(&gDrawContext->mesh_aux_matrix), 1.0f);
  EXPECT_EQ(gPartQueues->queue[kModelQueueSecond].count, 0);
}

}  // namespace
}  // namespace qvr1::testing
