// The loadout editor's capacity gauge drawn into the recording renderer of the
// render tests: one segment of two lines per filled slot as long as its cost,
// the gap shortening each end, the cursor's segment highlighted, an empty slot
// under the cursor one unit long, and nothing past the first empty slot.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_gauge.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/records/hub_records.h"
#include "game/scene/flow/records/save_record.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/sdk/guest_text.h"

namespace {

class LoadoutGaugeTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    for (int32_t s = 0; s < kSkillTableEntries; ++s) {
      rex::GuestPtr<SkillRecord>(skills_.address())[s].variant_bits = static_cast<uint8_t>(s % 7 + 1);
    }
    *gSkillTable = skills_.address();
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
    *ScreenBCharacter = 4;
    *ScreenBDepthShift = 0.0f;
    (*ScreenBTints)[1] = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  }
  void TearDown() override {
    *gSkillTable = 0u;
    (*HubPlayerRecords)[0] = 0u;
    BatchTest::TearDown();
  }
  // Character 4's slots hold skills of these costs (skill c - 1 costs c).
  void Costs(const std::vector<int16_t>& costs) {
    for (int32_t k = 0; k < kLoadoutSlots; ++k) {
      const bool filled = k < static_cast<int32_t>(costs.size());
      PlayerLoadoutsOf(record_.address()).loadouts[4][k] = filled ? static_cast<int16_t>(costs[k] - 1) : kLoadoutEmpty;
    }
  }

  qvr1::testing::GuestBuffer skills_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestBuffer record_{kSaveRecordSize};
};

TEST_F(LoadoutGaugeTest, DrawsASegmentPerFilledSlotAndTheCursorsEmptySlot) {
  struct Segment {
    float units_before, units;
    bool highlighted;
  };
  struct Case {
    std::vector<int16_t> costs;
    int32_t cursor;
    std::vector<Segment> segments;
  };
  const Case cases[] = {
      {{2, 3}, 2, {{0, 2, false}, {2, 3, false}, {5, 1, true}}},
      {{2, 3}, -1, {{0, 2, false}, {2, 3, false}}},
      {{2, 3}, 1, {{0, 2, false}, {2, 3, true}}},
      {{1, 1, 1, 1, 1, 1, 1},
       -1,
       {{0, 1, false}, {1, 1, false}, {2, 1, false}, {3, 1, false}, {4, 1, false}, {5, 1, false}, {6, 1, false}}},
      {{}, 0, {{0, 1, true}}},
      {{}, -1, {}},
      {{4}, 3, {{0, 4, false}}},  // a cursor past the first empty slot shows nothing there
  };
  const float u = loadout::kCostUnit, y0 = loadout::kGaugeStart, gap = loadout::kGaugeGap;
  uint32_t normal = 0, highlight = 0;
  for (const Case& c : cases) {
    Costs(c.costs);
    *ScreenBSlotCursor = c.cursor;
    ScreenBGaugeDraw(0, 0);
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), c.segments.size()) << c.cursor;
    for (size_t i = 0; i < batches.size(); ++i) {
      const Segment& s = c.segments[i];
      const std::vector<qvr1::testing::DrawnVertex>& v = batches[i].vertices;
      ASSERT_EQ(v.size(), 4u);
      EXPECT_FLOAT_EQ(v[0].y, y0 + s.units_before * u) << c.cursor << " " << i;
      EXPECT_FLOAT_EQ(v[1].y, y0 + (s.units_before + s.units) * u - gap) << c.cursor << " " << i;
      EXPECT_FLOAT_EQ(v[0].x, loadout::kGaugeX);
      EXPECT_FLOAT_EQ(v[2].x, loadout::kGaugeX + loadout::kGaugeLineGap);
      uint32_t& colour = s.highlighted ? highlight : normal;
      if (colour == 0) colour = v[0].colour;
      EXPECT_EQ(v[0].colour, colour) << c.cursor << " " << i;
    }
  }
  EXPECT_NE(normal, highlight);
}

}  // namespace
