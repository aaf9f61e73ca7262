// The HUD's sprite sheet over the camera effects' fixture (its renderer,
// pools, loader pools and a run-once registry that prepares texture
// packages): the sheet is a texture set, prepared by its type tag, so its
// images have their textures for the HUD's sprites to bind and the menu's
// cursor bar takes the width of its image 22 and stands on an item's row.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/hud/hud_resources.h"
#include "game/core/data/prepared_blocks.h"
#include "game/render/batch/texture_set_entry.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/camera_fx_fixture.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::TextureImageSize;

class HudSheetTest : public qvr1::testing::CameraFxTest {};

TEST_F(HudSheetTest, TheSheetIsPreparedAsATextureSetWhoseImagesBind) {
  constexpr int32_t kCursorImage = 22;
  std::vector<TextureImageSize> sizes(kCursorImage + 1, {32, 32});
  sizes[kCursorImage] = {96, 16};
  gHudResources->req_sprites = Requested(qvr1::testing::FileBytes(qvr1::testing::TexturePackageFile(sizes)));
  qvr1::testing::LogCapture log;
  HudLayoutFill();
  HudResourcesSetup();
  const uint32_t sheet = gHudResources->sprite_data;
  ASSERT_NE(sheet, 0u);
  EXPECT_TRUE(PreparedBlockKnown(sheet));
  const HudElement& bar = HudSlot(0, 84);
  EXPECT_EQ(bar.corner1.x, 48.0f) << "the cursor bar is as wide as image 22";
  constexpr float kItemRow = 32.0f;
  EXPECT_GE(bar.corner0.y, 0.0f) << "the cursor bar stands in the item row below its offset";
  EXPECT_LE(bar.corner1.y, kItemRow) << "the cursor bar stands in the item row below its offset";
  const uint32_t table = sheet + rex::Load<uint32_t>(sheet + 20);
  for (const int32_t image : {0, kCursorImage}) {
    const uint32_t entry = TextureSetEntryFor(*gSystemWork, sheet, table, image);
    ASSERT_NE(entry, 0u) << "image " << image << " is an entry of a set whose textures were made";
    EXPECT_NE(rex::GuestPtr<TextureEntry>(entry)->texture, 0u) << "image " << image << " has its texture";
  }
  EXPECT_TRUE(log.messages().empty()) << log.messages().front();
}

}  // namespace
