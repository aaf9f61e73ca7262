// The attach points of the fighters: carried to their bones, and the kind-1,
// kind-2 and kind-4 tests against the opponent with what a touch leaves (the
// hit level, the reaction block, the contact point, the closed points), over a
// motion table file that holds two reaction blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/instance/model_instance.h"
#include "tests/game/battle/attach_list_check.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestRegion;

// A radius byte counts in these units: byte 2 is a radius of 1.0. The offsets of a point are
// scaled by it too.
constexpr float kContactUnit = 0.5f;
constexpr float kContactDefaultRadius = 3.0f;
// How far the contact point lies along the way from its starting point to the other one: a
// quarter.
constexpr float kContactShare = 0.25f;
// Far wider than the radii in use, so a point placed near one reference point cannot touch its
// neighbour.
constexpr float kContactPointGap = 100.0f;
// A track type the tracks skip: its 16 keys are the two reaction blocks of the file.
constexpr uint16_t kContactPaddingTrack = 9;
// Eight keys make up one block; block 1 begins 128 bytes after block 0.
constexpr int32_t kContactBlockKeys = 16;

// The fields of an attach point's descriptor that the tests vary; the defaults name block 0, bone
// slot 0 and no offset.
struct ContactKey {
  int8_t id;
  uint16_t kind;
  uint8_t radius;
  uint32_t block = 0;
  int16_t bone_slot = 0;
  uint8_t offsets[3] = {0, 0, 0};
};

// Gives both fighters the same motion table and the same row of radii, then opens attach points by
// hand, so a test decides exactly where each point stands and which check meets it.
class AttachContactsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    // The fixture's image stays: these constants are added to it.
    rex::Store<float>(qvr1::fighter::kAttachUnitScale, kContactUnit);
    rex::Store<float>(qvr1::fighter::kAttachDefaultRadius, kContactDefaultRadius);
    rex::Store<float>(qvr1::fighter::kAttachContactShare, kContactShare);
    rex::Store<float>(qvr1::fighter::kAngleToRadians, 6.2831853f / 65536.0f);
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    table_.emplace(std::vector<qvr1::testing::TestAction>{
        {.tracks = {{kContactPaddingTrack, std::vector<qvr1::testing::TestKey>(kContactBlockKeys, {.frame = 0})}}}});
    // The blocks are the first track's keys inside the table's own file, which keeps them within
    // the range that the block check accepts.
    rex::GuestPtr<MotionTable>(table_->address())->reaction_blocks = Blocks();
    // Reference point k of fighter 0 stands at x = 100 k, radius 1.0; point 17 has
    // radius 2.0 and point 5 radius 0.0.
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) {
      Fighter(0).ref_points[k] = {kContactPointGap * static_cast<float>(k), 0.0f, 0.0f, 1.0f};
      Radius(k) = k == 17 ? 2.0f : (k == 5 ? 0.0f : 1.0f);
    }
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).character_row = params_.address();
      Fighter(p).motion_table = table_->address();
    }
  }
  void TearDown() override {
    table_.reset();
    FighterMotionTest::TearDown();
  }

  uint32_t Blocks() const { return table_->key(0, 0, 0); }
  // The radii begin 344 bytes into the character row, one float for each reference point.
  rex::be<float>& Radius(int32_t k) { return rex::GuestPtr<rex::be<float>>(params_.address() + 344)[k]; }

  // Opens an attach point of fighter p for the key and puts it at `at`.
  uint32_t Open(int32_t p, const ContactKey& key, const Vec4& at) {
    // Each call takes a fresh descriptor and the index is not rewound by MotionRecordInit, so all
    // the points a test opens have to fit in the 4096 bytes of keys_.
    auto* desc = rex::GuestPtr<AttachPointDesc>(keys_.address()) + used_++;
    *desc = {};
    desc->id = key.id;
    desc->on = 1;
    desc->kind = key.kind;
    desc->radius = key.radius;
    desc->reaction_block = key.block;
    desc->bone_slot = key.bone_slot;
    std::memcpy(desc->offsets, key.offsets, 3);
    AttachPointAdd(MotionOf(p), rex::GuestAddressOf(desc));
    // Relies on AttachPointAdd putting the new point at the head of the list. The position is then
    // overwritten, so the checks see the test's place and not one derived from a bone.
    const uint32_t node = Fighter(p).motion.attach_head;
    rex::GuestPtr<AttachPoint>(node)->position = at;
    return node;
  }
  // A point at the given distance in +y from reference point k of fighter 0.
  static Vec4 Above(int32_t k, float distance) {
    return {kContactPointGap * static_cast<float>(k), distance, 0.0f, 1.0f};
  }

  std::optional<qvr1::testing::TestMotionTable> table_;
  GuestRegion params_{1024};
  GuestRegion keys_{4096};
  int32_t used_ = 0;
};

