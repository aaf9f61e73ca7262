// The node draw task frame by frame: a node ages by the time step and is
// removed, its on-remove callback run, in the frame its age reaches its
// lifetime, before it is drawn; a frozen battle draws without ageing or
// calling back; the sprites, streaks and discs reach the device as the batches
// and vertices of their lists; sizes, speeds and the callback's removal follow
// the flags; a refused camera file draws nothing; the draw-mode word is the
// same after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_node_draw.h"
#include "game/core/data/run_once.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

// The node calls its callbacks by guest address and passes only itself, so what they saw has to
// reach the tests through globals. SetUp clears them, since they outlive a test.
std::vector<uint32_t> g_camera_fx_draw_removed;
int32_t g_camera_fx_draw_calls = 0;
// At 0 the callback never asks for removal: the count is raised before it is compared, so the
// first value compared is 1.
int32_t g_camera_fx_draw_calls_before_removal = 0;

}  // namespace

// Records addresses in the order of removal, so comparing the whole list also shows that no node
// was removed twice.
void CameraFxDrawOnRemove(uint32_t node) { g_camera_fx_draw_removed.push_back(node); }
// The registration goes with rex::GuestAddressOfFunction, which the tests use to store the
// function in a node as an address.
REX_FUNC(CameraFxDrawOnRemove);

// Counts its calls; asks for removal at the call that reaches the set number.
void CameraFxDrawPerFrame(uint32_t node) {
  // The request is a special value written over the node's own callback word, so the callback is
  // replaced by it. The equality makes the request at one call only.
  if (++g_camera_fx_draw_calls == g_camera_fx_draw_calls_before_removal)
    CameraNodeAt(node).per_frame = kCameraNodeRemoveMe;
}
REX_FUNC(CameraFxDrawPerFrame);

