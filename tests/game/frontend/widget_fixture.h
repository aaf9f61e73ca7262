// The front-end widgets' fixture: a task manager, the memory pool, a draw
// scratch area for positioned requests and a sprite sheet of kSprites
// images relocated in a memory pool block, set 0 and 1 of a sprite-set table. Image i has corners
// (-8, -4)..(8, 4), a frame track of two keys (frames 0 and 100) placing x at
// the clock, y at 20 + i and z at 5 + i, and a part track of two keys of
// texture i; both tracks are 8 frames long unless a test sets other lengths.
// The UI's entries of the scene flow's module table are written, as the flow's
// covers take them. The fixture stands over any guest-test base: the plain one,
// or the render tests' batch fixture for screens whose tasks draw.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/core/constants.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/scene_join.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

template <typename Base>
class WidgetFixture : public Base {
 protected:
  static constexpr int32_t kSprites = 64;
  static constexpr uint32_t kPackageParam = 0x20;
  static constexpr uint32_t kScratchRecords = 128;  // a request for each the draw list takes

  // The task manager's record count (a power of two) for the screen under test.
  virtual uint32_t TaskRecordCount() const { return 64; }
  void SetUp() override {
    Base::SetUp();
    UiJoinSceneFlow();  // the flow's covers reach the screen service through the UI's entries
    BeforeWidgets();
    rex::Store<float>(core::kImageOneAddress, 1.0f);  // the image's 1.0 that the key blends read
    TaskSystemInit(TaskRecordCount(), 64);
    owns_pool_ = gPoolState->buffer == 0;
    if (owns_pool_) PoolCreate(0x40000);
    sheet_ = PoolAlloc(kSheetBytes, 0, 0, 0);
    std::memset(rex::GuestPtr<uint8_t>(sheet_), 0, kSheetBytes);
    const uint32_t base = sheet();
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(base);
    header.marker = kSpriteSheetStored;
    header.image_count = kSprites;
    header.image_table = kTableOffset;
    const uint32_t frames = kTableOffset + kSprites * sizeof(ShapeEntry);
    const uint32_t parts = frames + kSprites * 2 * sizeof(ShapeFrameKey);
    for (int32_t i = 0; i < kSprites; ++i) {
      ShapeEntry& entry = Entry(i);
      entry.frame_key_count = 2;
      entry.frame_keys = frames + static_cast<uint32_t>(i) * 2 * sizeof(ShapeFrameKey);
      entry.part_key_count = 2;
      entry.part_keys = parts + static_cast<uint32_t>(i) * 2 * sizeof(ShapePartKey);
    }
    SpriteSheetRelocate(base);  // the offsets become addresses, and the sheet one this run prepared
    for (int32_t i = 0; i < kSprites; ++i) {
      ShapeEntry& entry = Entry(i);
      entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
      entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
      const float y = 20.0f + static_cast<float>(i), z = 5.0f + static_cast<float>(i);
      auto* keys = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys);
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, Vec4{0.0f, y, z, 1.0f}};
      keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, Vec4{100.0f, y, z, 1.0f}};
      auto* part_keys = rex::GuestPtr<ShapePartKey>(entry.part_keys);
      for (int32_t k = 0; k < 2; ++k) {
        part_keys[k] = ShapePartKey{
            100 * k, static_cast<uint32_t>(i), 0, Vec4{0.5f, 0.25f, 1.0f, 0.5f}, {0.0f, 0.0f, 16.0f, 8.0f}};
      }
      Lengths(i, 8, 8);
    }
    rex::Store<uint32_t>(sets(), base);
    rex::Store<uint32_t>(sets() + 4, base);
    const uint32_t scratch = scratch_.address();
    const uint32_t end = scratch + kScratchRecords * sizeof(PositionedDrawRecord);
    *gDrawScratch = {scratch, end, scratch, end};
    DrawListClear();
  }
  void TearDown() override {
    DrawListClear();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    if (owns_pool_) {
      sdk::crt::free(gPoolState->buffer);  // the sheet's block with it
    } else {
      PoolFree(sheet_);
    }
    AfterWidgets();
    Base::TearDown();
  }
  // A suite's own set-up before the widgets' (a game pool made there is used
  // and left to it), and its own tear-down after theirs.
  virtual void BeforeWidgets() {}
  virtual void AfterWidgets() {}

  uint32_t sheet() const { return sheet_; }
  uint32_t sets() const { return sets_.address(); }
  // The data block elements select: the sheet, which is also its own texture set.
  uint32_t package() const { return sheet(); }
  // Sets image i's track lengths A (frames) and B (parts).
  void Lengths(int32_t image, int32_t a, int32_t b) {
    Entry(image).frame_period = a;
    Entry(image).part_period = b;
  }
  uint32_t EntryAddress(int32_t image) const {
    return sheet() + kTableOffset + static_cast<uint32_t>(image) * sizeof(ShapeEntry);
  }
  // A frame as the screens run it: the list and scratch area emptied, then the task pass.
  static void Frame() {
    DrawListClear();
    ScratchReset();
    TaskRunAll();
  }
  // Rewinds the scratch area, as the draw state's frame reset does.
  static void ScratchReset() { gDrawScratch->cursor = gDrawScratch->start; }

  // A task running `update` (a registered function) at `priority`, group 2, class 0x200000.
  template <auto Update>
  static uint32_t Task(uint32_t priority) {
    return TaskCreateNamed(rex::GuestAddressOfFunction<Update>(), 0, priority, 2, 0x200000, "widget test");
  }
  // An element task: its descriptor set from image `image` of set `set`, with the fixture's package.
  template <auto Update>
  uint32_t Element(uint32_t priority, int32_t set, int32_t image) {
    const uint32_t task = Task<Update>(priority);
    SpriteDesc& desc = *rex::GuestPtr<SpriteDesc>(task + kSpriteTaskWorkOffset);
    desc.package = package();
    desc.package_param = kPackageParam;
    SpriteDescInitOver(sets(), task + kSpriteTaskWorkOffset, set, image);
    return task;
  }
  static SpriteDesc& Desc(uint32_t element) { return *rex::GuestPtr<SpriteDesc>(element + kSpriteTaskWorkOffset); }
  static SpriteAnimWork& Anim(uint32_t task) { return *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset); }
  static const PositionedDrawRecord& Queued(int32_t i) {
    return *rex::GuestPtr<PositionedDrawRecord>(gDrawList->entries[i].arg_a);
  }

 private:
  static constexpr uint32_t kTableOffset = 64;
  static constexpr uint32_t kSheetBytes = 0x8000;

  ShapeEntry& Entry(int32_t image) const { return *rex::GuestPtr<ShapeEntry>(EntryAddress(image)); }

  bool owns_pool_ = false;
  uint32_t sheet_ = 0;
  GuestRegion sets_{8};
  GuestRegion scratch_{kScratchRecords * sizeof(PositionedDrawRecord)};
};

class WidgetTest : public WidgetFixture<GuestTest> {};

}  // namespace qvr1::testing
