#include "game/stage/objects/stage_objects.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_rotator.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

int32_t& StageHookCalls() {
  static int32_t calls = 0;
  return calls;
}

}  // namespace

// A stage's spawn hook: it spawns list C only.
void StgTestSpawnHook() {
  ++StageHookCalls();
  StageObjectsSpawnC();
}
REX_FUNC(StgTestSpawnHook);

namespace qvr1::testing {
namespace {

struct SpawnedRecord {
  uint32_t priority;
  uint32_t flags;
  uint32_t slot;  // index in variant 0's slot array, -1 none
  bool operator==(const SpawnedRecord&) const = default;
};

class StageObjectsTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StageHookCalls() = 0;
    // Two scroll entries for list B's object 0 (none for its object 1), and a speed for the animated object.
    scrolls_ = sdk::crt::calloc(2, sizeof(Scroll));
    rex::GuestPtr<Scroll>(scrolls_)[0] = {0, 0.5f, -0.25f};
    rex::GuestPtr<Scroll>(scrolls_)[1] = {0, 0.25f, 0.0f};
    StageVariantCell& cell = (*gStageInfo)[0].variants[0];
    cell.scroll_count = 2;
    cell.scrolls = scrolls_;
    InstallStage(0);
  }
  void TearDown() override {
    EffectSystemShutdown();
    sdk::crt::free(scrolls_);
    StageTest::TearDown();
  }

  static std::vector<SpawnedRecord> Spawned() {
    const uint32_t slots = rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)->slots;
    std::vector<SpawnedRecord> spawned;
    for (uint32_t task = gEffectTaskList->tail.prev; task != gEffectTaskList.address();
         task = rex::GuestPtr<EffectTask>(task)->prev) {
      const EffectTask& record = *rex::GuestPtr<EffectTask>(task);
      const uint32_t slot = record.parameter == 0 ? 0xFFFFFFFFu : (record.parameter - slots) / 16;
      spawned.push_back({record.priority, record.flags, slot});
    }
    return spawned;
  }

  static uint32_t RecordOf(size_t n) {
    uint32_t task = gEffectTaskList->tail.prev;
    for (size_t i = 0; i < n; ++i) task = rex::GuestPtr<EffectTask>(task)->prev;
    return task;
  }

  struct Scroll {
    rex::be<int32_t> object;
    rex::be<float> u, v;
  };
  uint32_t scrolls_ = 0;
};

TEST_F(StageObjectsTest, TheDefaultSpawnMakesTheListsWithTheirMarksAndScrollRecords) {
  EffectSystemStart(1);
  const std::vector<SpawnedRecord> expected = {
      {0x80000000, 0x08, 0xFFFFFFFF},  // the base record, drawn in pass 8 only
      {0x80000000, 0x10, 0},           // list A
      {0x81000000, 0x00, 1},           // list B's object 0: one record per scroll entry, the mark on the last
      {0x81000000, 0x20, 1},           // (object 1 has no entry and no record)
      {0x81000000, 0x40, 3},           // list C
      {0x82000000, 0x80, 4},           // the animated object
  };
  EXPECT_EQ(Spawned(), expected);
  EXPECT_EQ(rex::Load<uint32_t>(EffectWorkArea(RecordOf(5))), scrolls_ + 12);  // the last entry of object 0
}

TEST_F(StageObjectsTest, ScrollingAdvancesWithTheEffectTimeAndWrapsToTheOtherEnd) {
  EffectSystemStart(1);
  const uint32_t work = EffectWorkArea(RecordOf(2));
  struct Step {
    float step, u, v;
  };
  const Step steps[] = {
      {1.0f, 0.5f, 1.0f},     // v below 0.0 becomes 1.0
      {1.0f, 1.0f, 0.75f},    // exactly 1.0 stays
      {0.5f, 0.0f, 0.625f},   // u above 1.0 becomes 0.0
      {-1.0f, 0.0f, 0.625f},  // a negative step stands still
  };
  for (const Step& s : steps) {
    gEffectWork->time_step = s.step;
    EffectTaskRunAll();
    EXPECT_EQ(rex::Load<float>(work + 4), s.u) << s.step;
    EXPECT_EQ(rex::Load<float>(work + 8), s.v) << s.step;
  }
  EffectTaskDrawDefault();
  EXPECT_EQ(*gTextureScrollU, 0.625f);  // the animated object (entry 1, rate 0.25), drawn last, sets the pair
}

TEST_F(StageObjectsTest, AStageWithASpawnHookSpawnsOnlyWhatItsHookDoes) {
  rex::Store<uint32_t>(qvr1::stage::kStageSpawnHooks, rex::GuestAddressOfFunction<&StgTestSpawnHook>());
  EffectSystemStart(1);
  EXPECT_EQ(StageHookCalls(), 1);
  EXPECT_EQ(Spawned(), (std::vector<SpawnedRecord>{{0x80000000, 0x08, 0xFFFFFFFF}, {0x81000000, 0x40, 3}}));
  StageObjectsRespawn();
  EXPECT_EQ(StageHookCalls(), 2);
  EXPECT_EQ(gEffectWork->spawn_marker, 1);
}