namespace {

using qvr1::testing::DrawnBatch;

// The tests draw untextured: the stand-in device's textures of the package never finish loading.
constexpr int8_t kNoTexture = -1;

// A test builds nodes with Node or Streak, runs the draw task once per Frame, and judges the
// result by the batches that reached the device and by the fields left in the nodes.
class CameraFxDrawTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity. The view then turns and
    // scales nothing, and box heights can be read as sprite sizes.
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Without a camera file nothing is drawn, as the last test shows, so the others need this
    // package.
    gCameraFiles->file_data = Load(qvr1::testing::TexturePackage());
    RunOnce(gCameraFiles->file_data);
    CameraNodeDrawStart();
    g_camera_fx_draw_removed.clear();
    g_camera_fx_draw_calls = 0;
    g_camera_fx_draw_calls_before_removal = 0;
    // An easily recognised pattern; Frame checks that the task leaves it in place.
    gDrawModeWords->word[0] = 0x12345678u;
  }
  // One frame of the node draw task; the batches it drew.
  // The passes draw no screen-fixed sprites: a pass over nodes clears the selection word.
  std::vector<DrawnBatch> Frame() {
    *gDrawAuxFlag = 1u;
    CameraNodeDrawTask(0);
    EXPECT_EQ(gDrawModeWords->word[0], 0x12345678u);
    // Taking the batches also clears them, so each frame's count starts from nothing.
    std::vector<DrawnBatch> batches = TakeDrawnBatches();
    // The selection word is only checked after a frame that drew something, because a frame
    // without a pass has no reason to clear it.
    if (!batches.empty()) {
      EXPECT_EQ(*gDrawAuxFlag, 0u);
    }
    return batches;
  }
  // Start and end values are set equal here, so a node looks the same at any age and a test
  // changes only the field it is about. The lifetime is in time-step units: at a step of 1 it
  // counts frames.
  static uint32_t Node(int32_t kind, float lifetime, int8_t count, uint16_t flags = 0) {
    const uint32_t node = CameraNodeCreate(kind);
    CameraNode& n = CameraNodeAt(node);
    n.lifetime = lifetime;
    n.count = count;
    n.flags = flags;
    n.texture = kNoTexture;
    n.colour0_start = n.colour0_end = Vec4{1.0f, 0.5f, 0.25f, 1.0f};
    n.on_remove = rex::GuestAddressOfFunction<&CameraFxDrawOnRemove>();
    // A disc returns early with its own width and an identity orientation; the sprite fields below
    // are not written for it.
    if (kind == kCameraDiscKind) {
      n.disc.width_start = n.disc.width_end = 1.0f;
      for (int i = 0; i < 16; ++i) n.disc.orientation.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
      return node;
    }
    for (int32_t k = 0; k < kCameraSprites; ++k) {
      // Sprites stand 10 apart on x, at 0, 10, 20 and so on, so boxes of size 1 do not overlap and
      // sprite 1 starts from x 10 in the motion test.
      n.sprites[k].position = Vec4{static_cast<float>(10 * k), 0.0f, 0.0f, 1.0f};
      n.sprites[k].size_start = n.sprites[k].size_end = 1.0f;
    }
    return node;
  }
  // Unlike Node, this sets no on-remove callback, so a streak's end shows in its list count and
  // not in the removed list.
  static uint32_t Streak(float lifetime, int8_t count, uint16_t flags = 0) {
    const uint32_t node = CameraNodeCreate(kCameraStreakKind);
    CameraNode& n = CameraNodeAt(node);
    n.lifetime = lifetime;
    n.count = count;
    n.flags = flags;
    n.texture = kNoTexture;
    for (int32_t k = 0; k < kCameraStreaks; ++k) {
      CameraStreak& s = n.streak.streaks[k];
      s.end_a = Vec4{0.0f, static_cast<float>(k), 0.0f, 1.0f};
      s.end_b = Vec4{4.0f, static_cast<float>(k), 0.0f, 1.0f};
      s.axis = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
      // The widths tell the streaks apart: streak 0 is 1 wide, streak 1 is 2 wide, the same at
      // both ends.
      s.width_a_start = s.width_a_end = s.width_b_start = s.width_b_end = 1.0f + k;
    }
    return node;
  }
  static size_t Vertices(const std::vector<DrawnBatch>& batches) {
    size_t n = 0;
    for (const DrawnBatch& b : batches) n += b.vertices.size();
    return n;
  }
  // The y extent of each run of six vertices (one sprite box).
  static std::vector<float> BoxHeights(const DrawnBatch& batch) {
    std::vector<float> heights;
    // A sprite is two triangles of three vertices. A trailing run shorter than six is ignored, and
    // a box from y -0.5 to 0.5 gives 1.
    for (size_t i = 0; i + 6 <= batch.vertices.size(); i += 6) {
      float low = batch.vertices[i].y, high = low;
      for (size_t v = i; v < i + 6; ++v) {
        low = std::min(low, batch.vertices[v].y);
        high = std::max(high, batch.vertices[v].y);
      }
      heights.push_back(high - low);
    }
    return heights;
  }
};

TEST_F(CameraFxDrawTest, ANodeIsDrawnUntilTheFrameItsAgeReachesItsLifetime) {
  const uint32_t node = Node(kCameraSpriteKind, 30.0f, 1);
  // Frames 1 to 29 draw the node, its age equal to the frame number; whole numbers this small are
  // exact in a float. In frame 30 the age reaches the lifetime and the node goes before it is
  // drawn.
  for (int frame = 1; frame < 30; ++frame) {
    ASSERT_EQ(Frame().size(), 1u) << frame;
    ASSERT_EQ(CameraNodeAt(node).age, static_cast<float>(frame));
  }
  EXPECT_TRUE(g_camera_fx_draw_removed.empty());
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g_camera_fx_draw_removed, std::vector<uint32_t>{node});
  EXPECT_EQ(CameraNodeListOf(kCameraSpriteKind).count, 0);
}

