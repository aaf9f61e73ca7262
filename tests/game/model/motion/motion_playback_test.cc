// Motion playback: binding by name, when a player is evaluated, full and
// partial updates, the cursors after the last frame, the height adjustment of
// one node, and the motion ids that name nothing. The values of keyed and
// wrapped poses are checked against the independent model (pose_reference_test).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// A whole turn is 65536 units, so a quarter turn still fits the 16-bit angles of a key.
constexpr float kQuarterTurn = 16384;  // rotation-key angle units

// One instance of a two-node model is played through player A, with the model data and the motion
// sets in separate guest files. Play() binds a set to slot 0 and updates once; the tests then read
// the node states, often after planting a value that only an untouched state would keep.
class MotionPlaybackTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    files_.emplace(0x10000);
    motion_files_.emplace(0x10000);
    // Hips with a track; Tail without one.
    model_ = WriteModelData(*files_,
                            {{.name = "c01_Hips", .scale = {2, 2, 2}},
                             {.name = "c01_Tail", .parent = 0, .rotation = {0, 0, 0.6f, 0.8f}, .scale = {3, 3, 3}}});
    instance_ = ModelInstanceCreate(model_, 0, 0);
    // Height table: row 0, record 0; the factor in its second word.
    table_ = files_->Take(16);
    // The first word points to row 0 at offset 8. Record 0 starts there, which puts its second
    // word, the factor 0.9, at offset 12.
    rex::Store<uint32_t>(table_, table_ + 8);
    rex::Store<float>(table_ + 12, 0.9f);
  }
  void TearDown() override {
    motion_files_.reset();
    files_.reset();
    ModelTest::TearDown();
  }

  // One clip of 60 frames whose Hips track turns by `angle` about x and rises to y = 2.
  uint32_t Motion(int16_t angle = 0, int32_t height_id = 0, uint32_t flags = 0x11) {
    // Each key starts with its frame, and 59 is the last of the 60 frames. The angle is the same
    // in both rotation keys, so the node stays still while its height climbs from 1 to 2; at frame
    // 30 it is 1 + 30 / 59 = 1.5084746.
    TrackPlan hips{.rotation = {{0, angle, 0, 0}, {59, angle, 0, 0}},
                   .translation = {{0, 0, 1, 0}, {59, 0, 2, 0}},
                   .scale = {{0, 5, 5, 5}, {59, 5, 5, 5}}};
    return WriteMotionSet(*motion_files_,
                          {{"Hips"}, {{.flags = flags, .height_id = height_id, .frames = 60, .tracks = {hips}}}});
  }
  MotionPlayer& A() { return Player(instance_, kPlayerA); }
  NodeMotionState& Hips() { return State(instance_, kPlayerA, 0); }
  NodeMotionState& Tail() { return State(instance_, kPlayerA, 1); }
  // The upper half of a motion id is the slot plus one and the lower half the clip in that slot's
  // set, so 1 << 16 is clip 0 of slot 0. The update evaluates only if the time differs from the
  // last evaluated one; binding another set does not force it.
  void Play(uint32_t set, float time, int32_t mode = kMotionUpdateFull) {
    MotionBind(instance_, 0, set);
    A().motion_id = 1u << 16;
    A().time = time;
    MotionUpdate(instance_, mode);
  }
  void UseHeightTable(uint32_t mode) {
    *gMotionHeightTable = table_;
    ModelInstance& in = InstanceAt(instance_);
    in.height_row = 0;
    in.height_node = in.base_node;
    in.height_mode = mode;
  }

  std::optional<GuestFile> files_;
  std::optional<GuestFile> motion_files_;
  uint32_t model_ = 0;
  uint32_t instance_ = 0;
  uint32_t table_ = 0;
};

