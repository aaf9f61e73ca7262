// The front-end widgets' fixture: the UI tests' relocated sprite sheet (three
// images whose frame track places x at the clock, y at 20 + image, z at
// 5 + image) as sets 0 and 1 of a sprite-set table, a draw scratch area for
// positioned requests, and element / animation task pairs over them.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/ui/sprite_fixture.h"
#include "tests/support/guest_region.h"

namespace qvr1::testing {

class WidgetTest : public SpriteTest {
 protected:
  static constexpr uint32_t kPackageParam = 0x20;
  static constexpr uint32_t kScratchRecords = 64;

  void SetUp() override {
    SpriteTest::SetUp();
    rex::Store<uint32_t>(sets(), sheet());
    rex::Store<uint32_t>(sets() + 4, sheet());
    const uint32_t scratch = scratch_.address();
    const uint32_t end = scratch + kScratchRecords * sizeof(PositionedDrawRecord);
    *gDrawScratch = {scratch, end, scratch, end};
  }

  uint32_t sets() const { return sets_.address(); }
  // The data block elements select: the sheet, which is also its own texture set.
  uint32_t package() const { return sheet(); }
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
  GuestRegion sets_{8};
  GuestRegion scratch_{kScratchRecords * sizeof(PositionedDrawRecord)};
};

}  // namespace qvr1::testing
