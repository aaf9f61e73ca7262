// A relocated sprite sheet of three images in guest memory and a group of four
// slots over it, current, at base priority 0x6F00, with a task manager. Image
// i has corners (-8, -4)..(8, 4), a first channel of two keys whose position
// x runs with the time (x = t, y = 20 + i, z = 5 + i) and a second channel of
// one key (texture 3, colour (0.5, 0.25, 1, 0.5), texture rectangle
// (0, 0)..(16, 8)); its channel lengths are set per case. The memory pool and
// an empty system work block are there for groups.
#pragma once

#include <cstdint>

#include "game/render/work/system_work.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/support/guest_region.h"
#include "tests/support/guest_test.h"

namespace qvr1::testing {

class SpriteTest : public GuestTest {
 protected:
  static constexpr int32_t kImages = 3;
  static constexpr uint32_t kSlots = 4;
  static constexpr uint32_t kBase = 0x6F00;
  static constexpr uint32_t kTextureSet = 0x1000;
  static constexpr uint32_t kTextureParam = 0x4000;

  void SetUp() override;
  void TearDown() override;

  // Sets image i's channel lengths A (first) and B (second).
  void Lengths(int32_t image, int32_t a, int32_t b);
  uint32_t sheet() const { return sheet_.address(); }
  uint32_t group() const { return group_; }
  SpriteSlot& Slot(uint32_t i) const;
  SpriteTask& Work(uint32_t i) const;
  // Runs the frame's tasks; the draw list keeps what they posted.
  static void Frame();

 private:
  GuestRegion sheet_{0x1000};
  GuestRegion system_work_{sizeof(SystemWork)};  // a system work block with empty resource lists, for PoolFree
  uint32_t group_ = 0;
};

}  // namespace qvr1::testing
