/*
 * Builds a relocated sprite sheet of three images by hand, puts a group over it and selects that
 * group, so a case can create elements at once. The pool and the task manager are set up before
 * the group, whose block comes from the pool and whose elements run as tasks. Setup ends by
 * clearing the draw list, so entries counted later come from the case itself. Teardown frees the
 * task manager's and the pool's buffers before the base fixture is torn down.
 */
#include "tests/game/ui/sprite_fixture.h"

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/work/system_work.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/test_image.h"

namespace qvr1::testing {

namespace {

constexpr uint32_t kTableOffset = 64;
constexpr uint32_t kEntryBytes = sizeof(ShapeEntry);
constexpr uint32_t kFrameKeys = 2;

}  // namespace

void SpriteTest::SetUp() {
  GuestTest::SetUp();
  TestImage().Float(core::kImageOneAddress, 1.0f);  // the image's 1.0 that the key blends read
  *gSystemWork = system_work_.address();
  PoolCreate(0x40000);
  TaskSystemInit(64, 64);
  const uint32_t base = sheet_.address();
  SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(base);
  header.marker = kSpriteSheetRelocated;
  header.image_count = kImages;
  header.image_table = base + kTableOffset;
  // An entry takes 64 bytes, a frame key 32 and a part key 48, so the tables follow one another
  // without a gap: entries at 64, frame keys at 256, part keys at 448, ending at 592.
  const uint32_t frames = base + kTableOffset + kImages * kEntryBytes;
  const uint32_t parts = frames + kImages * kFrameKeys * sizeof(ShapeFrameKey);
  for (int32_t i = 0; i < kImages; ++i) {
    ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(header.image_table + static_cast<uint32_t>(i) * kEntryBytes);
    entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
    entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
    entry.frame_key_count = kFrameKeys;
    entry.frame_keys = frames + static_cast<uint32_t>(i) * kFrameKeys * sizeof(ShapeFrameKey);
    entry.part_key_count = 1;
    entry.part_keys = parts + static_cast<uint32_t>(i) * sizeof(ShapePartKey);
    const float y = 20.0f + static_cast<float>(i);
    const float z = 5.0f + static_cast<float>(i);
    auto* keys = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys);
    keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, Vec4{0.0f, y, z, 1.0f}};
    keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, Vec4{100.0f, y, z, 1.0f}};
    *rex::GuestPtr<ShapePartKey>(entry.part_keys) =
        ShapePartKey{0, 3, 0, Vec4{0.5f, 0.25f, 1.0f, 0.5f}, {0.0f, 0.0f, 16.0f, 8.0f}};
    Lengths(i, 10, 4);
  }
  group_ = SpriteGroupCreate(kTextureSet, base, kTextureParam, kSlots, kBase);
  SpriteGroupSetCurrent(group_);
  DrawListClear();
}

void SpriteTest::TearDown() {
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  sdk::crt::free(gPoolState->buffer);
  GuestTest::TearDown();
}

void SpriteTest::Lengths(int32_t image, int32_t a, int32_t b) {
  const uint32_t table = rex::GuestPtr<SpriteSheet>(sheet_.address())->image_table;
  ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(table + static_cast<uint32_t>(image) * kEntryBytes);
  entry.frame_period = a;
  entry.part_period = b;
}

// The slots lie right behind the group's header: with 16 header bytes and 272 per slot, slot 1 is
// at group + 288.
SpriteSlot& SpriteTest::Slot(uint32_t i) const {
  return *rex::GuestPtr<SpriteSlot>(group_ + sizeof(SpriteGroup) + i * sizeof(SpriteSlot));
}

// Needs an element in slot i, since an empty slot's task is 0.
SpriteTask& SpriteTest::Work(uint32_t i) const { return *rex::GuestPtr<SpriteTask>(Slot(i).task); }

void SpriteTest::Frame() { TaskRunAll(); }

}  // namespace qvr1::testing
