// The camera nodes: their three lists stay linked both ways through creation
// and removal, a clone copies everything but its links, the key removal runs
// the on-remove callbacks (which may append nodes it then visits), a disc is
// oriented onto its facing unless its flags keep the matrix, and the free-all
// empties everything without callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/battle/camera/camera_node.h"
#include "game/battle/state/node_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

// This log is shared between the removal callback and the tests. It holds node addresses in the
// order the callbacks ran, and its size also steers the callback, so it has to be empty before
// each scenario that counts removals.
std::vector<uint32_t> g_camera_fx_removed;

}  // namespace

// Records the node; a node with key 7 leaves a continuation node behind, of
// key 7 for the first removal and of key 9 after it.
void CameraFxNodesOnRemove(uint32_t node) {
  g_camera_fx_removed.push_back(node);
  if (CameraNodeAt(node).key == 7) {
    const uint32_t next = CameraNodeCreate(kCameraDiscKind);
    // The push above already counted this node, so the size is 1 on the first removal and 2 on the
    // second. The continuation therefore gets key 7 once and then key 9, which a removal of key 7
    // passes over. With key 7 every time, each visit would append another match.
    CameraNodeAt(next).key = static_cast<int16_t>(g_camera_fx_removed.size() == 1 ? 7 : 9);
    CameraNodeAt(next).on_remove = rex::GuestAddressOfFunction<&CameraFxNodesOnRemove>();
  }
}
REX_FUNC(CameraFxNodesOnRemove);

namespace {

class CameraFxNodesTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    g_camera_fx_removed.clear();
  }
  // The nodes of a list walked forward, checking every back link on the way.
  static std::vector<uint32_t> Walk(int32_t kind) {
    std::vector<uint32_t> nodes;
    uint32_t prev = 0;
    // Address 0 ends the walk, and prev starts at 0, so the first node must have a back link of 0.
    for (uint32_t node = CameraNodeListOf(kind).first; node != 0; node = CameraNodeAt(node).next) {
      EXPECT_EQ(CameraNodeAt(node).prev, prev);
      EXPECT_EQ(CameraNodeAt(node).kind, kind);
      nodes.push_back(node);
      prev = node;
    }
    // For an empty list prev is still 0, so this also demands a cleared tail link.
    EXPECT_EQ(CameraNodeListOf(kind).last, prev);
    EXPECT_EQ(CameraNodeListOf(kind).count, static_cast<int32_t>(nodes.size()));
    return nodes;
  }
  // Key 7 makes the callback append a continuation; with other keys the removal is only logged.
  static uint32_t Keyed(int32_t kind, int16_t key) {
    const uint32_t node = CameraNodeCreate(kind);
    CameraNodeAt(node).key = key;
    CameraNodeAt(node).on_remove = rex::GuestAddressOfFunction<&CameraFxNodesOnRemove>();
    return node;
  }
};

TEST_F(CameraFxNodesTest, ListsStayLinkedThroughCreationAndRemoval) {
  const uint32_t a = CameraNodeCreate(kCameraStreakKind);
  const uint32_t b = CameraNodeCreate(kCameraStreakKind);
  const uint32_t c = CameraNodeCreate(kCameraStreakKind);
  EXPECT_EQ(Walk(kCameraStreakKind), (std::vector<uint32_t>{a, b, c}));
  EXPECT_TRUE(Walk(kCameraSpriteKind).empty());

  // The order covers three unlink cases: b has neighbours on both sides, a is the head with c
  // behind it, and c is by then the sole node.
  CameraNodeRemove(b);
  EXPECT_EQ(Walk(kCameraStreakKind), (std::vector<uint32_t>{a, c}));
  CameraNodeRemove(a);
  CameraNodeRemove(c);
  EXPECT_TRUE(Walk(kCameraStreakKind).empty());
  EXPECT_EQ(CameraNodeListOf(kCameraStreakKind).first, 0u);
  EXPECT_EQ(gNodePool->count, 0);
}

TEST_F(CameraFxNodesTest, CreationClearsAReusedBlockAndFailsQuietlyWhenThePoolIsOut) {
  const uint32_t used = CameraNodeCreate(kCameraSpriteKind);
  std::memset(rex::GuestPtr<uint8_t>(used) + 8, 0xEE, 248);
  // The fill overwrote the kind too, and removal needs it to pick the list whose ends and count it
  // updates.
  CameraNodeAt(used).kind = kCameraSpriteKind;
  // Counting starts at 1 because the sprite node already holds a block, so this loop leaves none
  // free.
  for (int32_t i = 1; i < kNodePoolBlocks; ++i) ASSERT_NE(CameraNodeCreate(kCameraDiscKind), 0u);
  EXPECT_EQ(CameraNodeCreate(kCameraDiscKind), 0u);
  EXPECT_EQ(CameraNodeClone(used), 0u);
  EXPECT_EQ(CameraNodeListOf(kCameraDiscKind).count, kNodePoolBlocks - 1);

  // The fill left garbage here, which removal would otherwise call as a callback.
  CameraNodeAt(used).on_remove = 0u;
  CameraNodeRemove(used);
  const uint32_t again = CameraNodeCreate(kCameraStreakKind);
  // The pool had only this block free, so creation must return it; a different block would say
  // nothing about clearing the 0xEE bytes.
  ASSERT_EQ(again, used);
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(again);
  // The check skips the links and the kind, which are legitimately nonzero; the kind is compared
  // separately below.
  for (uint32_t i = 10; i < sizeof(CameraNode); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(CameraNodeAt(again).kind, kCameraStreakKind);
}

TEST_F(CameraFxNodesTest, ACloneCopiesEveryFieldButItsLinks) {
  const uint32_t first = CameraNodeCreate(kCameraSpriteKind);
  const uint32_t source = CameraNodeCreate(kCameraSpriteKind);
  uint8_t* bytes = rex::GuestPtr<uint8_t>(source);
  // Each byte is derived from its offset, so a field copied to the wrong place shows up. The
  // pattern also lands in on_remove, so the test never removes this node or its clone.
  for (uint32_t i = 10; i < sizeof(CameraNode); ++i) bytes[i] = static_cast<uint8_t>(i);
  // With a node after the source, the walk can tell a clone appended at the tail from one inserted
  // behind its source.
  const uint32_t tail = CameraNodeCreate(kCameraSpriteKind);
  const uint32_t clone = CameraNodeClone(source);
  EXPECT_EQ(Walk(kCameraSpriteKind), (std::vector<uint32_t>{first, source, tail, clone}));
  EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(clone) + 8, bytes + 8, sizeof(CameraNode) - 8), 0);
}

