// The fighters' placement and collisions over the synthetic fighter: the
// distance limit by rank, the held fighter on its holder's point, the height
// of a free airborne fighter, the body spheres over scripted frames of two
// fighters walking into each other, and the push out of the stage's contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/pose/fighter_collision.h"
#include "game/battle/fighter/pose/fighter_placement.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/vec4.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_pose_image.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::kSkip;
using qvr1::testing::StepArguments;

// Together with the lower radius this sets the least distances the collision test expects: 40
// between the upper spheres, 30 between the lower ones and 35 between an upper and a lower one.
constexpr float kPlacedUpper = 20.0f;
constexpr float kPlacedLower = 15.0f;
// Also enters the stage push: in that test each contact pushes by 10 less its distance from the
// root.
constexpr float kPlacedRootHeight = 10.0f;
// Loads two fighters and gives each a parameter row of its own in guest memory, with known radii
// and root height, so the expected positions can be worked out by hand. The tests then write
// positions, points and states straight into the fighters' work and call one placement step at a
// time.
class FighterPlacementTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    // Held in an optional so that it is built here, after the base fixture's setup, and not along
    // with the other members.
    noted_.emplace();
    recorder_.stand_ins["StreamStop"] = kSkip;
    RequestFighters();
    ASSERT_EQ(FighterLoadFinish(0), 1);
    qvr1::testing::WritePlacementImage();
    // 4096 bytes: a row of 512 for each player, with room left for the contact list that the stage
    // test takes from the same block.
    params_ = std::make_unique<qvr1::testing::GuestFile>(0x1000);
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      const uint32_t row = params_->Take(512);
      rex::Store<float>(row + kCharParamsRootHeight, kPlacedRootHeight);
      rex::Store<float>(row + kCharParamsUpperRadius, kPlacedUpper);
      rex::Store<float>(row + kCharParamsLowerRadius, kPlacedLower);
      Fighter(p).character_row = row;
      // -1 stands for a fighter nobody holds. The height and body collision tests use other values
      // to stop those steps.
      Fighter(p).hold_point = -1;
      FighterUpdateSkeleton(FighterAt(p));
    }
    // Values under which the steps run: the distance limit does nothing in phase 1, and body
    // collision does nothing while the fighters are not engaged.
    Work().round_phase = 2;
    Work().fighters_engaged = 1;
  }
  void TearDown() override {
    // The fighters point into the parameter rows, so they end before the block is released.
    FighterTerm();
    params_.reset();
    FighterCoreTest::TearDown();
  }

  std::unique_ptr<qvr1::testing::GuestFile> params_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// The limit is 300 between the two points 0. At -160 and 160 they are 320 apart, and the 20 too
// many are taken off the fighter of lower rank, or 10 off each when the ranks are equal. States 15
// and 20 rank alike, above 0, and 3 ranks below 0.
TEST_F(FighterPlacementTest, TheDistanceLimitMovesTheLowerRank) {
  struct LimitCase {
    const char* what;
    uint8_t state0, state1;
    float x0, x1;  // points 0 on the x axis
    uint8_t rule;
    int16_t script;
    float moved0, moved1;  // toward the other fighter
  };
  const LimitCase cases[] = {
      {"exactly at the limit", 3, 0, -150, 150, 2, 0, 0, 0},
      {"state 3 ranks below state 0", 3, 0, -160, 160, 2, 0, 20, 0},
      {"state 0 ranks below state 15", 15, 0, -160, 160, 3, 0, 0, 20},
      {"equal ranks share the excess", 15, 20, -160, 160, 2, 0, 10, 10},
      {"another rule", 3, 0, -160, 160, 1, 0, 0, 0},
      {"a fighter script runs", 3, 0, -160, 160, 2, 1, 0, 0},
  };
  for (const LimitCase& lc : cases) {
    SCOPED_TRACE(lc.what);
    // Phases 2 and 3 both apply the limit in the cases above; 1 does not.
    Work().round_phase = lc.rule;
    Work().script_active = lc.script;
    Fighter(0).action_state = lc.state0;
    Fighter(1).action_state = lc.state1;
    Fighter(0).ref_points[0] = Vec4{lc.x0, 0, 0, 1};
    Fighter(1).ref_points[0] = Vec4{lc.x1, 0, 0, 1};
    // Both positions start at 0, apart from the points set by hand, so x afterwards is simply the
    // distance moved.
    Fighter(0).position = Vec4{0, 0, 0, 1};
    Fighter(1).position = Vec4{0, 0, 0, 1};
    FighterLimitDistance();
    EXPECT_FLOAT_EQ(float{Fighter(0).position.x}, lc.moved0);
    // The second fighter stands on the positive side, so moving toward the other lowers its x.
    EXPECT_FLOAT_EQ(float{Fighter(1).position.x}, -lc.moved1);
    // A moved fighter's point 0 is taken again from its model at the new position.
    EXPECT_EQ(float{Fighter(0).ref_points[0].x} != lc.x0, lc.moved0 != 0.0f);
    EXPECT_EQ(float{Fighter(1).ref_points[0].x} != lc.x1, lc.moved1 != 0.0f);
  }
}

