// Mesh drawing: batch order, culling by the batch spheres, hidden batches,
// deferred batches, the filter and batch hooks, and programme selection.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/mesh_draw.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/model/draw/draw_fixture.h"

namespace {

// The hook functions are free functions with no fixture to write to, so what they see goes into
// these file-level variables. SetUp empties the two vectors before a test.
std::vector<uint32_t> g_filtered;        // the batches the batch filter saw
std::vector<float> g_hook_buffer_words;  // word 9 of each batch hook's buffer, before the hook wrote
// What MeshTestProgramHook returns and what it stores through its out pointer. SetUp leaves both
// alone, so a test that installs the hook sets them before it selects a programme.
int32_t g_selected_program = 0;
uint32_t g_program_handled = 0;

}  // namespace

// Returning 1 keeps a batch from being drawn and 0 lets it through. The plan's id is found in
// range_first, so this vetoes the batch with id 2.
int32_t MeshTestFilterSecond(uint32_t info) {
  const MeshBatchInfo& i = *rex::GuestPtr<MeshBatchInfo>(info);
  g_filtered.push_back(i.batch);
  return rex::GuestPtr<ModelSubset>(i.batch)->range_first == 2 ? 1 : 0;
}
REX_FUNC(MeshTestFilterSecond);
// Byte offset 36 is word 9. The old value is recorded before 7 is stored, so a buffer carried over
// uncleared to the next batch would show up as a 7 in g_hook_buffer_words.
void MeshTestBatchHook(uint32_t buffer, uint32_t, uint32_t) {
  g_hook_buffer_words.push_back(rex::Load<float>(buffer + 36));
  rex::Store<float>(buffer + 36, 7.0f);
}
REX_FUNC(MeshTestBatchHook);
// The answer has two parts: the word stored at `out` says whether the hook handled the choice, and
// the return value is its programme. A return of -1 vetoes the draw.
int32_t MeshTestProgramHook(uint32_t out) {
  rex::Store<uint32_t>(out, g_program_handled);
  return g_selected_program;
}
REX_FUNC(MeshTestProgramHook);

namespace qvr1::testing {
namespace {

constexpr uint32_t kDeferred = 0x80000000u;
// Bits 22 and 23 of a part's draw flags. A batch of such a part is skipped unless its own
// draw_hidden is set or the part also has bit 24 (0x01000000).
constexpr uint32_t kHiddenEffect = 0x00C00000u;

class MeshDrawTest : public ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    g_filtered.clear();
    g_hook_buffer_words.clear();
  }
  // A mesh of the given batches and part flags, at a node of a throw-away model.
  uint32_t Mesh(std::vector<BatchPlan> batches, std::vector<uint32_t> part_flags = {0}) {
    // A batch's `part` indexes part_draw_flags, so a plan that names part 1 needs at least two
    // flag words. The default is a single part with no flags.
    MeshPlan mesh{.batches = std::move(batches), .part_draw_flags = std::move(part_flags), .geometry = geometry()};
    const uint32_t model = WriteModelData(file(), {{.name = "n", .mesh = mesh}});
    return rex::GuestPtr<ModelData>(model)->nodes->mesh;
  }
  // MeshDraw takes its world matrix from here, so this has to be called before the draw.
  static void At(const Floats16& m) { Store(gMatrixCurrent.address(), m); }
  static void SetHook(uint32_t slot, uint32_t function) { gDrawHookTable->hooks[slot] = function; }
  static const PartQueue& Queue(int i) { return gPartQueues->queue[i]; }
};

// The translation sits in elements 12 to 14. The view looks down -z, so z = -10 is ten units
// ahead.
const Floats16 kAtDepth10 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};

TEST_F(MeshDrawTest, BatchesAreDrawnLastFirstAtTheCurrentMatrix) {
  const uint32_t mesh = Mesh({{.id = 1}, {.id = 2}});
  At(kAtDepth10);
  // A quarter turn about z, unlike the world matrix, so the check on the save slot can tell the
  // view from the world.
  const Floats16 view = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Store(gViewMatrix.address(), view);
  EXPECT_EQ(MeshDraw(mesh), 0);
  const std::vector<DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].id, 2u);
  EXPECT_EQ(drawn[1].id, 1u);
  EXPECT_EQ(drawn[0].world, kAtDepth10);
  // Drawing leaves the current matrix as it was, so a caller can go on using it.
  EXPECT_EQ(Matrix(gMatrixCurrent.address()), kAtDepth10);
  EXPECT_EQ(Matrix(gMatrixSaved.address()), view) << "the save slot holds the view";
}

