// The large menu module's fixture, over any guest-test base (the plain one, or
// the render tests' batch fixture for tests whose tasks draw): a task manager,
// the memory pool, a draw scratch area, a message window in the system work
// block, and the module's art as pool blocks: a stored layout sheet of
// kLayoutImages images (image i placed at (4i, 2i, 5), four frames long), a
// texture package of kTextures textures (texture t 10 + 2t wide and 6 high),
// and blocks standing for the files the module only passes on; the UI's entries
// of the scene flow's module table are written, as the flow's covers take them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/model/message/message_window.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/scene_join.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

// The heard steps whose name `wanted` accepts, each as name(arguments).
template <typename Wanted>
std::vector<std::string> HeardLines(const StepRecorder& steps, Wanted wanted) {
  std::vector<std::string> out;
  for (const HeardStep& step : steps.heard) {
    if (!wanted(std::string_view(step.name))) continue;
    std::string line = step.name + "(";
    for (size_t i = 0; i < step.arguments.size(); ++i) {
      if (i != 0) line += ",";
      std::visit(
          [&](const auto& v) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) line += std::to_string(v);
          },
          step.arguments[i]);
    }
    out.push_back(line + ")");
  }
  return out;
}

// The line HeardLines gives a flow cover (FlowTransitionCover): the transition's cover with the flow's done callback.
inline std::string FlowCoverLine(int32_t type, uint32_t drawing = 0) {
  return "TransitionStartCover(" + std::to_string(type) + "," + std::to_string(FlowCoverDone()) + "," +
         std::to_string(drawing) + ")";
}

template <typename Base>
class OptionsFixture : public Base {
 protected:
  static constexpr int32_t kLayoutImages = 150;
  static constexpr int32_t kTextures = 68;

  // The pool's size: room for the suite's own files; a suite that loads the test game data's pictures asks for more.
  virtual uint32_t PoolBytes() const { return 0x100000; }

  void SetUp() override {
    Base::SetUp();
    UiJoinSceneFlow();  // the flow's covers reach the screen service through the UI's entries
    rex::Store<float>(core::kImageOneAddress, 1.0f);
    if (*gSystemWork == 0) *gSystemWork = system_work_.address();
    PoolCreate(PoolBytes());
    TaskSystemInit(128, 64);
    const uint32_t scratch = scratch_.address();
    const uint32_t end = scratch + kScratchRecords * sizeof(PositionedDrawRecord);
    *gDrawScratch = {scratch, end, scratch, end};
    DrawListClear();
    ScreenMessageInit(MessageAddress());
  }
  void TearDown() override {
    DrawListClear();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    sdk::crt::free(gPoolState->buffer);
    Base::TearDown();
  }

  // A zeroed stored (not yet relocated) sheet of `images` images in a new pool block: the image table at +64,
  // then room for `frame_keys` frame keys and `part_keys` part keys an image. Each entry has the corners
  // (-8, -4)..(8, 4), both lengths 4, and the count and offset of all its keys.
  static uint32_t StoredSheet(int32_t images, uint32_t frame_keys, uint32_t part_keys) {
    constexpr uint32_t kTable = 64;
    const uint32_t count = static_cast<uint32_t>(images);
    const uint32_t frames = kTable + count * sizeof(ShapeEntry);
    const uint32_t parts = frames + count * frame_keys * sizeof(ShapeFrameKey);
    const uint32_t size = parts + count * part_keys * sizeof(ShapePartKey);
    const uint32_t sheet = PoolAlloc(size, 0, 0, 0);
    sdk::crt::memset(sheet, 0, size);
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
    header.marker = kSpriteSheetStored;
    header.image_count = images;
    header.image_table = kTable;
    for (uint32_t n = 0; n < count; ++n) {
      ShapeEntry& entry = StoredEntry(sheet, static_cast<int32_t>(n));
      entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
      entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
      entry.frame_period = 4;
      entry.part_period = 4;
      entry.frame_key_count = static_cast<int32_t>(frame_keys);
      entry.frame_keys = frames + n * frame_keys * sizeof(ShapeFrameKey);
      entry.part_key_count = static_cast<int32_t>(part_keys);
      entry.part_keys = parts + n * part_keys * sizeof(ShapePartKey);
    }
    return sheet;
  }
  // Entry `image` of a stored sheet made by StoredSheet.
  static ShapeEntry& StoredEntry(uint32_t sheet, int32_t image) {
    return rex::GuestPtr<ShapeEntry>(sheet + rex::GuestPtr<SpriteSheet>(sheet)->image_table)[image];
  }
  // A stored layout sheet of `images` images: image i at (4i, 2i, 5) on two frame keys (frames 0 and 100)
  // and `part_records` part keys (frames 0, 100, ...).
  static uint32_t StoredLayoutSheet(int32_t images = kLayoutImages, int32_t part_records = 1) {
    const uint32_t sheet = StoredSheet(images, 2, static_cast<uint32_t>(part_records));
    for (int32_t i = 0; i < images; ++i) {
      const ShapeEntry& entry = StoredEntry(sheet, i);
      const Vec4 at{4.0f * static_cast<float>(i), 2.0f * static_cast<float>(i), 5.0f, 1.0f};
      auto* keys = rex::GuestPtr<ShapeFrameKey>(sheet + entry.frame_keys);
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, at};
      keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, at};
      auto* looks = rex::GuestPtr<ShapePartKey>(sheet + entry.part_keys);
      for (int32_t k = 0; k < part_records; ++k) {
        looks[k] = ShapePartKey{100 * k, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
      }
    }
    return sheet;
  }
  static uint32_t TexturePackage() {
    std::vector<SheetImage> textures;
    for (int32_t t = 0; t < kTextures; ++t) textures.push_back({t, static_cast<int16_t>(10 + 2 * t), 6});
    return PoolSheet(textures);
  }
  static float TextureWidth(int32_t texture) { return static_cast<float>(10 + 2 * texture); }
  static float LayoutX(int32_t image) { return 4.0f * static_cast<float>(image); }
  static float LayoutY(int32_t image) { return 2.0f * static_cast<float>(image); }
  // One frame of the tasks over the render tests' batch fixture: the renderer's frame arena, the draw list and
  // the draw scratch start empty, as at the end of a frame.
  void FrameTasks() {
    auto& arena = this->render().frame_arena[this->render().frame_index & 1];
    arena.top = arena.base;
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
  }
  // FrameTasks, and the batches drawn are taken.
  void DrawnFrame() {
    FrameTasks();
    this->TakeDrawnBatches();
  }
  // A small pool block standing for a loaded file the module only passes on.
  static uint32_t Block(uint32_t size = 64) {
    const uint32_t block = PoolAlloc(size, 0, 0, 0);
    sdk::crt::memset(block, 0, size);
    return block;
  }

  static uint32_t MessageAddress() { return rex::GuestAddressOf(SystemWorkAt(SystemWorkBlock()).message_window); }
  static MessageRecord& Message() { return SystemWorkMessageWindow(SystemWorkBlock()); }

 private:
  static constexpr uint32_t kScratchRecords = 256;

  GuestRegion system_work_{sizeof(SystemWork)};
  GuestRegion scratch_{kScratchRecords * sizeof(PositionedDrawRecord)};
};

}  // namespace qvr1::testing
