// The single-node camera effects: the flash grows a white disc to nothing,
// the halo's four sprites end at sizes growing by the ratio, a puff fades its
// own colour out, and a sprite node cut short plays back to its start in a
// continuation node (none when it expired; a chain of them ends).
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_single.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

class CameraFxSingleTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
  }
  static std::vector<uint32_t> Sprites() { return Nodes(kCameraSpriteKind); }
  // A puff of two sprites sized 2 -> 6, coloured (1, 0.5, 0, 0.8) -> (0, 0.5, 1, 0), with the fade callback.
  static uint32_t FadingNode(float age, float lifetime) {
    CameraPuffAt(Vec4{0.0f, 0.0f, 0.0f, 1.0f}, Vec4{1.0f, 0.5f, 0.0f, 0.8f}, lifetime, 2.0f);
    const uint32_t node = CameraNodeListOf(kCameraSpriteKind).last;
    CameraNode& n = CameraNodeAt(node);
    n.on_remove = rex::GuestAddressOfFunction<&CameraNodeFadeOnRemove>();
    n.key = 7;
    n.count = 2;
    n.colour0_end = Vec4{0.0f, 0.5f, 1.0f, 0.0f};
    for (CameraSprite& s : n.sprites) {
      s.size_start = 2.0f;
      s.size_end = 6.0f;
    }
    n.age = age;
    return node;
  }
};

TEST_F(CameraFxSingleTest, FlashAndHaloFillTheirNode) {
  CameraSetMode(kCameraModeFlash, static_cast<uint64_t>(position_) << 32, 0);
  ASSERT_EQ(CameraNodeListOf(kCameraDiscKind).count, 1);
  const CameraNode& flash = CameraNodeAt(CameraNodeListOf(kCameraDiscKind).first);
  EXPECT_EQ(flash.flags, 0x0400);
  EXPECT_EQ(flash.texture, 4);
  EXPECT_EQ(flash.count, 0);
  EXPECT_EQ(flash.lifetime, kCameraFlashLifetime);
  EXPECT_EQ(flash.colour0_start.w, 1.0f);
  EXPECT_EQ(flash.colour0_end.x, 0.0f);
  EXPECT_EQ(flash.disc.position.z, 3.0f);
  EXPECT_EQ(flash.disc.direction.w, 1.0f);
  EXPECT_EQ(flash.disc.width_start, 0.0f);
  EXPECT_EQ(flash.disc.width_end, kCameraFlashWidth);
  EXPECT_EQ(flash.disc.height_end, kCameraFlashWidth);

  CameraSetMode(kCameraModeHalo, static_cast<uint64_t>(position_) << 32, 0);
  ASSERT_EQ(Sprites().size(), 1u);
  const CameraNode& halo = CameraNodeAt(Sprites()[0]);
  EXPECT_EQ(halo.flags, 0x0010);
  EXPECT_EQ(halo.count, 4);
  EXPECT_EQ(halo.colour0_end.z, kCameraHaloColour[0]);
  EXPECT_EQ(halo.colour0_end.w, 0.0f);
  const float e = kCameraHaloSizeEnd;
  const float q = kCameraHaloSizeRatio;
  const float ends[4] = {e, e * q, e * q * q, e * q * q * q};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(halo.sprites[i].size_start, kCameraHaloSizeStart) << i;
    EXPECT_EQ(halo.sprites[i].size_end, ends[i]) << i;
    EXPECT_EQ(halo.sprites[i].position.y, 2.0f) << i;
  }
}

TEST_F(CameraFxSingleTest, APuffFadesItsOwnColourOut) {
  CameraPuffAt(Vec4{4.0f, 5.0f, 6.0f, 1.0f}, Vec4{0.2f, 0.4f, 0.6f, 0.8f}, 12.0f, 3.0f);
  ASSERT_EQ(Sprites().size(), 1u);
  const CameraNode& n = CameraNodeAt(Sprites()[0]);
  EXPECT_EQ(n.flags, 0x000C);
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(n.lifetime, 12.0f);
  EXPECT_EQ(n.colour0_start.w, 0.8f);
  EXPECT_EQ(n.colour0_end.w, 0.0f);
  EXPECT_EQ(n.colour0_end.y, 0.4f);
  EXPECT_EQ(n.sprites[0].position.x, 4.0f);
  EXPECT_EQ(n.sprites[0].size_start, 3.0f);
  EXPECT_EQ(n.sprites[0].size_end, 3.0f * kCameraPuffSizeRatio);
}

TEST_F(CameraFxSingleTest, ANodeCutShortPlaysBackToItsStart) {
  CameraNodeRemove(FadingNode(5.0f, 10.0f));
  const std::vector<uint32_t> left = Sprites();
  ASSERT_EQ(left.size(), 1u);
  const CameraNode& c = CameraNodeAt(left[0]);
  EXPECT_EQ(c.prev, 0u);
  EXPECT_EQ(c.next, 0u);
  EXPECT_EQ(c.key, 7);
  EXPECT_EQ(c.age, 0.0f);
  EXPECT_EQ(c.lifetime, 5.0f);
  EXPECT_FLOAT_EQ(c.colour0_start.x, 0.5f);
  EXPECT_FLOAT_EQ(c.colour0_start.z, 0.5f);
  EXPECT_FLOAT_EQ(c.colour0_start.w, 0.4f);
  EXPECT_EQ(c.colour0_end.x, 1.0f);
  EXPECT_EQ(c.colour0_end.w, 0.8f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(c.sprites[i].size_start, 4.0f) << i;
    EXPECT_EQ(c.sprites[i].size_end, 2.0f) << i;
  }
  EXPECT_EQ(c.on_remove, rex::GuestAddressOfFunction<&CameraNodeFadeOnRemove>());
}

TEST_F(CameraFxSingleTest, AnExpiredNodeLeavesNothingAndAChainOfContinuationsEnds) {
  for (float age : {10.0f, 12.0f}) {
    CameraNodeRemove(FadingNode(age, 10.0f));
    EXPECT_TRUE(Sprites().empty()) << age;
  }
  // The continuation of a node at age 4 lasts 4; cut at age 0 it leaves one of
  // lifetime 0, which leaves nothing: the chain ends.
  CameraNodeRemove(FadingNode(4.0f, 10.0f));
  for (float lifetime : {4.0f, 0.0f}) {
    ASSERT_EQ(Sprites().size(), 1u) << lifetime;
    EXPECT_EQ(CameraNodeAt(Sprites()[0]).lifetime, lifetime);
    CameraNodeRemove(Sprites()[0]);
  }
  EXPECT_TRUE(Sprites().empty());
}

}  // namespace
