// The parameter-block effects over the real effect task list: what each
// spawner copies and sets, the block builders, the lifetimes, the thrown
// model's motion and bounce, and the mesh and alpha rules of the draws.
#include "game/stage/objects/effect_param_blocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/stage/stage_fixture.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

// The values written into the constants are exact binary fractions, so the small sums and products
// expected below can be compared with EXPECT_EQ instead of a tolerance.
constexpr float kPhaseScale = 0.5f;
// The height the bounce cases are built around: starts of 1.5 lie above it and 0.5 lies below it.
constexpr float kFloor = 1.0f;

class EffectParamBlocksTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EffectTaskInit();
    // The effects read these numbers from guest memory, so they are stored before a test spawns
    // anything; the expected values below are worked out from them.
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kEffectParamPhaseScale, kPhaseScale},
             {st::kEffectParamFloor, kFloor},
             {st::kMinusOne, -1.0f},
             {st::kRootFactor, 0.25f},
             {st::kHalf, 0.5f},
             {st::kEffectParamPointRed, 0.125f},
             {st::kEffectParamPointGreen, 0.25f},
             {st::kEffectParamPointBlue, 0.375f},
         }) {
      rex::Store<float>(address, value);
    }
  }

  // The count check does not stop the test, and the address is that of slot 0, so a caller needs a
  // fresh EffectTaskInit and exactly one spawn before it.
  static uint32_t Only() {
    EXPECT_EQ(gEffectTaskList->live_count, 1u);
    return gEffectTaskList->slots[0].address();
  }
  // The reference points into the task's own work area and is not a copy: writing through it
  // changes the live effect, which the billboard test uses to age its block.
  template <typename Block>
  static Block& BlockOf(uint32_t task) {
    return *rex::GuestPtr<Block>(EffectWorkArea(task));
  }
};