// The held fighter takes over the holder's facing plus an offset and is placed so that its own
// point 4 falls on the holder's point 7. Three facings are tried, so a placement that ignored the
// rotation would miss.
TEST_F(FighterPlacementTest, AHeldFightersPointLiesOnTheHoldersPoint) {
  constexpr int16_t kHeld = 4;
  constexpr int16_t kOn = 7;
  for (const uint32_t facing : {0u, 0x2000u, 0xC123u}) {
    SCOPED_TRACE(facing);
    FighterWork& holder = Fighter(0);
    holder.facing = facing;
    holder.position = Vec4{30, 5, -20, 1};
    // The holder's points have to be current before the held fighter is placed on one of them.
    FighterUpdateSkeleton(FighterAt(0));
    FighterWork& held = Fighter(1);
    held.hold_point = kHeld;
    held.holder_point = kOn;
    held.hold_facing_offset = 0;
    // Given a value so that the zero expected below shows the placement clears it.
    held.facing_rate = 0.7f;
    const auto depth = static_cast<int32_t>(*gMatrixStackDepth);
    FighterUpdateHeight(FighterAt(1));
    // The placement uses the matrix stack and has to leave it as deep as it found it.
    EXPECT_EQ(static_cast<int32_t>(*gMatrixStackDepth), depth);
    EXPECT_EQ(uint32_t{held.facing}, facing & 0xFFFFu);
    EXPECT_EQ(float{held.facing_rate}, 0.0f);
    // Takes the held fighter's points anew from where it now stands; until then they need not
    // match the new position.
    FighterUpdateRefPoints(FighterAt(1), kEveryRefPoint);
    EXPECT_NEAR(float{held.ref_points[kHeld].x}, float{holder.ref_points[kOn].x}, 1e-3f);
    EXPECT_NEAR(float{held.ref_points[kHeld].y}, float{holder.ref_points[kOn].y}, 1e-3f);
    EXPECT_NEAR(float{held.ref_points[kHeld].z}, float{holder.ref_points[kOn].z}, 1e-3f);
  }
  // A full turn is 0x10000, so 0x8000 is half of one, and 0x1000 plus 0x8000 gives 0x9000. Only
  // the facing is checked here, so the holder's skeleton is not updated again.
  Fighter(1).hold_facing_offset = 0x8000;
  Fighter(0).facing = 0x1000;
  FighterUpdateHeight(FighterAt(1));
  EXPECT_EQ(uint32_t{Fighter(1).facing}, 0x9000u) << "half a turn from the holder, stored as 0 to 65535";
}

TEST_F(FighterPlacementTest, AHeldFighterWithoutItsPointsOrStackRoomStays) {
  FighterWork& held = Fighter(1);
  held.position = Vec4{1, 2, 3, 1};
  // 20 lies past the reference points, so there is nothing to place the fighter by.
  held.hold_point = 20;
  held.holder_point = 7;
  FighterUpdateHeight(FighterAt(1));
  EXPECT_EQ(float{held.position.x}, 1.0f);
  // A valid point again, which leaves the full stack as the only reason not to move.
  held.hold_point = 4;
  int32_t pushed = 0;
  while (MatrixPush(0) != 0) ++pushed;
  FighterUpdateHeight(FighterAt(1));
  EXPECT_EQ(float{held.position.x}, 1.0f) << "a full stack skips the placement";
  // Pops exactly as many as were pushed, returning the stack to its earlier depth.
  MatrixPop(pushed);
}

