// A sprite sheet of three images, relocated in a memory pool block, and a group of four
// slots over it, current, at base priority 0x6F00, with a task manager, on any
// guest-test fixture (the plain one, or one with a renderer). Image i has
// corners (-8, -4)..(8, 4), a first channel of two keys whose position x runs
// with the time (x = t, y = 20 + i, z = 5 + i) and a second channel of one key
// (texture 3, colour (0.5, 0.25, 1, 0.5), texture rectangle (0, 0)..(16, 8));
// its channel lengths are set per case. The memory pool and, unless the base
// fixture has one, an empty system work block are there for groups.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

template <typename Base>
class SpriteFixture : public Base {
 protected:
  static constexpr int32_t kImages = 3;
  static constexpr uint32_t kSlots = 4;
  static constexpr uint32_t kBase = 0x6F00;
  static constexpr uint32_t kTextureSet = 0;  // no texture set: the texture entries are not bound
  static constexpr uint32_t kTextureParam = 0x4000;

  void SetUp() override {
    Base::SetUp();
    rex::Store<float>(core::kImageOneAddress, 1.0f);  // the image's 1.0 that the key blends read
    if (*gSystemWork == 0) *gSystemWork = system_work_.address();
    PoolCreate(0x40000);
    TaskSystemInit(64, 64);
    sheet_ = PoolAlloc(kSheetBytes, 0, 0, 0);
    std::memset(rex::GuestPtr<uint8_t>(sheet_), 0, kSheetBytes);
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet_);
    header.marker = kSpriteSheetStored;
    header.image_count = kImages;
    header.image_table = kTableOffset;
    const uint32_t frames = kTableOffset + kImages * sizeof(ShapeEntry);
    const uint32_t parts = frames + kImages * kFrameKeys * sizeof(ShapeFrameKey);
    for (int32_t i = 0; i < kImages; ++i) {
      ShapeEntry& entry = Entry(i);
      entry.frame_key_count = kFrameKeys;
      entry.frame_keys = frames + static_cast<uint32_t>(i) * kFrameKeys * sizeof(ShapeFrameKey);
      entry.part_key_count = 1;
      entry.part_keys = parts + static_cast<uint32_t>(i) * sizeof(ShapePartKey);
    }
    SpriteSheetRelocate(sheet_);  // the offsets become addresses, and the sheet one this run prepared
    for (int32_t i = 0; i < kImages; ++i) {
      ShapeEntry& entry = Entry(i);
      entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
      entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
      const float y = 20.0f + static_cast<float>(i);
      const float z = 5.0f + static_cast<float>(i);
      auto* keys = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys);
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, Vec4{0.0f, y, z, 1.0f}};
      keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, Vec4{100.0f, y, z, 1.0f}};
      *rex::GuestPtr<ShapePartKey>(entry.part_keys) =
          ShapePartKey{0, 3, 0, Vec4{0.5f, 0.25f, 1.0f, 0.5f}, {0.0f, 0.0f, 16.0f, 8.0f}};
      Lengths(i, 10, 4);
    }
    group_ = SpriteGroupCreate(kTextureSet, sheet_, kTextureParam, kSlots, kBase);
    SpriteGroupSetCurrent(group_);
    DrawListClear();
  }
  void TearDown() override {
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    sdk::crt::free(gPoolState->buffer);
    Base::TearDown();
  }

  // Sets image i's channel lengths A (first) and B (second).
  void Lengths(int32_t image, int32_t a, int32_t b) {
    Entry(image).frame_period = a;
    Entry(image).part_period = b;
  }
  uint32_t sheet() const { return sheet_; }
  uint32_t group() const { return group_; }
  SpriteSlot& Slot(uint32_t i) const {
    return *rex::GuestPtr<SpriteSlot>(group_ + sizeof(SpriteGroup) + i * sizeof(SpriteSlot));
  }
  SpriteTask& Work(uint32_t i) const { return *rex::GuestPtr<SpriteTask>(Slot(i).task); }
  // Runs the frame's tasks.
  static void Frame() { TaskRunAll(); }

 private:
  static constexpr uint32_t kTableOffset = 64;
  static constexpr uint32_t kFrameKeys = 2;

  ShapeEntry& Entry(int32_t image) const {
    return *rex::GuestPtr<ShapeEntry>(sheet_ + kTableOffset + static_cast<uint32_t>(image) * sizeof(ShapeEntry));
  }

  static constexpr uint32_t kSheetBytes = 0x1000;

  GuestRegion system_work_{sizeof(SystemWork)};
  uint32_t sheet_ = 0;
  uint32_t group_ = 0;
};

using SpriteTest = SpriteFixture<GuestTest>;

}  // namespace qvr1::testing