TEST_F(StageObjectsTest, AVariantWithALayerSpawnsItLastWithItsLightAndNoIntensity) {
  (*gStageInfo)[0].variants[0].layer = 2;
  const float light[] = {1.0f, 2.0f, 3.0f, 1.0f};
  for (uint32_t c = 0; c < 4; ++c) rex::Store<float>(qvr1::stage::kStageLayerPositions + 32 + 4 * c, light[c]);
  EffectSystemStart(1);
  const std::vector<SpawnedRecord> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 7u);
  EXPECT_EQ(spawned.back(), (SpawnedRecord{0x90000000, 0x04, 0xFFFFFFFF}));
  const uint32_t work = EffectWorkArea(RecordOf(6));
  for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(rex::Load<float>(work + 4 * c), light[c]) << c;
  EXPECT_EQ(rex::Load<float>(work + 36), 0.0f);
}

TEST_F(StageObjectsTest, ASpawnIntoAFullListStopsThereLoggedOnceAFrame) {
  EffectSystemStart(1);
  const uint32_t name = gEffectTaskList->tail.prev;  // any record's name will do
  while (gEffectTaskList->live_count < kEffectTaskCapacity) ASSERT_NE(EffectTaskCreate(0xF0000000, name, 0, 0, 0), 0u);
  LogCapture log;
  StageObjectsSpawnB();  // would make two records for its object 0
  StageObjectsSpawnC();
  EXPECT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(gEffectTaskList->live_count, kEffectTaskCapacity);
  EffectTaskRunAll();  // the next frame
  StageObjectsSpawnA();
  EXPECT_EQ(log.messages().size(), 2u);
}

TEST_F(StageObjectsTest, TheRotatorHookAddsSlotOnesTurningModelInsteadOfListC) {
  rex::Store<uint32_t>(qvr1::stage::kStageSpawnHooks, rex::GuestAddressOfFunction<&StageSpawnHookRotator>());
  EXPECT_EQ(rex::GuestAddressOfFunction<&StageSpawnHookRotator>(), 0x820B1C00u);
  rex::Store<float>(qvr1::stage::kRotatorWrapFactor, 1.0f);
  rex::Store<float>(qvr1::stage::kRotatorWrapLimit, 2.5f);
  EffectSystemStart(1);
  const std::vector<SpawnedRecord> expected = {
      {0x80000000, 0x08, 0xFFFFFFFF}, {0x80000000, 0x10, 0}, {0x81000000, 0x00, 1},
      {0x81000000, 0x20, 1},          {0x82000000, 0x80, 4}, {0x83000000, 0x40, 1},
  };
  EXPECT_EQ(Spawned(), expected);
  const uint32_t rotator = RecordOf(5);
  // One count a frame whatever the step, back to 0.0 past the limit, still while time stands still.
  for (const auto& [step, count] :
       std::vector<std::pair<float, float>>{{0.5f, 1.0f}, {2.0f, 2.0f}, {-1.0f, 2.0f}, {1.0f, 0.0f}}) {
    gEffectWork->time_step = step;
    StageRotatorUpdate(rotator);
    EXPECT_EQ(rex::Load<float>(EffectWorkArea(rotator)), count) << step;
  }
}

TEST_F(StageObjectsTest, AVariantItemStepsOneUnitAFrameUntilItsFrameLimit) {
  rex::Store<float>(qvr1::stage::kMinusOne, -1.0f);
  rex::Store<float>(qvr1::stage::kVariantItemFrames, 2.0f);
  EffectTaskInit();
  EffectSpawnVariantItem();
  EffectSpawnVariantItem();
  ASSERT_EQ(gEffectTaskList->live_count, 2u);
  const uint32_t item = gEffectTaskList->slots[0].address();
  EXPECT_EQ(gEffectTaskList->slots[0]->priority, kVariantItemPriority);
  EXPECT_EQ(gEffectTaskList->slots[0]->flags, 0x40u);
  const auto& work = *rex::GuestPtr<VariantItemWork>(EffectWorkArea(item));
  // With a random bound of 0.0 every step is the base direction (0, -1, 0).
  gEffectWork->time_step = 1.0f;
  VariantItemUpdate(item);
  gEffectWork->time_step = -1.0f;
  VariantItemUpdate(item);  // stands still
  gEffectWork->time_step = 1.0f;
  VariantItemUpdate(item);
  EXPECT_EQ(work.offset.y, -2.0f);
  EXPECT_EQ(work.frames, 2.0f);
  EXPECT_EQ(gEffectTaskList->live_count, 2u);
  VariantItemUpdate(item);
  EXPECT_EQ(gEffectTaskList->live_count, 1u);
}

}  // namespace
}  // namespace qvr1::testing