TEST_F(CameraFxDrawTest, AFrozenBattleDrawsWithoutAgeingOrCallingBack) {
  const uint32_t aged = Node(kCameraDiscKind, 2.0f, 0);
  // A lifetime of 0 does not end this node, because the callback flag leaves its removal to the
  // callback.
  const uint32_t called = Node(kCameraSpriteKind, 0.0f, 1, kCameraNodeByCallback);
  CameraNodeAt(called).per_frame = rex::GuestAddressOfFunction<&CameraFxDrawPerFrame>();
  struct Case {
    const char* what;
    int32_t pause_owner;
    float step;
  };
  // A pause owner other than 0 freezes the battle whatever its sign, which the -1 case pins down;
  // a time step of 0 does so without an owner.
  const Case cases[] = {{"paused", 1, 1.0f}, {"time step 0", 0, 0.0f}, {"paused by -1", -1, 1.0f}};
  for (const Case& c : cases) {
    Work().pause_owner = c.pause_owner;
    Work().time_step = c.step;
    EXPECT_EQ(Frame().size(), 2u) << c.what;
    EXPECT_EQ(CameraNodeAt(aged).age, 0.0f) << c.what;
    EXPECT_EQ(g_camera_fx_draw_calls, 0) << c.what;
  }
  // One running frame after three frozen ones gives one call and age 1, so no time was saved up
  // while the battle stood still.
  Work().pause_owner = 0;
  Work().time_step = 1.0f;
  Frame();
  EXPECT_EQ(g_camera_fx_draw_calls, 1);
  EXPECT_EQ(CameraNodeAt(aged).age, 1.0f);
}

TEST_F(CameraFxDrawTest, EveryListDrawsItsBatchesAndVertices) {
  struct Case {
    const char* what;
    std::function<void()> make;
    size_t batches;
    size_t vertices;
  };
  // A sprite takes six vertices and the sprites of a node share a batch: 3 * 6 = 18. A streak is a
  // strip of four with a batch of its own, so two make 2 batches and 8 vertices. A white copy
  // doubles both counts.
  const Case cases[] = {
      {"three sprites", [] { Node(kCameraSpriteKind, 9.0f, 3); }, 1, 18},
      {"three sprites and their white copy", [] { Node(kCameraSpriteKind, 9.0f, 3, kCameraNodeWhiteCopy); }, 2, 36},
      {"a sprite node of count 0", [] { Node(kCameraSpriteKind, 9.0f, 0); }, 0, 0},
      {"two streaks, a strip each", [] { Streak(9.0f, 2); }, 2, 8},
      {"two streaks and their white copies", [] { Streak(9.0f, 2, kCameraNodeWhiteCopy); }, 4, 16},
      {"a disc", [] { Node(kCameraDiscKind, 9.0f, 0); }, 1, 4},
      {"a disc facing the camera", [] { Node(kCameraDiscKind, 9.0f, 0, kCameraNodeFaceCamera); }, 1, 4},
  };
  for (const Case& c : cases) {
    c.make();
    const std::vector<DrawnBatch> batches = Frame();
    EXPECT_EQ(batches.size(), c.batches) << c.what;
    EXPECT_EQ(Vertices(batches), c.vertices) << c.what;
    // Freed here, as a lifetime of 9 would carry the nodes into the next case and add to its
    // counts.
    CameraNodeFreeAll();
  }
}