TEST_F(MotionPlaybackTest, BindingMapsEachNodeToItsFirstTrackAndAnEmptySetToNone) {
  // The names match in spite of the c01_ prefix: c01_Hips finds track 1 and c01_Tail track 0. The
  // later c02_Hips must not replace the first match.
  const uint32_t set = WriteMotionSet(*motion_files_, {{"Tail", "Hips", "c02_Hips"}, {}});
  MotionBind(instance_, 3, set);
  const ModelInstance& in = InstanceAt(instance_);
  EXPECT_EQ(in.motions[3], set);
  EXPECT_EQ(in.node_map[3][0], 1);
  EXPECT_EQ(in.node_map[3][1], 0);
  EXPECT_EQ(in.node_map[3][2], 0) << "entries past the nodes stay";
  // Binding over the same slot has to overwrite the old indices; left in place, they would point
  // to tracks that the empty set lacks.
  MotionBind(instance_, 3, WriteMotionSet(*motion_files_, {{}, {}}));
  EXPECT_EQ(in.node_map[3][0], -1);
  EXPECT_EQ(in.node_map[3][1], -1);
}

TEST_F(MotionPlaybackTest, APlayerIsEvaluatedOnlyWhenItsTimeChanged) {
  UseHeightTable(kHeightPlain);
  Play(Motion(), 30.0f);
  const float y = Hips().translation.y;
  EXPECT_FLOAT_EQ(y, 1.5084746f * 0.9f);
  // If the second update evaluated again, the height would return to about 1.36; if it only
  // repeated the height adjustment, it would become 6.3.
  Hips().translation.y = 7.0f;
  MotionUpdate(instance_, kMotionUpdateFull);
  EXPECT_EQ(Hips().translation.y, 7.0f) << "same time: no evaluation and no height adjustment";
  A().motion_id = (1u << 16) | 1;  // another clip, evaluated time not reset
  MotionUpdate(instance_, kMotionUpdateFull);
  EXPECT_EQ(Hips().translation.y, 7.0f);
}

TEST_F(MotionPlaybackTest, FullUpdatesResetUnanimatedNodesAndPartialOnesLeaveThem) {
  const uint32_t set = Motion();
  Tail().translation = {4, 4, 4, 1};
  Play(set, 10.0f, kMotionUpdatePartial);
  EXPECT_EQ(Tail().translation.x, 4.0f);
  // The time has to move, or the full update would be skipped as already evaluated.
  A().time = 11.0f;
  MotionUpdate(instance_, kMotionUpdateFull);
  // A full reset takes the scale and rotation from the node but sets the translation to zero.
  EXPECT_EQ(GetVec(rex::GuestAddressOf(&Tail().translation)), (Floats4{0, 0, 0, 1}));
  EXPECT_EQ(GetVec(rex::GuestAddressOf(&Tail().scale)), (Floats4{3, 3, 3, 1})) << "the node's own scale";
  EXPECT_EQ(GetVec(rex::GuestAddressOf(&Tail().rotation)), (Floats4{0, 0, 0.6f, 0.8f}));
  EXPECT_EQ(Tail().rotation_cursor, -1);
}

TEST_F(MotionPlaybackTest, AbsentChannelsOfAnimatedNodesFollowTheMode) {
  const uint32_t set = Motion(0, 0, 0x1);  // no scale channel
  // The 4 stands for an untouched state: a reset gives the node's own 2, and a key would give 5.
  Hips().scale = {4, 4, 4, 1};
  Play(set, 10.0f, kMotionUpdatePartial);
  EXPECT_EQ(Hips().scale.x, 4.0f);
  A().time = 11.0f;
  MotionUpdate(instance_, kMotionUpdateFull);
  EXPECT_EQ(Hips().scale.x, 2.0f);
}

TEST_F(MotionPlaybackTest, AtTheLastFrameRotationAndTranslationCursorsAreDropped) {
  Play(Motion(), 30.0f);
  Hips().scale_cursor = 5;
  // Without a cursor set by the first evaluation, the -1 expected below would prove nothing.
  ASSERT_GE(Hips().rotation_cursor, 0);
  A().time = 59.0f;
  MotionUpdate(instance_, kMotionUpdateFull);
  EXPECT_EQ(Hips().rotation_cursor, -1);
  EXPECT_EQ(Hips().translation_cursor, -1);
  EXPECT_EQ(Hips().scale_cursor, 5);
  EXPECT_EQ(Hips().translation.y, 2.0f);
}

