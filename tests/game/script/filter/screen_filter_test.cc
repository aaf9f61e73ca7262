// The screen filter pass: the command installs the filter's create function
// once as pre hook A, and each frame's object copies the frame through two
// colour targets as a white and a tinted full-screen quad, with the screen
// offset, the scroll, the mode and state words and the render settings as the
// pass leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/platform/renderer/render_texture.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/filter/screen_filter.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/screen_effects_fixture.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {
namespace {

// The device texture of a renderer texture object.
uint32_t DeviceTexture(uint32_t texture) { return rex::GuestPtr<RenderTexture>(texture)->texture; }

class ScreenFilterTest : public ScreenEffectsTest {
 protected:
  void SetUp() override {
    ScreenEffectsTest::SetUp();
    *gDefaultRenderSettings = {0, 0, 0, 1, 1280, 720, 640, 480, 0, 0};
    // The frame is drawn with a record of its own: 1024 x 576, laid out as 800 x 600.
    rex::GuestLocal<RenderSettings> own;
    *own = {0, 0, 0, 1, 1024, 576, 800, 600, 0, 0};
    RenderSettingsApplyAndBind(own.address(), 0);
    SetScreen(1.0f, 1.0f, 5.0f, 7.0f);
  }
};

TEST_F(ScreenFilterTest, StartInstallsOneHookThatQueuesOneObjectAFrame) {
  Run(EventCmdScreenFilterStart, {});
  Run(EventCmdScreenFilterStart, {});
  EXPECT_EQ(ScriptWorkAt(script_work_).pre_hook_a, rex::GuestAddressOfFunction<&EventObjScreenFilterCreate>());
  EXPECT_EQ(rex::GuestCall<uint32_t>(ScriptWorkAt(script_work_).pre_hook_a, script_work_, thread_), 0u);
  ASSERT_EQ(gEventObjectList->count, 1);
  EXPECT_EQ(rex::GuestPtr<EventObject>(gEventObjectList->entries[0])->methods, kScreenFilterMethods);
  EventObjectListRun(gEventObjectList.address());
  EXPECT_EQ(TakeDrawnBatches().size(), 2u) << "one pass: two quads";
}

TEST_F(ScreenFilterTest, PassDrawsAWhiteAndATintedQuadOverTheWholeScreen) {
  *gTextureScrollU = 0.5f;
  *gTextureScrollV = 0.25f;
  gDrawModeWords->word[0] = 0x11;
  const uint32_t first_target = RenderQueryPlatformWord();
  Run(EventCmdScreenFilterStart, {});
  const std::vector<DrawnBatch> batches = Frame();
  ASSERT_EQ(batches.size(), 2u);

  struct Expected {
    uint32_t colour;
    uint32_t texture;
  };
  const Expected expected[] = {
      {Packed(1.0f, 1.0f, 1.0f, 1.0f), DeviceTexture(first_target)},
      {Packed(1.0f, kTestFilterTintGreen, kTestFilterTintBlue, 1.0f),
       DeviceTexture(SystemWorkAt(work_).target_display.object)},
  };
  for (size_t q = 0; q < 2; ++q) {
    const DrawnBatch& batch = batches[q];
    EXPECT_EQ(batch.textures[0], expected[q].texture) << q;
    ASSERT_EQ(batch.vertices.size(), 6u) << q;
    float left = batch.vertices[0].x, right = left, top = batch.vertices[0].y, bottom = top;
    for (const DrawnVertex& v : batch.vertices) {
      EXPECT_EQ(v.colour, expected[q].colour) << q;
      EXPECT_EQ(v.u, v.x == 0.0f ? 0.0f : 1.0f) << q;
      EXPECT_EQ(v.v, v.y == 0.0f ? 0.0f : 1.0f) << q;
      left = std::min(left, v.x), right = std::max(right, v.x), top = std::min(top, v.y),
      bottom = std::max(bottom, v.y);
    }
    EXPECT_EQ(left, 0.0f) << "drawn without the screen offset";
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(right, 800.0f) << "the frame's layout size";
    EXPECT_EQ(bottom, 600.0f);
  }

  // What the pass leaves: the offset it found, no scroll, the mode and state
  // words as before, and the default render settings.
  const ScreenTransform& screen = SystemWorkAt(work_).screen;
  EXPECT_EQ(screen.offset_x, 5.0f);
  EXPECT_EQ(screen.offset_y, 7.0f);
  EXPECT_EQ(*gTextureScrollU, 0.0f);
  EXPECT_EQ(*gTextureScrollV, 0.0f);
  EXPECT_EQ(gDrawModeWords->word[0], 0x11u);
  EXPECT_EQ(*gDrawStateFlag, 0u);
  EXPECT_EQ(gScreenState->using_default, 1);
  EXPECT_EQ(*gFrameWidth, 640.0f);
}

}  // namespace
}  // namespace qvr1::testing
