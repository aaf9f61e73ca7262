// The flash level: drawn only inside (0, 1], decayed by one fused
// multiply-add of the time step and clamped to 0..1.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/control/battle_work.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest_test.h"

namespace {

class BattleFlashTest : public qvr1::testing::GuestTest {};

float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

TEST_F(BattleFlashTest, DecaysInsideTheShownRangeOnly) {
  struct Case {
    uint32_t level, time_step, decay;
    bool shown;
    uint32_t after;  // references from Python: float32(level - step * decay) with the product exact
  };
  const Case cases[] = {
      {0x3F800000, 0x3F800000, 0x3DCCCCCD, true, 0x3F666666},   // 1.0 is drawn
      {0x3FC00000, 0x3F800000, 0x3DCCCCCD, false, 0x3FC00000},  // 1.5 is kept as it is
      {0x00000000, 0x3F800000, 0x3DCCCCCD, false, 0x00000000},  // 0.0 is not drawn
      {0x3E99999A, 0x3F800000, 0x3F333333, true, 0x00000000},   // 0.3 - 0.7 clamps to 0
      {0x3F800000, 0x3F800000, 0xBF000000, true, 0x3F800000},   // a negative decay clamps to 1
      {0x3EB246DB, 0x3FA00000, 0x3DAD2371, true, 0x3E78578F},   // fused: rounding twice gives 0x3E785790
  };
  BattleWork& work = *gBattleWorkBlock;
  for (const Case& c : cases) {
    work.flash_level = Bits(c.level);
    work.time_step = Bits(c.time_step);
    work.flash_decay = Bits(c.decay);
    EXPECT_EQ(BattleFlashShown(work.flash_level), c.shown) << std::hex << c.level;
    EXPECT_EQ(std::bit_cast<uint32_t>(BattleFlashDecayed(work)), c.after) << std::hex << c.level;
  }
}

}  // namespace