TEST_F(MeshDrawTest, AMeshWithoutBatchesDrawsNothingButSetsTheWorld) {
  At(kAtDepth10);
  EXPECT_EQ(MeshDraw(Mesh({})), 0);
  EXPECT_TRUE(TakeDrawn().empty());
  EXPECT_EQ(Matrix(renderer_ + offsetof(Renderer, world)), kAtDepth10);
}

TEST_F(MeshDrawTest, BatchSpheresCullWithTheLargestAxisScale) {
  // 1.5 units outside the right side plane x = -z at depth 10.
  const float outside_x = 10.0f + 1.5f * std::sqrt(2.0f);
  // At z = -10 the side plane is met at x = 10. Its normal is at 45 degrees, so moving a further
  // 1.5 * sqrt(2) along x puts the centre 1.5 from the plane. A radius of 1 falls short and the
  // batch is culled; a y scale of 2 makes the radius 2, which reaches the plane, and it is drawn.
  struct Case {
    float x, z, radius, y_scale;
    bool drawn;
  };
  const Case cases[] = {
      {0, -10, 1, 1, true},          {0, -200, 1, 1, false},       {0, -200, 0, 1, true},  // radius 0: never culled
      {outside_x, -10, 1, 1, false}, {outside_x, -10, 1, 2, true},  // the scale widens the radius
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.z << " r " << c.radius << " scale " << c.y_scale);
    // Scaling y alone leaves the centre in place, because its y is 0, so the only thing that
    // changes between the last two rows is the radius.
    At({1, 0, 0, 0, 0, c.y_scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    MeshDraw(Mesh({{.centre = {c.x, 0, c.z}, .radius = c.radius, .id = 1}}));
    EXPECT_EQ(TakeDrawn().size(), c.drawn ? 1u : 0u);
  }
}

TEST_F(MeshDrawTest, HiddenEffectBatchesAreDrawnOnlyWhenTheyAskForIt) {
  At(kAtDepth10);
  // Batch 3 is drawn through bit 24 of its part and batch 2 through its own draw_hidden. Batch 1
  // shares part 0 with batch 2 but has neither, so it is dropped.
  MeshDraw(Mesh({{.part = 0, .id = 1}, {.part = 0, .draw_hidden = 1, .id = 2}, {.part = 1, .id = 3}},
                {kHiddenEffect, kHiddenEffect | 0x01000000u}));
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{3, 2}));
}

TEST_F(MeshDrawTest, DeferredBatchesAreQueuedWithTheirDepthUnlessDrawingIsForcedAtOnce) {
  At(kAtDepth10);
  const uint32_t mesh = Mesh({{.centre = {0, 0, -5}, .radius = 2, .id = 1}}, {kDeferred});
  MeshDraw(mesh);
  EXPECT_TRUE(TakeDrawn().empty());
  ASSERT_EQ(Queue(0).count, 1);
  // The centre's z of -5 and the matrix's -10 give -15, and taking off the radius of 2 gives -17,
  // the far side of the sphere. Times -256 that is 4352, so a farther batch gets a larger key.
  EXPECT_EQ(Queue(0).entries.get()[0].key, (-15 - 2) * -256);

  *gDeferQueueSelect = 1;
  MeshDraw(mesh);
  EXPECT_EQ(Queue(0).count, 1);
  EXPECT_EQ(Queue(1).count, 1);

  // An active view pass overrides the deferred flag: the part is drawn at once even though queue 1
  // is still selected.
  SystemWorkAt(work()).switches.view_pass_active = 1;
  MeshDraw(mesh);
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{1}));
}

TEST_F(MeshDrawTest, TheBatchFilterSeesEachBatchAndMayVetoIt) {
  SetHook(kDrawHookBatchFilter, rex::GuestAddressOfFunction<&MeshTestFilterSecond>());
  At(kAtDepth10);
  const uint32_t mesh = Mesh({{.id = 1}, {.id = 2}, {.id = 3}});
  MeshDraw(mesh);
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{3, 1}));
  const uint32_t batches = rex::GuestPtr<NodeMesh>(mesh)->batches;
  // The filter is asked in drawing order, from the last index to the first, and the vetoed batch
  // is among those it saw.
  EXPECT_EQ(g_filtered, (std::vector<uint32_t>{rex::GuestAddressOf(MeshBatchAt(batches, 2)),
                                               rex::GuestAddressOf(MeshBatchAt(batches, 1)),
                                               rex::GuestAddressOf(MeshBatchAt(batches, 0))}));
}