TEST_F(MotionPlaybackTest, TheHeightFactorWeighsByHowUprightTheNodeIs) {
  struct Case {
    uint32_t mode;
    int16_t angle;
    int32_t update_mode;
    int32_t height_id;
    float y;  // at frame 59: the last key's 2.0, scaled
  };
  const Case cases[] = {
      {kHeightTilted, 0, kMotionUpdateFull, 0, 1.8f},                                   // upright: the whole factor
      {kHeightTilted, static_cast<int16_t>(kQuarterTurn), kMotionUpdateFull, 0, 2.0f},  // on its side: none
      {kHeightPlain, static_cast<int16_t>(kQuarterTurn), kMotionUpdateFull, 0, 1.8f},   // plain: whatever the turn
      {kHeightPlain, 0, kMotionUpdatePartial, 0, 2.0f},                                 // partial updates never adjust
      {kHeightPlain, 0, 2, 0, 2.0f},                                                    // nor other modes
      {kHeightPlain, 0, kMotionUpdateFull, -1, 2.0f},                                   // nor clips without a height id
      {0, 0, kMotionUpdateFull, 0, 2.0f},                                               // nor without a mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " angle " << c.angle << " update " << c.update_mode);
    UseHeightTable(c.mode);
    // All cases play at frame 59, so without this the second and later ones would count as
    // evaluated and be skipped.
    A().evaluated_time = qvr1::model::kNoTime;
    Play(Motion(c.angle, c.height_id), 59.0f, c.update_mode);
    // A tolerance is used because the quarter turn goes through rounded trigonometry, which need
    // not cancel the factor exactly.
    EXPECT_NEAR(Hips().translation.y, c.y, 1e-6f);
  }
}

TEST_F(MotionPlaybackTest, MotionIdsNamingNothingAreRefusedAndLeaveTheStates) {
  const uint32_t set = Motion();
  MotionBind(instance_, 0, set);
  Hips().translation = {9, 9, 9, 1};
  // In order: no slot at all, slot 1 with nothing bound, slot 16 past the last slot, and clip 1 of
  // a set that has only clip 0.
  for (const uint32_t id : {0u, 2u << 16, 17u << 16, (1u << 16) | 1}) {
    SCOPED_TRACE(id);
    LogCapture log;
    A().motion_id = id;
    // Each id needs a new time to be looked at. A refused attempt still counts as evaluated for
    // its time, which keeps a bad id from logging on every update.
    A().time = A().time + 1.0f;
    MotionUpdate(instance_, kMotionUpdateFull);
    EXPECT_EQ(Hips().translation.x, 9.0f);
    EXPECT_EQ(log.messages().size(), 1u);
    MotionUpdate(instance_, kMotionUpdateFull);
    EXPECT_EQ(log.messages().size(), 1u) << "not again until the time changes";
  }
}

TEST_F(MotionPlaybackTest, BindingOutsideTheSlotsOrToANamelessModelBindsNothing) {
  const uint32_t set = Motion();
  LogCapture log;
  // The slots run from 0 to 15, so these two calls miss by one at either end.
  MotionBind(instance_, 16, set);
  MotionBind(instance_, -1, set);
  GuestFile nameless(0x4000);
  const uint32_t other = ModelInstanceCreate(WriteModelData(nameless, {{.name = "Hips"}}, false), 0, 0);
  MotionBind(other, 0, set);
  // The set itself is not recorded either, so the slot stays empty rather than bound without a
  // node map.
  EXPECT_EQ(InstanceAt(other).motions[0], 0u);
  // One message for each refused bind: two for the slots and one for the model without names.
  EXPECT_EQ(log.messages().size(), 3u);
}

}  // namespace
}  // namespace qvr1::testing
