#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/render/resources/loaded_file.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

struct StageTrigger {
  uint32_t value;
  uint32_t entry;
};
std::vector<StageTrigger>& StageTriggers() {
  static std::vector<StageTrigger> triggers;
  return triggers;
}

}  // namespace

// A trigger entry: it keeps the spawn record's words and its entry.
void StgTestTrigger(uint32_t value, uint32_t entry) { StageTriggers().push_back({value, entry}); }
REX_FUNC(StgTestTrigger);

namespace qvr1::testing {
namespace {

class StageQueriesTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StageTriggers().clear();
    InstallStage(0);
  }

  // The first flag record of flag object `object` in the installed file B.
  static uint32_t FlagRecord(uint32_t object) {
    const uint32_t b = gEffectWork->installed.files[1];
    const uint32_t record = rex::Load<uint32_t>(rex::Load<uint32_t>(b + 8) + 4 * object);
    return rex::Load<uint32_t>(rex::Load<uint32_t>(record + 12));
  }
  static uint32_t FirstArea() {
    return rex::Load<uint32_t>(rex::Load<uint32_t>(gEffectWork->installed.entries + 4) + qvr1::stage::kVariantAreas);
  }
};

TEST_F(StageQueriesTest, TheGroundHeightFollowsTheVariantAndTheMasks) {
  struct Case {
    float x, z;
    uint32_t variant;
    int32_t stage;
    uint32_t active;
    float height, height_b, height_c;
  };
  const Case cases[] = {
      {50.0f, -50.0f, 0, 0, 1, 5.0f, 5.0f, 5.0f},
      {-50.0f, 50.0f, 1, 0, 1, 7.0f, 7.0f, 7.0f},
      // Outside the ground: the chains end, and the last tested triangle's height is the answer.
      {150.0f, 0.0f, 0, 0, 1, 5.0f, 5.0f, 5.0f},
      {50.0f, -50.0f, 0, 6, 1, 0.0f, 0.0f, 0.0f},
      {50.0f, -50.0f, 0, 0, 0, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    gEffectWork->current_index = c.variant;
    gEffectWork->installed.stage = c.stage;
    gEffectWork->stage_active = c.active;
    EXPECT_EQ(EffectStageFighterUpdate(c.x, c.z, 0), c.height) << c.x << " " << c.variant << " " << c.stage;
    EXPECT_EQ(EffectStageFighterUpdateB(c.x, c.z), c.height_b) << c.x;
    EXPECT_EQ(EffectStageFighterUpdateC(c.x, c.z), c.height_c) << c.x;
  }
  gEffectWork->installed.stage = 0;
  gEffectWork->current_index = 0;
  gEffectWork->stage_active = 1;
  rex::Store<uint32_t>(FlagRecord(0), 0x01);  // the ground's area keeps only mask 1 (and object 1's record)
  rex::Store<uint32_t>(FlagRecord(1), 0x01);
  EXPECT_EQ(EffectStageFighterUpdate(50.0f, -50.0f, 0), 5.0f);
  EXPECT_EQ(EffectStageFighterUpdateC(50.0f, -50.0f), 0.0f);
  EXPECT_EQ(EffectAreaFlagTest(0, 4), 0);
  EXPECT_EQ(EffectAreaFlagTest(0, 1), 1);
  EXPECT_EQ(EffectAreaFlagTest(7, 1), 0);  // no such area
}

TEST_F(StageQueriesTest, AContactTriggersItsAreaWithTheFightersSpawnRecord) {
  rex::Store<int32_t>(FlagRecord(0) + 4, 2);  // trigger number 2
  const uint32_t entry = qvr1::stage::kStageAreaTriggers + 12;
  rex::Store<uint32_t>(entry + 8, rex::GuestAddressOfFunction<&StgTestTrigger>());
  FighterWork& fighter = gBattleWorkBlock->fighters[0];
  fighter.ref_points[3] = Vec4{50.0f, 9.0f, -40.0f, 1.0f};
  fighter.ref_points_prev[3] = Vec4{49.0f, 10.0f, -42.0f, 1.0f};
  rex::GuestLocal<std::array<uint8_t, 12>> request;
  rex::Store<uint32_t>(request.address(), rex::GuestAddressOf(&fighter));
  rex::Store<int32_t>(request.address() + 4, 3);
  rex::Store<int16_t>(request.address() + 8, 77);
  EXPECT_EQ(EffectStageFighterUpdate(50.0f, -40.0f, request.address()), 5.0f);
  // One containing triangle in the cell under the point and one in its neighbour.
  ASSERT_EQ(StageTriggers().size(), 2u);
  EXPECT_EQ(StageTriggers()[0].entry, entry);

  rex::Store<int32_t>(FlagRecord(0) + 4, 0);  // trigger number 0 stops the search at the first contact
  StageTriggers().clear();
  EXPECT_EQ(EffectStageFighterUpdate(50.0f, -40.0f, request.address()), 5.0f);
  EXPECT_TRUE(StageTriggers().empty());
  rex::GuestLocal<rex::be<int32_t>> index;
  *index = -1;
  EXPECT_EQ(EffectAreaTrigger(0, 0, index.address()), 0);
  EXPECT_EQ(static_cast<int32_t>(*index), kStageEffectIndex);
}

// Beside the ground, chains of four empty cells leave the cell under x = 150 along both neighbour links, and a
// raised triangle over that point stands in one of them: the limited queries look no further than three cells along
// each chain, ending when both have taken three steps, so the third cell of the second chain is reached but not
// looked at; the mask-4 query walks the chains to their ends.
class StageSurfaceStepsTest : public StageQueriesTest {
 protected:
  static constexpr uint32_t kSpare = 2048;  // zero bytes after file A's own, for the cells
  StageSurfaceStepsTest() { files_.a.resize(files_.a.size() + kSpare, 0); }

  // The raised triangle in chain `chain` (0: the first links, 1: the second) at `depth` cells from the start.
  void Chains(int32_t chain, int32_t depth) {
    const uint32_t file = gEffectWork->installed.files[0];
    uint32_t next = file + FileExtentAround(file).size - kSpare;
    std::fill_n(rex::GuestPtr<uint8_t>(next), kSpare, uint8_t{0});
    const auto take = [&next](uint32_t size) {
      const uint32_t at = next;
      next += size;
      return at;
    };
    const uint32_t root = rex::Load<uint32_t>(StageData().VariantRecord() + qvr1::stage::kVariantCellTree);
    const uint32_t start = StageCellFind(150.0f, 0.0f, root);
    ASSERT_NE(start, 0u);
    // The raised triangle, with the gate of the ground's first triangle.
    const uint32_t ground = rex::Load<uint32_t>(rex::Load<uint32_t>(start + 76));
    const uint32_t vertices = take(16 + 3 * 16);
    const float corners[3][2] = {{140.0f, -20.0f}, {170.0f, -20.0f}, {150.0f, 30.0f}};
    for (uint32_t i = 0; i < 3; ++i)
      *rex::GuestPtr<Vec4>(vertices + 16 + 16 * i) = {corners[i][0], 9.0f, corners[i][1], 1.0f};
    const uint32_t mesh = take(8);
    rex::Store<uint32_t>(mesh + 4, vertices);
    const uint32_t triangle = take(0x20);
    *rex::GuestPtr<Vec4>(triangle) = {0.0f, 1.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < 3; ++i) rex::Store<uint32_t>(triangle + 0x14 + 4 * i, i);
    const uint32_t ref = take(0x24);
    rex::Store<uint32_t>(ref, triangle);
    rex::Store<uint32_t>(ref + 8, mesh);
    for (const uint32_t word : {0x10u, 0x18u, 0x20u})
      rex::Store<uint32_t>(ref + word, rex::Load<uint32_t>(ground + word));
    const uint32_t table = take(16);
    rex::Store<uint32_t>(table, ref);
    for (int32_t c = 0; c < 2; ++c) {
      uint32_t cell = start;
      for (int32_t k = 1; k <= 4; ++k) {
        const uint32_t link = take(80);
        rex::Store<uint32_t>(cell + 64 + 4 * static_cast<uint32_t>(c), link);
        if (c == chain && k == depth) {
          rex::Store<int32_t>(link + 48, 1);
          rex::Store<uint32_t>(link + 76, table);
        }
        cell = link;
      }
    }
    ASSERT_LE(next, file + FileExtentAround(file).size);
  }
};

TEST_F(StageSurfaceStepsTest, TheLimitedQueriesLookThreeCellsAlongEachChain) {
  struct Case {
    const char* where;
    int32_t chain, depth;
    float limited;  // EffectStageFighterUpdate and B
    float whole;    // EffectStageFighterUpdateC
  };
  const Case cases[] = {
      {"the third cell of the first chain", 0, 3, 9.0f, 9.0f},
      {"the third cell of the second chain", 1, 3, 0.0f, 9.0f},
      {"the fourth cell of the first chain", 0, 4, 0.0f, 9.0f},
      {"the second cell of the second chain", 1, 2, 9.0f, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Chains(c.chain, c.depth);
    EXPECT_EQ(EffectStageFighterUpdate(150.0f, 0.0f, 0), c.limited);
    EXPECT_EQ(EffectStageFighterUpdateB(150.0f, 0.0f), c.limited);
    EXPECT_EQ(EffectStageFighterUpdateC(150.0f, 0.0f), c.whole);
  }
}

TEST_F(StageQueriesTest, TheHitQueriesFillTheBufferAndTheNearestHitItsResult) {
  rex::GuestLocal<StageHitProbe> probe;
  *probe = StageHitProbe{Vec4{33.0f, 10.0f, 0.0f, 1.0f}, 1.0f, 1.0f};
  ASSERT_EQ(StageHitPoint(probe.address(), 0, 0), 1);
  EXPECT_EQ((*gStageHitBuffer)[0].contact.x, 34.0f);
  EXPECT_EQ((*gStageHitBuffer)[0].normal.x, 1.0f);

  rex::GuestLocal<std::array<Vec4, 2>> segment;
  *segment = {Vec4{-40.0f, 10.0f, 0.0f, 1.0f}, Vec4{40.0f, 10.0f, 0.0f, 1.0f}};
  rex::GuestLocal<StageHitResult> result;
  ASSERT_EQ(StageHitSegmentNearest(result.address(), segment.address(), segment.address() + 16), 2);
  EXPECT_EQ(result->status, 2);
  EXPECT_EQ(result->contact.x, -33.0f);  // the cylinder's entry, nearer than the sphere's at 26
  EXPECT_EQ(result->effect_index, kStageEffectIndex);
  EXPECT_EQ(result->data, gEffectWork->installed.files[3]);
  const auto& event = *rex::GuestPtr<StageHitEvent>(rex::GuestAddressOf(&gEffectWork->last_hit_event));
  EXPECT_EQ(event.contact.x, -33.0f);
  const uint32_t capsule_ref = rex::Load<uint32_t>(rex::GuestPtr<StageHitArea>(FirstArea())->shapes + 4);
  EXPECT_EQ(event.source, capsule_ref);

  gEffectWork->installed.stage = 6;
  EXPECT_EQ(StageHitPoint(probe.address(), 0, 0), 0);
  EXPECT_EQ((*gStageHitBuffer)[1].contact.x, -33.0f);  // the buffer keeps the last query's records
  gEffectWork->installed.stage = 0;

  EXPECT_EQ(StageHitSegment(segment.address(), segment.address() + 16), 2);
  rex::Store<uint32_t>(FlagRecord(0), 0x0D);  // mask 2 gone: the small effects' segment meets nothing
  rex::Store<uint32_t>(FlagRecord(1), 0x0D);
  EXPECT_EQ(StageHitSegment(segment.address(), segment.address() + 16), 0);
}

TEST_F(StageQueriesTest, AQueryStopsAtSixtyFourHits) {
  // An area chain that comes back to its first area would list its shapes without end.
  StageHitArea& area = *rex::GuestPtr<StageHitArea>(FirstArea());
  area.next = FirstArea();
  const uint32_t after = gStageHitBuffer.address() + sizeof(StageHitBuffer);
  const uint32_t kept = rex::Load<uint32_t>(after);
  rex::GuestLocal<StageHitProbe> probe;
  *probe = StageHitProbe{Vec4{33.0f, 10.0f, 0.0f, 1.0f}, 1.0f, 1.0f};
  EXPECT_EQ(StageHitPoint(probe.address(), 0, 0), 64);
  EXPECT_EQ(rex::Load<uint32_t>(after), kept);
  EXPECT_EQ((*gStageHitBuffer)[63].contact.x, 34.0f);
}

}  // namespace
}  // namespace qvr1::testing