TEST_F(MeshDrawTest, ProgrammesComeFromTheFlagsUnlessTheSelectionHookTakesOver) {
  struct Case {
    uint32_t flags;
    int32_t program;
    uint32_t batch_hook_slot;  // the slot whose hook becomes the batch hook; 0: none
  };
  // The low four flag bits become the last hex digit of the programme, and higher bits choose the
  // digit before it: 0x20C1 gives 0x741 and 0x2008 gives 0x728, while 0x4000 with no low bits
  // gives 0x760.
  const Case cases[] = {
      {0x20C1, 0x741, kDrawHookBatchA},
      {0x2008, 0x728, kDrawHookBatchB},
      {0x4000, 0x760, 0},
      {0x0007, 0x707, 0},
      {0x0048, 0x718, 0},
  };
  SetHook(kDrawHookBatchA, rex::GuestAddressOfFunction<&MeshTestBatchHook>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    *gMeshProgramId = -1;
    // The result is 1 when the programme changes, 0 when it is the one already selected and -1
    // when the hook vetoes it. Setting the id to -1 first makes this call a change.
    EXPECT_EQ(MeshProgramSelect(c.flags), 1);
    EXPECT_EQ(*gMeshProgramId, c.program);
    // Read from the table because slot B still holds its default hook; this test replaces slot A
    // alone.
    const uint32_t expected_hook =
        c.batch_hook_slot == 0 ? 0u : static_cast<uint32_t>(gDrawHookTable->hooks[c.batch_hook_slot]);
    EXPECT_EQ(static_cast<uint32_t>(gDrawHookTable->hooks[kDrawHookBatch]), expected_hook);
    EXPECT_EQ(MeshProgramSelect(c.flags), 0) << "the same programme again";
    // Selecting the same programme again leaves the batch hook slot empty instead of keeping the
    // hook of the first call.
    EXPECT_EQ(static_cast<uint32_t>(gDrawHookTable->hooks[kDrawHookBatch]), 0u);
  }

  SetHook(kDrawHookProgramSelect, rex::GuestAddressOfFunction<&MeshTestProgramHook>());
  *gMeshProgramId = -1;
  g_program_handled = 1;
  g_selected_program = 0x55;
  EXPECT_EQ(MeshProgramSelect(0x00400000), 1) << "the hook's programme";
  EXPECT_EQ(*gMeshProgramId, 0x55);
  EXPECT_EQ(MeshProgramSelect(0x00400000), 0);
  g_program_handled = 0;
  g_selected_program = -1;
  EXPECT_EQ(MeshProgramSelect(0x00400000), -1) << "vetoed";
  // With the handled word at 0, a return other than -1 is ignored: the 3 is dropped and flags
  // without low bits give 0x700.
  g_selected_program = 3;
  EXPECT_EQ(MeshProgramSelect(0x00400000), 1) << "unhandled: the flags' programme";
  EXPECT_EQ(*gMeshProgramId, 0x700);
  EXPECT_EQ(MeshProgramSelect(0x00000001), 1) << "no effect field: the hook is not asked";
  EXPECT_EQ(*gMeshProgramId, 0x701);
}

TEST_F(MeshDrawTest, BatchHooksGetAClearedBufferBeforeEachBatch) {
  SetHook(kDrawHookBatchA, rex::GuestAddressOfFunction<&MeshTestBatchHook>());
  At(kAtDepth10);
  // The parts alternate so that the programme changes at each of the three batches: 0x2000 and
  // 0x2001 differ in the digit the programme takes over. Two like parts in a row would select the
  // same programme, which empties the batch hook slot.
  MeshDraw(Mesh({{.part = 0, .id = 1}, {.part = 1, .id = 2}, {.part = 0, .id = 3}}, {0x2000, 0x2001}));
  EXPECT_EQ(g_hook_buffer_words, (std::vector<float>{0.0f, 0.0f, 0.0f})) << "cleared for each batch";
  EXPECT_EQ(TakeDrawnIds(), (std::vector<uint32_t>{3, 2, 1}));

  // A non-zero value is planted in word 9 first, so that the clearing by the default hook can be
  // seen.
  const uint32_t buffer = file().Take(320);
  rex::Store<float>(buffer + 36, 5.0f);
  rex::GuestCall(gDrawHookTable->hooks[kDrawHookBatchB], buffer, 0u, 0u);
  EXPECT_EQ(rex::Load<float>(buffer + 36), 0.0f) << "the default hook of programme class B";
}

}  // namespace
}  // namespace qvr1::testing
