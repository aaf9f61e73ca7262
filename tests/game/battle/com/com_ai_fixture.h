// The computer opponent's fixture: the fighter motion fixture's battle of two
// fighters facing each other along x, fighter 0 steered by the computer, and
// a synthetic data file of one character (near bound 100, far bound 200) and
// the levels a test gives, installed for both slots and reset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/battle/com/com_ai_records.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/files/com_ai_data_builder.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

inline constexpr int16_t kComTestNear = 100;
inline constexpr int16_t kComTestFar = 200;

class ComAiTest : public FighterMotionTest {
 public:
  // The default data: the character above and `levels` (one flat level of 0 when empty).
  static ComAiTestData DataOf(std::vector<ComAiLevelEntry> levels = {});

 protected:
  void SetUp() override;
  void TearDown() override;
  // Copies the file of `data` into guest memory, installs it for both slots and resets the records.
  void Install(const ComAiTestData& data);
  // The file's bytes in guest memory (installed or not).
  uint32_t PlaceFile(const std::vector<uint8_t>& bytes);
  // Puts the opponent `distance` away from fighter 0.
  static void SetDistance(float distance);
  static ComAiRecord& Record(int32_t p) { return gComAiRecords->slots[p]; }

  std::vector<std::unique_ptr<GuestRegion>> files_;
};

}  // namespace qvr1::testing