// The height changes by 2 a call: 40 climbs to 42 and 150 sinks to 148. From 300 over an opponent
// at 250 the fighter first drops to 250 and then sinks to 248. From 10 the same step would give 8,
// which is what state 14 gets; otherwise the least height lifts the result to 15.
TEST_F(FighterPlacementTest, AFreeAirborneFighterKeepsItsHeightBand) {
  struct HeightCase {
    const char* what;
    float y, opponent_y, opponent_x;
    uint8_t state;
    uint8_t airborne;
    int16_t opponent_hold;
    float y_after;
  };
  // The opponent stands 100 away: 40 of height difference are allowed.
  const HeightCase cases[] = {
      {"below the hover height it climbs", 40, 40, 100, 0, 1, -1, 42},
      {"inside the band above it stays", 80, 80, 100, 0, 1, -1, 80},
      {"above the band it sinks", 150, 150, 100, 0, 1, -1, 148},
      {"far above it is pulled down first", 300, 250, 100, 0, 1, -1, 248},
      {"below the band it sinks to its least height", 10, 10, 100, 0, 1, -1, 15},
      {"in state 14 there is no least height", 10, 10, 100, 14, 1, -1, 8},
      {"it follows only the excess of the opponent's height", 80, 200, 100, 0, 1, -1, 100},
      {"on the ground nothing", 40, 40, 100, 0, 0, -1, 40},
      {"with the opponent held nothing", 40, 40, 100, 0, 1, 3, 40},
      {"in the clash nothing", 40, 40, 100, 24, 1, -1, 40},
  };
  for (const HeightCase& hc : cases) {
    SCOPED_TRACE(hc.what);
    FighterWork& f = Fighter(0);
    FighterWork& o = Fighter(1);
    // With the floor at 0 the heights in the table can be read as they stand.
    f.floor_height = 0.0f;
    f.position = Vec4{0, hc.y, 0, 1};
    // Point 0 is set along with the position because no skeleton update runs between here and the
    // call.
    f.ref_points[0] = Vec4{0, hc.y, 0, 1};
    f.action_state = hc.state;
    // The airborne state is fed in through the first glow point; with 0 there the height stays as
    // it is.
    f.glow_points[0] = hc.airborne;
    f.height_override_on = 0;
    o.position = Vec4{hc.opponent_x, hc.opponent_y, 0, 1};
    o.ref_points[0] = o.position;
    o.hold_point = hc.opponent_hold;
    o.height_override_on = 0;
    FighterUpdateHeight(FighterAt(0));
    EXPECT_FLOAT_EQ(float{f.position.y}, hc.y_after);
  }
}

// The centre of the lower body sphere of fighter p.
Vec4 LowerCentreOf(const FighterWork& f) {
  // Point 1 is the centre of the upper sphere; the lower one hangs straight below it by a share of
  // the upper radius.
  Vec4 c = f.ref_points[1];
  c.y = float{c.y} - kPlacedUpper * qvr1::testing::kPlacedSphereDrop;
  return c;
}

float Apart(const Vec4& a, const Vec4& b) {
  return std::hypot(float{a.x} - float{b.x}, float{a.y} - float{b.y}, float{a.z} - float{b.z});
}