TEST_F(CameraFxDrawTest, SpriteSizesFollowTheOwnSizesFlag) {
  const uint32_t own = Node(kCameraSpriteKind, 9.0f, 4, kCameraNodeOwnSizes);
  const uint32_t shared = Node(kCameraSpriteKind, 9.0f, 4);
  for (uint32_t node : {own, shared}) {
    for (int32_t k = 0; k < 4; ++k) {
      CameraNodeAt(node).sprites[k].size_start = CameraNodeAt(node).sprites[k].size_end = 1.0f + k;
    }
  }
  const std::vector<DrawnBatch> batches = Frame();
  ASSERT_EQ(batches.size(), 2u);
  // Batches come in creation order, so the first belongs to the node with its own sizes. In the
  // other node the sizes 2, 3 and 4 are ignored and sprite 0's size serves for all four.
  EXPECT_EQ(BoxHeights(batches[0]), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(BoxHeights(batches[1]), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(CameraFxDrawTest, SpritesMoveWithTheSharedOrTheirOwnSpeed) {
  struct Case {
    const char* what;
    uint16_t flags;
    float moved[2];  // x moved by sprite 0 and sprite 1 in one frame at t = 0
  };
  const Case cases[] = {
      {"no motion flag", 0, {0, 0}},
      {"the first sprite's speed for all", kCameraNodeMoveShared, {2, 2}},
      {"each its own speed", kCameraNodeMoveOwn, {2, 5}},
  };
  for (const Case& c : cases) {
    const uint32_t node = Node(kCameraSpriteKind, 9.0f, 2, c.flags);
    CameraNode& n = CameraNodeAt(node);
    // A unit direction along x and a time step of 1 make the distance moved equal to the speed.
    for (int32_t k = 0; k < 2; ++k) n.sprites[k].direction = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
    // The speed falls from 2 to 0 over the lifetime of 9, yet the first frame must move the full
    // 2. The step therefore uses the speed at the start of the frame; taken after ageing, at t =
    // 1/9, an even fall would give about 1.78.
    n.sprites[0].speed_start = 2.0f;
    n.sprites[0].speed_end = 0.0f;
    n.sprites[1].speed_start = n.sprites[1].speed_end = 5.0f;
    Work().time_step = 1.0f;
    Frame();
    EXPECT_EQ(n.sprites[0].position.x, c.moved[0]) << c.what;
    // Sprite 1 starts at 10: it ends at 12 with the shared speed, at 15 with its own, and stays
    // put without a motion flag.
    EXPECT_EQ(n.sprites[1].position.x, 10.0f + c.moved[1]) << c.what;
    CameraNodeFreeAll();
  }
}

TEST_F(CameraFxDrawTest, ACallbackRemovesItsNodeAndAStreakCallbackRunsWhileItAges) {
  const uint32_t driven = Node(kCameraDiscKind, 0.0f, 0, kCameraNodeByCallback);
  CameraNodeAt(driven).per_frame = rex::GuestAddressOfFunction<&CameraFxDrawPerFrame>();
  // The third call asks for removal, so two frames draw the disc and the third does not: the
  // request is acted on in the same frame, before drawing.
  g_camera_fx_draw_calls_before_removal = 3;
  EXPECT_EQ(Frame().size(), 1u);
  EXPECT_EQ(Frame().size(), 1u);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g_camera_fx_draw_removed, std::vector<uint32_t>{driven});

  // A streak node with a callback but without the callback flag: called every running frame, still aged.
  g_camera_fx_draw_calls = 0;
  // With 0 the callback only counts, so it is the lifetime that ends the streak.
  g_camera_fx_draw_calls_before_removal = 0;
  const uint32_t streak = Streak(2.0f, 1);
  CameraNodeAt(streak).per_frame = rex::GuestAddressOfFunction<&CameraFxDrawPerFrame>();
  EXPECT_EQ(Frame().size(), 1u);
  EXPECT_TRUE(Frame().empty());
  // The second frame brings the age to 2 and removes the streak undrawn, yet its callback still
  // ran in that frame.
  EXPECT_EQ(g_camera_fx_draw_calls, 2);
  EXPECT_EQ(CameraNodeListOf(kCameraStreakKind).count, 0);
}

TEST_F(CameraFxDrawTest, WithoutACameraFileNodesAgeButNothingIsDrawn) {
  // Cleared after SetUp has loaded it, and one node of each kind follows, so no list may draw
  // without the file.
  gCameraFiles->file_data = 0u;
  const uint32_t node = Node(kCameraSpriteKind, 9.0f, 2);
  Node(kCameraDiscKind, 9.0f, 0);
  Streak(9.0f, 2);
  EXPECT_TRUE(Frame().empty());
  // Ageing does not depend on the file, so nodes still run out while nothing can be drawn.
  EXPECT_EQ(CameraNodeAt(node).age, 1.0f);
}

}  // namespace