TEST_F(CameraFxNodesTest, KeyRemovalTakesItsKeyFromEveryListAndVisitsContinuations) {
  const uint32_t s = Keyed(kCameraSpriteKind, 257);
  const uint32_t other = Keyed(kCameraSpriteKind, 258);
  const uint32_t d = Keyed(kCameraDiscKind, 257);
  const uint32_t t = Keyed(kCameraStreakKind, 257);
  CameraNodeRemoveByKey(257);
  // The streak precedes the disc although it was created later: the removal goes list by list, not
  // by age.
  EXPECT_EQ(g_camera_fx_removed, (std::vector<uint32_t>{s, t, d}));
  EXPECT_EQ(Walk(kCameraSpriteKind), (std::vector<uint32_t>{other}));
  EXPECT_TRUE(Walk(kCameraStreakKind).empty());
  EXPECT_TRUE(Walk(kCameraDiscKind).empty());

  // A continuation of the same key appended during the walk is visited and
  // removed too, also when the removed node was the last of its list.
  for (const bool last : {true, false}) {
    CameraNodeFreeAll();
    g_camera_fx_removed.clear();
    const uint32_t first = Keyed(kCameraDiscKind, 7);
    if (!last) Keyed(kCameraDiscKind, 3);
    CameraNodeRemoveByKey(7);
    ASSERT_EQ(g_camera_fx_removed.size(), 2u) << last;
    EXPECT_EQ(g_camera_fx_removed[0], first) << last;
    const std::vector<uint32_t> left = Walk(kCameraDiscKind);
    // The key 9 node always survives; when last is false, the key 3 node stays in front of it.
    ASSERT_EQ(left.size(), last ? 1u : 2u) << last;
    EXPECT_EQ(CameraNodeAt(left.back()).key, 9) << last;
  }
}

TEST_F(CameraFxNodesTest, OrientTurnsPlusZOntoTheFacingUnlessTheFlagsKeepTheMatrix) {
  struct Case {
    const char* what;
    int16_t kind;
    uint16_t flags;
    Vec4 facing;
    float row2[3];  // where +z goes: the matrix's third row
  };
  const float k = 1.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"along +z: identity", kCameraDiscKind, 0, {0, 0, 1, 1}, {0, 0, 1}},
      {"along +x", kCameraDiscKind, 0, {1, 0, 0, 1}, {1, 0, 0}},
      {"diagonal y-z", kCameraDiscKind, 0, {0, k, k, 1}, {0, k, k}},
      {"faces the camera: kept", kCameraDiscKind, kCameraNodeFaceCamera, {1, 0, 0, 1}, {9, 9, 9}},
      {"keeps its matrix", kCameraDiscKind, kCameraNodeKeepMatrix, {1, 0, 0, 1}, {9, 9, 9}},
      {"not a disc", kCameraSpriteKind, 0, {1, 0, 0, 1}, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    const uint32_t node = CameraNodeCreate(c.kind);
    CameraNode& n = CameraNodeAt(node);
    n.flags = c.flags;
    n.disc.facing = c.facing;
    // No element of a rotation exceeds 1, so a 9 that survives proves the matrix was not written.
    for (auto& m : n.disc.orientation.m) m = 9.0f;
    CameraNodeOrient(node);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n.disc.orientation.m[8 + i], c.row2[i], 1e-6f) << c.what << " " << i;
    if (c.row2[0] != 9.0f) {
      EXPECT_NEAR(n.disc.orientation.m[15], 1.0f, 1e-6f) << c.what;
      EXPECT_NEAR(n.disc.orientation.m[12], 0.0f, 1e-6f) << c.what;
    }
    if (c.facing.z == 1.0f) {
      // Indices 0, 5, 10 and 15 are the diagonal. Only the first case has a facing z of 1, so only
      // it is compared with the full identity.
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(n.disc.orientation.m[i], i % 5 == 0 ? 1 : 0, 1e-6f) << c.what << i;
    }
  }
}

TEST_F(CameraFxNodesTest, FreeAllEmptiesEveryListWithoutCallbacks) {
  // The modulo spreads the nodes over all the lists, and each carries the logging callback, so one
  // that ran would show in the log.
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) ASSERT_NE(Keyed(i % kCameraNodeKinds, 257), 0u);
  CameraNodeFreeAll();
  EXPECT_TRUE(g_camera_fx_removed.empty());
  for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) EXPECT_TRUE(Walk(kind).empty());
  EXPECT_EQ(gNodePool->count, 0);
  // Allocating the full number again proves that the blocks themselves came back, not just that
  // the count was reset.
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) ASSERT_NE(NodePoolAlloc(), 0u);
}

}  // namespace