void ExpectVecNear(const Vec4& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST_F(AttachContactsTest, OpponentPointsHitTheReferencePoints) {
  struct Case {
    const char* what;
    uint16_t kind;
    uint8_t radius;  // units of 0.5
    int32_t point;
    float distance;
    int16_t level;      // 0: no hit
    // A kind-1 hit starts from the reference point it touched, a kind-2 hit from reference point 1
    // whichever one it touched.
    int32_t lerp_from;  // reference point the contact point starts from
  };
  const Case cases[] = {
      {"kind 2 on point 17, exactly at the summed radius", kAttachKind2, 2, 17, 3.0f, 2, 1},
      {"kind 1 on point 17", kAttachKind1, 2, 17, 3.0f, 1, 17},
      {"kind 2 just beyond the summed radius", kAttachKind2, 2, 17, 3.01f, 0, 0},
      {"kind 2 within its own radius of a point of radius 0", kAttachKind2, 2, 5, 0.9f, 2, 1},
      {"kind 1 never hits a point of radius 0", kAttachKind1, 2, 5, 0.0f, 0, 0},
      {"radius byte 0 takes the default radius", kAttachKind2, 0, 3, 4.0f, 2, 1},
      {"a point of kinds 1 and 2 is a kind-1 hit for the kind-1 test", kAttachKind1 | kAttachKind2, 2, 8, 1.5f, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A miss leaves its point open, so the list is emptied before the next case or the old point
    // would be tested again.
    MotionRecordInit(MotionOf(1), 0);
    Fighter(1).kind1_marked = 0;
    // A stale level shows that a check without a hit writes 0 and does not just leave the field
    // alone.
    Fighter(0).hit_level = 7;
    Open(1, {.id = 4, .kind = c.kind, .radius = c.radius, .block = 1}, Above(c.point, c.distance));
    // A point of both kinds goes to the kind-1 test, which has to report level 1 for it.
    const bool kind1 = (c.kind & kAttachKind1) != 0;
    const int32_t hit = kind1 ? FighterCheckKind1Hits(FighterAddress(0)) : FighterCheckKind2Hits(FighterAddress(0));
    EXPECT_EQ(hit, c.level != 0 ? 1 : 0);
    EXPECT_EQ(Fighter(0).hit_level, c.level);
    // The mark goes with the kind and not with the hit: the kind-1 case on point 5 misses and
    // still marks its owner.
    EXPECT_EQ(Fighter(1).kind1_marked, kind1 ? 1 : 0);
    // A point that touches is closed at once, so it cannot hit again on a later check; one that
    // misses stays in the list.
    EXPECT_EQ(Fighter(1).motion.attach_count, c.level != 0 ? 0 : 1);
    EXPECT_EQ(qvr1::testing::AttachListFault(Fighter(1).motion), "");
    if (c.level == 0) continue;
    EXPECT_EQ(Fighter(0).hit_reactions, Blocks() + 128u);
    const Vec4& from = Fighter(0).ref_points[c.lerp_from];
    const Vec4 at = Above(c.point, c.distance);
    // For kind 2 on point 17 the start is x = 100 and the attach point stands at (1700, 3), which
    // gives x = 100 + 1600 * 0.25 = 500 and y = 0.75.
    ExpectVecNear(Fighter(0).camera_point, from.x + (at.x - from.x) * kContactShare,
                  from.y + (at.y - from.y) * kContactShare, 0.0f);
  }
}

TEST_F(AttachContactsTest, AFarKindOnePointStillMarksItsOwnerAndSetsTheLimits) {
  Open(1, {.id = 1, .kind = kAttachKind1, .radius = 2}, Above(2, 50.0f));
  // Both fields are cleared before the second pass too, which shows that every check sets them
  // again and not only the first one after the point opened.
  for (int32_t frame = 0; frame < 2; ++frame) {
    Fighter(1).kind1_marked = 0;
    Fighter(0).command.pattern_timers[0] = 0.0f;
    EXPECT_EQ(FighterCheckKind1Hits(FighterAddress(0)), 0);
    EXPECT_EQ(Fighter(1).kind1_marked, 1);
    EXPECT_EQ(Fighter(0).command.pattern_timers[0], 1000.0f);
  }
  EXPECT_EQ(FighterCheckKind2Hits(FighterAddress(0)), 0) << "a kind-1 point is no kind-2 hit";
}

TEST_F(AttachContactsTest, AKindOnePointLandsOnEveryPointOfTheCharacterTablesRows) {
  // Each row gives every reference point the same reach: a kind-1 point of radius 0
  // lands just within it, on any point, and misses just beyond.
  rex::Store<float>(qvr1::fighter::kAttachDefaultRadius, 0.0f);
  // The first and last rows, and below them the first and last reference points, cover the ends of
  // the table.
  for (const int32_t character : {0, kCharacterCount - 1}) {
    // Replaces the fixture's row, so the radii set in SetUp, with their 0.0 at point 5, play no
    // part here.
    Fighter(0).character_row = rex::GuestAddressOf(CharacterRowOf(character));
    for (const int32_t point : {0, 5, kFighterRefPointCount - 1}) {
      for (const float beyond : {-0.01f, 0.01f}) {
        SCOPED_TRACE(testing::Message() << "character " << character << ", point " << point << ", " << beyond);
        MotionRecordInit(MotionOf(1), 0);
        Open(1, {.id = 1, .kind = kAttachKind1, .radius = 0}, Above(point, kCharacterRefPointRadius + beyond));
        EXPECT_EQ(FighterCheckKind1Hits(FighterAddress(0)), beyond < 0.0f ? 1 : 0);
      }
    }
  }
}

TEST_F(AttachContactsTest, AReactionBlockOutsideTheFileIsNoHit) {
  qvr1::testing::LogCapture log;
  // The file holds blocks 0 and 1, so 2 is the first index past them. The point stands right on
  // reference point 0, which leaves the block as the only reason to refuse the hit.
  Open(1, {.id = 2, .kind = kAttachKind2, .radius = 2, .block = 2}, Above(0, 0.0f));
  EXPECT_EQ(FighterCheckKind2Hits(FighterAddress(0)), 0);
  EXPECT_EQ(Fighter(0).hit_level, 0);
  EXPECT_EQ(Fighter(1).motion.attach_count, 0) << "the point acted and is closed";
  EXPECT_TRUE(log.ContainsPrefix("battle: attach point 2 of fighter 1 names reaction block 2, which is refused"));
}

TEST_F(AttachContactsTest, KindFourPointsMeetTheOpponentsOtherPoints) {
  struct Case {
    const char* what;
    uint16_t other_kind;
    int32_t result;
  };
  const Case cases[] = {
      {"two kind-4 points", kAttachKind4, 2},
      {"a kind-4 and a kind-1 point", kAttachKind1, 1},
      {"an opponent kind-2 point is ignored", kAttachKind2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MotionRecordInit(MotionOf(0), 0);
    MotionRecordInit(MotionOf(1), 0);
    Open(0, {.id = 1, .kind = kAttachKind4, .radius = 2}, {0.0f, 0.0f, 0.0f, 1.0f});
    // Radius byte 2 gives 1.0 and byte 0 the default 3.0, so at a distance of 4.0 the two points
    // just touch.
    Open(1, {.id = 3, .kind = c.other_kind, .radius = 0}, {4.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(FighterCheckKind4Contacts(FighterAddress(0)), c.result);
    const int8_t left = c.result != 0 ? 0 : 1;
    EXPECT_EQ(Fighter(0).motion.attach_count, left);
    // A contact closes the points of both fighters; the ignored kind-2 case leaves both open.
    EXPECT_EQ(Fighter(1).motion.attach_count, left);
    // A quarter of the way from the opponent's point at x = 4 back to the fighter's own at 0: 4 -
    // 4 * 0.25 = 3.
    if (c.result != 0) ExpectVecNear(Fighter(0).camera_point, 3.0f, 0.0f, 0.0f);
  }
}

TEST_F(AttachContactsTest, PointsFollowTheirBonesAndTheFighter) {
  GuestRegion model(sizeof(ModelInstance));
  GuestRegion world(3 * sizeof(Matrix44));
  GuestRegion bones(2 * kFighterRefPointCount);
  std::memset(rex::GuestPtr<uint8_t>(model.address()), 0, sizeof(ModelInstance));
  InstanceAt(model.address()).world = world.address();
  InstanceAt(model.address()).node_count = 3;
  auto* matrices = rex::GuestPtr<Matrix44>(world.address());
  for (int32_t n = 0; n < 3; ++n) {
    auto* m = reinterpret_cast<rex::be<float>*>(&matrices[n]);
    for (int32_t i = 0; i < 16; ++i) m[i] = 0.0f;
    // Every node starts as the identity, the diagonal being elements 0, 5, 10 and 15.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
  }
  auto* node1 = reinterpret_cast<rex::be<float>*>(&matrices[1]);
  // Elements 12 to 14 hold the translation, which puts node 1 at (1, 2, 3).
  node1[12] = 1.0f;
  node1[13] = 2.0f;
  node1[14] = 3.0f;
  auto* slots = rex::GuestPtr<rex::be<int16_t>>(bones.address());
  for (int32_t k = 0; k < kFighterRefPointCount; ++k) slots[k] = 0;
  // Bone slots lead to model nodes through this list: slot 2 names node 1, the moved one.
  slots[2] = 1;
  slots[3] = 9;  // a node the model lacks
  FighterWork& f = Fighter(0);
  f.model_instance = model.address();
  f.bone_source = bones.address();
  f.position = {10.0f, 0.0f, 0.0f, 1.0f};
  // The offset byte 2 is 1.0 in units of 0.5. Added to node 1's x of 1 and the fighter's x of 10
  // it gives 12, while y and z come from the node alone.
  const uint32_t moved = Open(0, {.id = 1, .kind = kAttachKind2, .radius = 0, .bone_slot = 2, .offsets = {2, 0, 0}},
                              {0.0f, 0.0f, 0.0f, 1.0f});
  const uint32_t missing =
      Open(0, {.id = 2, .kind = kAttachKind2, .radius = 0, .bone_slot = 3}, {7.0f, 7.0f, 7.0f, 1.0f});
  const uint32_t outside =
      Open(0, {.id = 3, .kind = kAttachKind2, .radius = 0, .bone_slot = 20}, {8.0f, 8.0f, 8.0f, 1.0f});
  MatrixStackInit();
  for (int32_t i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  qvr1::testing::LogCapture log;
  FighterUpdateAttachPoints(FighterAddress(0));
  ExpectVecNear(rex::GuestPtr<AttachPoint>(moved)->position, 12.0f, 2.0f, 3.0f);
  // A point whose bone cannot be resolved keeps the position it had, whether the node or the slot
  // itself is out of range.
  ExpectVecNear(rex::GuestPtr<AttachPoint>(missing)->position, 7.0f, 7.0f, 7.0f);
  ExpectVecNear(rex::GuestPtr<AttachPoint>(outside)->position, 8.0f, 8.0f, 8.0f);
  EXPECT_TRUE(log.ContainsPrefix("battle: attach point 3 of fighter 0 names bone slot 20, which its model lacks"));
  f.facing = 0x8000;  // half a turn: x and z change sign
  FighterUpdateAttachPoints(FighterAddress(0));
  // 0x8000 of 65536 is half a turn. The point's place relative to the fighter, (2, 2, 3), becomes
  // (-2, 2, -3), and the position is added after the turn: 10 - 2 = 8.
  ExpectVecNear(rex::GuestPtr<AttachPoint>(moved)->position, 8.0f, 2.0f, -3.0f);
}

}  // namespace
