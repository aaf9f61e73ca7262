// The flow screen's picture strips and prompt over the module words the UI
// services and the front-end fill at start-up, on a real task manager and draw
// list: the strips' element tasks post themselves every frame, the choice
// strip only once the prompt shows, and the prompt beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/core/data/prepared_blocks.h"
#include "game/frontend/scene_join.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/scene_join.h"
#include "tests/game/frontend/widget_fixture.h"

namespace {

class FlowScreenDrawTest : public qvr1::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    UiJoinSceneFlow();
    FrontendJoinSceneFlow();
    // The test reads the frame's list instead of drawing it.
    gSceneModules->slots[kModuleDrawListDraw] = 0u;
    FlowScreenReset();
    // The screen's files are pool blocks: the fixture's sheet copied into one
    // (its image table and tracks moved with it) and the prompt's block of one
    // texture of 64 by 32.
    const uint32_t sheet_block = SheetBlock(kSprites);
    const uint32_t texture = PoolAlloc(64, 0, 0, 0);
    std::fill_n(rex::GuestPtr<uint8_t>(texture), 64, uint8_t{0});
    rex::Store<uint32_t>(texture + 16, 1);
    rex::Store<uint32_t>(texture + 20, 32);
    rex::Store<uint32_t>(texture + 32, 40);
    rex::Store<int16_t>(texture + 40 + 16, 64);
    rex::Store<int16_t>(texture + 40 + 18, 32);
    gFlowScreen->sheets[0] = gFlowScreen->sheets[1] = sheet_block;
    gFlowScreen->data[0] = package();
    gFlowScreen->data[1] = texture;
  }
  void TearDown() override {
    FlowScreenReset();
    WidgetTest::TearDown();
  }
  // A pool block holding the fixture's sheet with its first `images` images.
  uint32_t SheetBlock(int32_t images) const {
    const uint32_t block = PoolAlloc(kSheetBytes, 0, 0, 0);
    std::memcpy(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(sheet()), kSheetBytes);
    SpriteSheet& copy = *rex::GuestPtr<SpriteSheet>(block);
    copy.image_table = block + (copy.image_table - sheet());
    copy.image_count = images;
    for (int32_t i = 0; i < images; ++i) {
      ShapeEntry& entry = rex::GuestPtr<ShapeEntry>(copy.image_table)[i];
      entry.frame_keys = block + (entry.frame_keys - sheet());
      entry.part_keys = block + (entry.part_keys - sheet());
    }
    PreparedBlockRecord(block);
    return block;
  }
  // The screen task, waiting for the prompt over the strips it built.
  static void BuildScreen() {
    const uint32_t screen = FlowScreenTaskCreate(rex::GuestAddressOfFunction<&FlowScreenPromptDelay>(),
                                                 kFlowScreenPriority, kFlowScreenTaskName);
    FlowScreenBuildStrips(screen);
  }
  // Frames until the prompt shows: the strips reveal for their largest side, 8 frames.
  static void RunToPrompt() {
    for (int32_t frame = 0; frame < 16 && gFlowScreen->tasks[kFlowScreenTaskSlots - 1] == 0u; ++frame) Frame();
    ASSERT_NE(gFlowScreen->tasks[kFlowScreenTaskSlots - 1], 0u) << "the prompt shows";
    Frame();
  }
  // The frame's requests with the data parameter of each element's sheet (sheet 0 or 1).
  static int32_t Posted(uint32_t parameter) {
    int32_t n = 0;
    for (int32_t i = 0; i < gDrawList->count; ++i) {
      const PositionedDrawRecord& r = Queued(i);
      if (r.parameter == parameter && r.render_state != kPromptState) ++n;
    }
    return n;
  }
  static bool PromptPosted() {
    for (int32_t i = 0; i < gDrawList->count; ++i) {
      if (Queued(i).render_state == kPromptState) return true;
    }
    return false;
  }
  static constexpr uint32_t kSheetBytes = 0x8000;  // the fixture's sheet
  static constexpr uint64_t kPromptState = 0x44;
  static constexpr uint32_t kSheet0 = 0x18000;
  static constexpr uint32_t kSheet1 = 0x19000;
};

TEST_F(FlowScreenDrawTest, TheStripsDrawEveryFrameAndTheChoiceStripWithThePrompt) {
  ASSERT_NE(gSceneModules->slots[kModuleTexturedElementUpdate], 0u);
  BuildScreen();
  Frame();
  EXPECT_EQ(gDrawList->count, 2) << "the two strips shown; the choice strip is hidden";
  EXPECT_EQ(Posted(kSheet0), 1);
  EXPECT_EQ(Posted(kSheet1), 1);
  EXPECT_FALSE(PromptPosted());
  RunToPrompt();
  EXPECT_EQ(gDrawList->count, 4);
  EXPECT_EQ(Posted(kSheet0), 1);
  EXPECT_EQ(Posted(kSheet1), 2) << "the choice strip shows with the prompt";
  EXPECT_TRUE(PromptPosted());
}

TEST_F(FlowScreenDrawTest, AStripWhoseImageItsSheetLacksDrawsNothing) {
  gFlowScreen->sheets[1] = SheetBlock(1);  // image 0 only: no choice image
  BuildScreen();
  RunToPrompt();
  EXPECT_EQ(Posted(kSheet0), 1);
  EXPECT_EQ(Posted(kSheet1), 1);
  EXPECT_TRUE(PromptPosted());
}

}  // namespace
