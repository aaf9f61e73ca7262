// The HUD's files for the banners that draw, in a memory pool of the test's
// own: a sprite sheet holding the sliding banners' labels, a relocated shape
// file whose entries play for a chosen number of frames, each with a part key
// of its own colour, so a drawn shape tells which entry it is, and the common
// status file holding the skill images; player 0's entries hold skills 100,
// 300 and 300.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_files.h"
#include "game/core/data/prepared_blocks.h"
#include "game/render/shapes/shape_data.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/ui/test_sheets.h"

namespace qvr1::testing {

// A vector's four floats, to compare.
inline std::array<float, 4> Floats(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

class BannerFilesTest : public BannerTest {
 protected:
  static constexpr int32_t kShapeEntries = 100;
  static constexpr int32_t kLabelWidth[3] = {40, 48, 56};  // images 11, 13, 15
  static constexpr int16_t kLabelHeight = 24;
  // A skill whose image is the common file's fourth, and that image's size.
  static constexpr int16_t kSkill = 300;
  static constexpr int16_t kSkillWidth = 40;
  static constexpr int16_t kSkillHeight = 20;

  void SetUp() override {
    BannerTest::SetUp();
    pool_.emplace();
    gHudResources->sprite_data = PoolSheet({{11, static_cast<int16_t>(kLabelWidth[0]), kLabelHeight},
                                            {13, static_cast<int16_t>(kLabelWidth[1]), kLabelHeight},
                                            {15, static_cast<int16_t>(kLabelWidth[2]), kLabelHeight}});
    shapes_ = GamePool::Block(kShapeBytes);
    std::fill_n(rex::GuestPtr<uint8_t>(shapes_), kShapeBytes, uint8_t{0});
    ShapeDataHeader& header = *rex::GuestPtr<ShapeDataHeader>(shapes_);
    header.tag = kShapeTagRelocated;
    header.entry_count = kShapeEntries;
    header.entries = shapes_ + sizeof(ShapeDataHeader);
    for (int32_t i = 0; i < kShapeEntries; ++i) {
      ShapePartKey& key = PartKey(i);
      key.frame = 0;
      key.texture_index = 0xFFFFFFFFu;
      key.colour = Vec4{1.0f, static_cast<float>(i) / 128.0f, 0.0f, 1.0f};
      ShapeEntry& e = Shape(i);
      e.part_key_count = 1;
      e.part_keys = rex::GuestAddressOf(&key);
      SetLength(i, 30);
    }
    PreparedBlockRecord(shapes_);
    gHudResources->shape_data = shapes_;
    BattleIf().hud_enabled = 1;
    gHudResourceHandles->slot[kHudCommonSlot].data = PoolSheet({{0, 64, 32}, {3, kSkillWidth, kSkillHeight}});
    const int16_t skills[3] = {100, kSkill, kSkill};
    for (PlayerSkillRecord* block : {&SetupBlock().players[0], &BattleIf().player_block[0]}) {
      block->skill_count = 3;
      for (int32_t i = 0; i < 3; ++i) block->skills[i].skill_id = skills[i];
    }
    Status(0).special_index = -1;
  }
  void TearDown() override {
    gHudResources->sprite_data = 0u;
    gHudResources->shape_data = 0u;
    gHudResourceHandles->slot[kHudCommonSlot].data = 0u;
    PreparedBlocksForget(shapes_, kShapeBytes);
    pool_.reset();
    BannerTest::TearDown();
  }

  ShapeEntry& Shape(int32_t index) { return rex::GuestPtr<ShapeEntry>(shapes_ + sizeof(ShapeDataHeader))[index]; }
  ShapePartKey& PartKey(int32_t index) {
    return rex::GuestPtr<ShapePartKey>(shapes_ + sizeof(ShapeDataHeader) + sizeof(ShapeEntry) * kShapeEntries)[index];
  }
  // The entry plays `frames` frames on both of its tracks.
  void SetLength(int32_t index, int32_t frames) {
    Shape(index).frame_period = frames;
    Shape(index).part_period = frames;
  }
  // Runs one frame and gives what it drew.
  std::vector<DrawnBatch> RunFrameDrawn() {
    for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
    TakeDrawnBatches();
    TaskRunAll();
    return TakeDrawnBatches();
  }

 private:
  static constexpr uint32_t kShapeBytes =
      sizeof(ShapeDataHeader) + (sizeof(ShapeEntry) + sizeof(ShapePartKey)) * kShapeEntries;
  std::optional<GamePool> pool_;
  uint32_t shapes_ = 0;
};

}  // namespace qvr1::testing