// The fighters start 200 apart and walk for 30 frames, then stand for 10. At 40 a frame each they
// close 80 at a time, from 120 to 40 and then past each other, so looking at end positions alone
// could miss the contact. At 1.5 they close only 90 in all and stay apart, which covers walking
// without contact.
TEST_F(FighterPlacementTest, BodiesWalkingIntoEachOtherNeverEndCloserThanTheirRadii) {
  for (const float speed : {1.5f, 9.0f, 40.0f}) {
    SCOPED_TRACE(speed);
    Fighter(0).position = Vec4{-100, 0, 0, 1};
    Fighter(1).position = Vec4{100, 0, 0, 1};
    for (int32_t p = 0; p < kBattlePlayers; ++p) FighterUpdateRefPoints(FighterAt(p), kEveryRefPoint);
    for (int32_t frame = 0; frame < 40; ++frame) {
      SCOPED_TRACE(frame);
      const bool walking = frame < 30;
      for (int32_t p = 0; p < kBattlePlayers; ++p) {
        FighterWork& f = Fighter(p);
        // Last frame's points are saved before the move, since the sweep runs from them to the new
        // ones. Saved afterwards, they would show no movement.
        for (int32_t i = 0; i < kFighterRefPointCount; ++i) f.ref_points_prev[i] = f.ref_points[i];
        if (walking) f.position.x = float{f.position.x} + (p == 0 ? speed : -speed);
        // Has to follow the move, because the collision reads the points.
        FighterUpdateRefPoints(FighterAt(p), kEveryRefPoint);
      }
      Work().frame_byte = 0;
      // Resolved once for each fighter, as either call may push; the distances are checked only
      // after both.
      FighterResolveBodyCollision(FighterAt(0));
      FighterResolveBodyCollision(FighterAt(1));
      const FighterWork& a = Fighter(0);
      const FighterWork& b = Fighter(1);
      constexpr float kEps = 1e-3f;
      // The one distance that must hold in every frame, even in the middle of a walk: two lower
      // radii, 30.
      EXPECT_GE(Apart(LowerCentreOf(a), LowerCentreOf(b)), 2 * kPlacedLower - kEps);
      if (!walking) {
        // The swept and the mixed spheres have settled once the fighters stand.
        EXPECT_GE(Apart(a.ref_points[1], b.ref_points[1]), 2 * kPlacedUpper - kEps);
        EXPECT_GE(Apart(LowerCentreOf(a), b.ref_points[1]), kPlacedLower + kPlacedUpper - kEps);
        EXPECT_GE(Apart(LowerCentreOf(b), a.ref_points[1]), kPlacedLower + kPlacedUpper - kEps);
      }
      EXPECT_EQ(float{a.position.y}, 0.0f) << "pushes are horizontal";
    }
  }
}

// At 5 apart the bodies overlap deeply, so any push would show in x. The first round has a held
// fighter with collision on, the second nobody held with collision off, so each reason is tested
// by itself.
TEST_F(FighterPlacementTest, BodyCollisionWaitsWhileAFighterIsHeldOrItIsOff) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    Fighter(0).position = Vec4{0, 0, 0, 1};
    Fighter(1).position = Vec4{5, 0, 0, 1};
    Fighter(1).hold_point = held ? 2 : -1;
    Work().fighters_engaged = held ? 1 : 0;
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      FighterUpdateRefPoints(FighterAt(p), kEveryRefPoint);
      // Previous and current points are made equal, so the fighters count as standing still.
      for (int32_t i = 0; i < kFighterRefPointCount; ++i) Fighter(p).ref_points_prev[i] = Fighter(p).ref_points[i];
    }
    FighterResolveBodyCollision(FighterAt(0));
    EXPECT_EQ(float{Fighter(0).position.x}, 0.0f);
    EXPECT_EQ(float{Fighter(1).position.x}, 5.0f);
  }
}