TEST_F(EffectParamBlocksTest, EachSpawnerCopiesItsBlockIntoARecordOfItsKind) {
  struct Case {
    const char* name;
    void (*spawn)(uint32_t);
    uint32_t priority;
    uint32_t passes;
    const char* draw;
  };
  const Case cases[] = {
      {"A", &EffectSpawnParamA, kEffectParamPriorityA, 1, "EffectParamDrawA"},
      {"B", &EffectSpawnParamB, kEffectParamPriorityB, 0, "EffectParamDrawB"},
      {"C", &EffectSpawnParamC, kEffectParamPriorityC, 2, "EffectParamDrawC"},
      {"D", &EffectSpawnParamD, kEffectParamPriorityD, 1, "EffectParamDrawD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    // The spawn takes this record, so its old flags show what is kept: 0x4F loses its low four
    // bits and gains the pass value, giving 0x42 for C and 0x40 for B.
    gEffectTaskList->records[0].flags = 0x4F;  // the marks stay, the passes are replaced
    rex::GuestLocal<std::array<uint8_t, 128>> block;
    // The whole 128 bytes are filled, so one probe at offset 0x30 can show the copy for all four
    // kinds although their layouts differ.
    for (uint32_t i = 0; i < 128; i += 4) rex::Store<float>(block.address() + i, 3.0f);
    sdk::crt::srand(5);
    c.spawn(block.address());
    const uint32_t task = Only();
    const EffectTask& record = *rex::GuestPtr<EffectTask>(task);
    EXPECT_EQ(record.priority, c.priority);
    EXPECT_EQ(record.flags, 0x40u | c.passes);
    EXPECT_STREQ(rex::FunctionTable::Instance().NameOf(record.draw), c.draw);
    EXPECT_EQ(rex::Load<float>(EffectWorkArea(task) + 0x30), 3.0f);
  }
  // A draws its spin phase and zeroes its elapsed time; B starts at its start
  // velocity; B and C zero the caller's elapsed time too.
  sdk::crt::srand(5);
  // The expected phase is the first random number after seed 5, scaled. Seeding again just before
  // the spawn makes the spawner draw the same number; another draw in between would break the
  // match.
  const float phase = static_cast<float>(sdk::crt::rand()) * kPhaseScale;
  EffectTaskInit();
  rex::GuestLocal<EffectParamBlockA> a;
  a->elapsed = 9.0f;
  sdk::crt::srand(5);
  EffectSpawnParamA(a.address());
  EXPECT_EQ(BlockOf<EffectParamBlockA>(Only()).spin_phase, phase);
  EXPECT_EQ(BlockOf<EffectParamBlockA>(Only()).elapsed, 0.0f);
  // A resets the elapsed time in its own copy alone, so the caller's 9.0 survives, unlike with B
  // and C.
  EXPECT_EQ(a->elapsed, 9.0f);
  EffectTaskInit();
  rex::GuestLocal<EffectParamBlockB> b;
  b->elapsed = 9.0f;
  b->start_velocity = Vec4{1.0f, 2.0f, 3.0f, 4.0f};
  // Clearing the velocity leaves the start velocity as the source of the 3.0 expected in the task.
  b->velocity = Vec4{};
  EffectSpawnParamB(b.address());
  EXPECT_EQ(BlockOf<EffectParamBlockB>(Only()).velocity.z, 3.0f);
  EXPECT_EQ(b->elapsed, 0.0f);
  // C is spawned while B's task is still live, so Only() would fail here; just the caller's block
  // is looked at.
  rex::GuestLocal<EffectParamBlockC> c;
  c->elapsed = 9.0f;
  EffectSpawnParamC(c.address());
  EXPECT_EQ(c->elapsed, 0.0f);
}

TEST_F(EffectParamBlocksTest, TheBuildersMakeABlocks) {
  rex::GuestLocal<EffectPointSpawnRecord> source;
  *source = EffectPointSpawnRecord{Vec4{1.0f, 2.0f, 3.0f, 4.0f}, 0.75f, -0.25f, 2.0f, 0.5f, 6.0f, 10.0f};
  EffectSpawnFromPoint(source.address());
  const EffectParamBlockA& point = BlockOf<EffectParamBlockA>(Only());
  // The source record carries no colour of its own: red and blue come from the stored point
  // constants, while the alpha of 0.75 and its rate of -0.25 come from the record.
  EXPECT_EQ(point.colour.x, 0.125f);
  EXPECT_EQ(point.colour.z, 0.375f);
  EXPECT_EQ(point.colour.w, 0.75f);
  EXPECT_EQ(point.colour_rate.w, -0.25f);
  EXPECT_EQ(point.velocity.w, 1.0f);
  EXPECT_EQ(point.spin_speed, 6.0f);
  EXPECT_EQ(point.lifetime, 10.0f);
  EXPECT_EQ(point.start.w, 4.0f);
  EXPECT_EQ(point.mesh_kind, 0);

  EffectTaskInit();
  // The 64 template bytes end with the float at 0x3C, which is A's lifetime, so the 7.0 expected
  // there proves that the template is read up to its end. The start position has to come from the
  // argument instead.
  for (uint32_t i = 0; i < 64; i += 4) rex::Store<float>(st::kEffectParamTemplateA + i, 7.0f);
  rex::GuestLocal<Vec4> at;
  *at = Vec4{5.0f, 6.0f, 7.0f, 1.0f};
  EffectSpawnStockA(at.address());
  const EffectParamBlockA& stock = BlockOf<EffectParamBlockA>(Only());
  EXPECT_EQ(stock.lifetime, 7.0f);
  EXPECT_EQ(stock.start.y, 6.0f);
  EXPECT_EQ(stock.mesh_kind, 0);
}

TEST_F(EffectParamBlocksTest, TheEffectsAgeToTheirLifetimes) {
  struct Case {
    const char* name;
    void (*spawn)(uint32_t);
    void (*update)(uint32_t);
    // Byte offsets into the block, because each kind keeps its elapsed time and lifetime in a
    // different place.
    uint32_t elapsed_at, lifetime_at;
    float lifetime, step;
    bool alive;
  };
  const Case cases[] = {
      {"A, lifetime 0.0 with a step of 0.0", &EffectSpawnParamA, &EffectParamUpdateA, 0x54, 0x3C, 0.0f, 0.0f, false},
      {"C, before its lifetime", &EffectSpawnParamC, &EffectParamUpdateC, 0x64, 0x68, 2.5f, 2.0f, true},
      {"D, at its lifetime", &EffectSpawnParamD, &EffectParamUpdateD, 0x50, 0x38, 2.0f, 2.0f, false},
      {"B, at its lifetime", &EffectSpawnParamB, &EffectParamUpdateB, 0x50, 0x54, 2.0f, 2.0f, false},
      {"C, time standing still", &EffectSpawnParamC, &EffectParamUpdateC, 0x64, 0x68, 0.0f, -1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    rex::GuestLocal<std::array<uint8_t, 128>> block;
    sdk::crt::memset(block.address(), 0, 128);
    rex::Store<float>(block.address() + c.lifetime_at, c.lifetime);
    c.spawn(block.address());
    const uint32_t task = Only();
    gEffectWork->time_step = c.step;
    c.update(task);
    EXPECT_EQ(gEffectTaskList->live_count, c.alive ? 1u : 0u);
    if (c.alive) {
      EXPECT_EQ(rex::Load<float>(EffectWorkArea(task) + c.elapsed_at), c.step < 0.0f ? 0.0f : c.step);
    }
  }
}

// The velocity is updated first and then added whole to the position, so the order shows in the
// numbers: -0.5 - 2 x 0.5 = -1.5, and 1.5 - 1.5 = 0.0. With the old velocity the position would be
// 1.0.
TEST_F(EffectParamBlocksTest, TheThrownModelMovesPerFrameAndBouncesOnlyOnItsFloor) {
  struct Case {
    const char* name;
    int32_t stage;
    uint32_t variant;
    float y, velocity_y;
    int32_t size_class;
    float step;
    float want_y, want_velocity_y;
  };
  // Acceleration (0, -2, 0): the velocity changes by -2 x step; the position by the velocity alone.
  const Case cases[] = {
      {"a step of 0.0 still moves it", 0, 0, 5.0f, -1.0f, 4, 0.0f, 4.0f, -1.0f},
      {"falls through the floor elsewhere", 3, 1, 1.5f, -0.5f, 4, 0.5f, 0.0f, -1.5f},
      {"bounces by the size class", 4, 1, 1.5f, -0.5f, 4, 0.5f, 0.0f, 0.375f},
      {"size class 0 takes the image's factor", 4, 1, 1.5f, -0.5f, 0, 0.5f, 0.0f, -0.375f},
      {"already below: no bounce", 4, 1, 0.5f, -0.5f, 4, 0.5f, -1.0f, -1.5f},
      {"not the floor's variant", 4, 0, 1.5f, -0.5f, 4, 0.5f, 0.0f, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    gEffectWork->installed.stage = c.stage;
    gEffectWork->current_index = c.variant;
    rex::GuestLocal<EffectParamBlockB> block;
    *block = EffectParamBlockB{};
    block->position = Vec4{0.0f, c.y, 0.0f, 1.0f};
    block->start_velocity = Vec4{0.0f, c.velocity_y, 0.0f, 0.0f};
    block->acceleration = Vec4{0.0f, -2.0f, 0.0f, 0.0f};
    // Far above the steps used, so no case ends by age before its position and velocity are read.
    block->lifetime = 100.0f;
    block->size_class = c.size_class;
    EffectSpawnParamB(block.address());
    const uint32_t task = Only();
    gEffectWork->time_step = c.step;
    EffectParamUpdateB(task);
    EXPECT_EQ(BlockOf<EffectParamBlockB>(task).position.y, c.want_y);
    EXPECT_EQ(BlockOf<EffectParamBlockB>(task).velocity.y, c.want_velocity_y);
  }
}

// The alpha is the start alpha plus its rate times the elapsed time: 0.5 - 0.25 x 2.0 = 0.0. The
// lifetime of 100.0 is far off, so the faded alpha alone ends the task, and it does so in the draw
// without an update having run.
TEST_F(EffectParamBlocksTest, AUsedUpBillboardEndsInItsDrawUndrawn) {
  rex::GuestLocal<EffectParamBlockA> block;
  *block = EffectParamBlockA{};
  block->colour = Vec4{1.0f, 1.0f, 1.0f, 0.5f};
  block->colour_rate = Vec4{0.0f, 0.0f, 0.0f, -0.25f};
  block->lifetime = 100.0f;
  EffectSpawnParamA(block.address());
  const uint32_t task = Only();
  // Set after the spawn, because the spawner zeroes the elapsed time in the task's block.
  BlockOf<EffectParamBlockA>(task).elapsed = 2.0f;  // alpha 0.0
  // Forget what was recorded up to here, so that the empty check below covers the draw alone.
  recorder_.heard.clear();
  EffectParamDrawA(task);
  EXPECT_EQ(gEffectTaskList->live_count, 0u);
  EXPECT_TRUE(recorder_.heard.empty());
}

}  // namespace
}  // namespace qvr1::testing
