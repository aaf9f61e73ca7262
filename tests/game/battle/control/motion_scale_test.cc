// The motion scale table: its diagonal is exactly {1, 1}, each row pointer
// names its row, and (i, j) x (j, i) is 1 within one unit in the last place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/battle/control/motion_scale.h"
#include "game/battle/state/battle_work.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"

namespace {

class MotionScaleTest : public qvr1::testing::GuestTest {};

TEST_F(MotionScaleTest, RowsAndReciprocalEntries) {
  BattleWork& work = *gBattleWorkBlock;
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  BattleMotionScaleFill(work);
  const float one_ulp = std::nextafter(1.0f, 2.0f) - 1.0f;
  for (int32_t i = 0; i < kMotionScaleSize; ++i) {
    ASSERT_EQ(work.motion_scale_rows[i], gBattleWorkBlock.address() + 86564 + 200 * i) << i;
    EXPECT_EQ(work.motion_scale[i][i].ratio, 1.0f) << i;
    for (int32_t j = 0; j < kMotionScaleSize; ++j) {
      EXPECT_EQ(work.motion_scale[i][j].one, 1.0f);
      const float product = work.motion_scale[i][j].ratio * work.motion_scale[j][i].ratio;
      EXPECT_LE(std::fabs(product - 1.0f), one_ulp) << i << ", " << j;
    }
  }
}

}  // namespace