TEST_F(FighterPlacementTest, TheStagePushIsTheAverageOfItsContacts) {
  const uint32_t contacts = params_->Take(3 * 96);
  rex::Store<uint32_t>(fc::kStageContactsWord, contacts);
  FighterWork& f = Fighter(0);
  // The first bone entry serves as the index of the reference point the contacts are measured
  // from, so it has to lie within the points.
  const int32_t k = rex::Load<int16_t>(f.bone_source);
  ASSERT_GE(k, 0);
  ASSERT_LT(k, kFighterRefPointCount);
  uint32_t flags_seen = 0;
  int32_t answer = 3;
  // Notes the flags as they are during the query and answers with the number of contacts. Both
  // variables are captured by reference, so setting the answer further down changes later calls.
  recorder_.stand_ins["EffectPartsUpdateA"] = [&](StepArguments) {
    flags_seen = gEffectWork->flags;
    return std::optional<StepValue>(answer);
  };
  struct TouchCase {
    const char* what;
    float opponent_x;
    bool opponent_moves;
  };
  const TouchCase cases[] = {{"apart: the opponent stays", 300.0f, false},
                             {"touching: the opponent moves with it", 30.0f, true}};
  for (const TouchCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    f.position = Vec4{0, 0, 0, 1};
    Fighter(1).position = Vec4{tc.opponent_x, 0, 0, 1};
    for (int32_t p = 0; p < kBattlePlayers; ++p) FighterUpdateRefPoints(FighterAt(p), kEveryRefPoint);
    // Copied before the push, so all three contacts are laid around the place where the fighter
    // stood.
    const Vec4 c = f.ref_points[k];
    // An entry is 96 bytes, with the contact's position at the start and its direction 16 bytes
    // in.
    auto put = [&](int32_t e, Vec4 offset, Vec4 direction) {
      const uint32_t entry = contacts + 96u * static_cast<uint32_t>(e);
      *rex::GuestPtr<Vec4>(entry) =
          Vec4{float{c.x} + float{offset.x}, float{c.y} + float{offset.y}, float{c.z} + float{offset.z}, 1.0f};
      *rex::GuestPtr<Vec4>(entry + 16u) = direction;
    };
    // Pushes (-4, 0, 0), (0, 0, -2) and (7, 0, 0): the average (1, 0, -2/3).
    put(0, Vec4{6, 0, 0, 1}, Vec4{-1, 0, 0, 0});
    // The upward part of the direction is dropped: (0, 5, -2) pushes purely along -z, by 10 - 8 =
    // 2. The first entry gives 10 - 6 = 4 along -x and the third 10 - 3 = 7 along x.
    put(1, Vec4{0, 0, 8, 1}, Vec4{0, 5, -2, 0});
    put(2, Vec4{0, 3, 0, 1}, Vec4{1, 0, 0, 0});
    f.stage_collide = 1;
    f.stage_collide_flag = 1;
    Work().frame_byte = 0;
    FighterResolveStageCollision(FighterAt(0));
    EXPECT_FLOAT_EQ(float{f.position.x}, 1.0f);
    EXPECT_FLOAT_EQ(float{f.position.z}, -2.0f / 3.0f);
    EXPECT_EQ(float{f.position.y}, 0.0f);
    EXPECT_EQ(flags_seen & 2u, 2u) << "the one-shot flag reaches the query";
    // The flag is good for one query: afterwards both the effect work's bit and the fighter's own
    // request are clear.
    EXPECT_EQ(gEffectWork->flags & 2u, 0u);
    EXPECT_EQ(f.stage_collide_flag, 0);
    // At 30 the bodies are nearer than 40 and the opponent takes the same push of 1 in x; at 300
    // it keeps its place.
    EXPECT_FLOAT_EQ(float{Fighter(1).position.x}, tc.opponent_x + (tc.opponent_moves ? 1.0f : 0.0f));
  }
  // The contact entries are still in memory, so it is the count of 0 that prevents a push.
  answer = 0;
  f.position = Vec4{0, 0, 0, 1};
  FighterResolveStageCollision(FighterAt(0));
  EXPECT_EQ(float{f.position.x}, 0.0f) << "no contact, no push";
  f.stage_collide = 0;
  // Back to three contacts, so only the switch just turned off can hold the fighter in place.
  answer = 3;
  FighterResolveStageCollision(FighterAt(0));
  EXPECT_EQ(float{f.position.x}, 0.0f) << "stage collision off";
}

// With a root index past the reference points there is no centre to measure contacts from, so the
// step has to end before it queries the stage.
TEST_F(FighterPlacementTest, ARootNodePastTheReferencePointsHasNoStageCollision) {
  FighterWork& f = Fighter(0);
  const uint32_t bones = f.bone_source;
  const int16_t root = rex::Load<int16_t>(bones);
  rex::Store<int16_t>(bones, 20);
  bool asked = false;
  recorder_.stand_ins.IfAsked("EffectPartsUpdateA") = [&](StepArguments) {  // a guard, to hear whether it is asked
    asked = true;
    return std::optional<StepValue>(int32_t{0});
  };
  // Switched on, so that the bad index is what stops the step.
  f.stage_collide = 1;
  FighterResolveStageCollision(FighterAt(0));
  EXPECT_FALSE(asked);
  // Puts the true index back into the bone table before the teardown runs.
  rex::Store<int16_t>(bones, root);
}

}  // namespace
