// The model slot blend, colour and key smoothing commands over a real
// instance with a bound motion: the blend mode and colour land in the calling
// context's slot only; a rotation key becomes the mean of its neighbours,
// found through 8- and 12-byte track records, without 16-bit overflow; every
// other byte of the motion stays as it was, for the specified no-change
// cases and for the refused numbers (logged).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/script/engine/constants.h"
#include "game/script/models/model_blend_commands.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Bits;
using qvr1::testing::Word;

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using qvr1::testing::TrackPlan;
using Angles = std::array<uint16_t, 3>;

constexpr int32_t kBlendModelSlot = 6;
constexpr int32_t kMotionSlot = 3;
constexpr int32_t kFrames = 10;  // with the test image's margin 2.0, keys below 8 may be smoothed

// Builds a two-node instance, writes a motion set of three clips for the same two names, binds it
// to the instance's motion slot and puts the instance into the calling context's model slot. The
// tests then run the commands and read the results straight from guest memory.
class ModelBlendCommandsTest : public qvr1::testing::ModelSlotTest {
 protected:
  void SetUp() override {
    ModelSlotTest::SetUp();
    const uint32_t model = qvr1::testing::WriteModelData(*files_, {{.name = "Hips"}, {.name = "Leg", .parent = 0}});
    instance_ = ModelInstanceCreate(model, 0, 0);
    ASSERT_NE(instance_, 0u);
    // Track 0: plain angles; track 1: angles whose sums pass 16 bits.
    const TrackPlan hips{.rotation = {{0, 10, 20, 30}, {1, 0, 0, 0}, {2, 30, 40, 51}},
                         .translation = {{0, 1, 2, 3}},
                         .scale = {{0, 1, 1, 1}}};
    // Stored as unsigned 16-bit angles, -1 is 65535. A 16-bit sum would turn 65535 + 1 into 0 and
    // 100 + 65535 into 99, so a wrapping mean would be 0 or 49 instead of 32768 and 32817.
    const TrackPlan leg{.rotation = {{0, -1, 100, 7}, {1, 5, 5, 5}, {2, 1, -1, 8}},
                        .translation = {{0, 4, 5, 6}},
                        .scale = {{0, 2, 2, 2}}};
    const TrackPlan moved{.translation = {{0, 7, 8, 9}}};
    // Clips 0 and 1 hold the same keys and differ only in their flags, which select the track
    // record size, so both must smooth to the same angles. Clip 2 has translation keys but no
    // rotation keys, for the case where there is nothing to smooth.
    set_ = qvr1::testing::WriteMotionSet(*files_, {{"Hips", "Leg"},
                                                   {{.flags = 0x1, .frames = kFrames, .tracks = {hips, leg}},
                                                    {.flags = 0x11, .frames = kFrames, .tracks = {hips, leg}},
                                                    {.flags = 0x0, .frames = kFrames, .tracks = {moved, moved}}}});
    MotionBind(instance_, kMotionSlot, set_);
    ASSERT_EQ(InstanceAt(instance_).motions[kMotionSlot], set_);
    Slot(kBlendModelSlot).instance = instance_;
  }

  uint32_t Smooth(int32_t clip, int32_t track, int32_t key, int32_t motion_slot = kMotionSlot,
                  int32_t model_slot = kBlendModelSlot) {
    // The operand words run from the key in word 0 to the model slot in word 4, the reverse of the
    // order in which the numbers narrow down from slot to key.
    return Run(EventCmdModelKeySmooth, {Word(key), Word(track), Word(clip), Word(motion_slot), Word(model_slot)});
  }
  // Finds a key without going through the command: clip, then the track's rotation address, then
  // the key's own address. The three 16-bit angles start 2 bytes into the key.
  Angles KeyAngles(int32_t clip, int32_t track, int32_t key) {
    const MotionSet& set = *rex::GuestPtr<MotionSet>(set_);
    const uint32_t rotation = ClipTracksOf(*MotionSetClip(set, static_cast<uint32_t>(clip)), track).rotation;
    const uint32_t angles = TrackKeyAddress(rotation, key, sizeof(RotationKey)) + 2;
    return {rex::Load<uint16_t>(angles), rex::Load<uint16_t>(angles + 2), rex::Load<uint16_t>(angles + 4)};
  }
  // Copies the used part of the file area, so that comparing two snapshots shows a write anywhere
  // in the motion, not just in the key that was named.
  std::vector<uint8_t> FileBytes() {
    const auto* bytes = rex::GuestPtr<uint8_t>(files_->address());
    return {bytes, bytes + files_->used()};
  }

  uint32_t instance_ = 0;
  uint32_t set_ = 0;
};

TEST_F(ModelBlendCommandsTest, BlendModeAndColourLandInTheCallingContextsSlot) {
  EXPECT_EQ(Run(EventCmdModelBlendSet, {0x1203, Word(kBlendModelSlot)}), kScriptContinue);
  EXPECT_EQ(Slot(kBlendModelSlot).blend_mode, 3) << "the low byte of the mode";
  // The colour arrives with its last component first: word 0 is w and word 3 is x, so 0.25 ends up
  // in w and 1.5 in x. 1.5 also shows that values above 1 are not clamped.
  EXPECT_EQ(Run(EventCmdModelColorSet, {Bits(0.25f), Bits(0.5f), Bits(0.75f), Bits(1.5f), Word(kBlendModelSlot)}),
            kScriptContinue);
  const Vec4& colour = Slot(kBlendModelSlot).colour;
  EXPECT_EQ((std::array<float, 4>{colour.x, colour.y, colour.z, colour.w}),
            (std::array<float, 4>{1.5f, 0.75f, 0.5f, 0.25f}));
  EXPECT_EQ(Slot(kBlendModelSlot, 0).blend_mode, 0) << "context 0's slot is untouched";
  EXPECT_EQ(Slot(kBlendModelSlot, 0).colour.x, 0.0f);

  // The two numbers lie just outside the valid range of 0 to 31. Each round has its own capture,
  // so a message from the first number cannot satisfy the check for the second.
  for (const int32_t m : {-1, 32}) {
    LogCapture log;
    EXPECT_EQ(Run(EventCmdModelBlendSet, {1, Word(m)}), kScriptContinue);
    EXPECT_EQ(Run(EventCmdModelColorSet, {0, 0, 0, 0, Word(m)}), kScriptContinue);
    EXPECT_TRUE(LogHas(log, "EventCmdModelBlendSet: model slot " + std::to_string(m))) << m;
    EXPECT_TRUE(LogHas(log, "EventCmdModelColorSet: model slot " + std::to_string(m))) << m;
  }
  EXPECT_EQ(Slot(kBlendModelSlot - 1).blend_mode, 0);
}

TEST_F(ModelBlendCommandsTest, AKeyBecomesTheMeanOfItsNeighboursThroughEitherRecordSize) {
  struct Case {
    int32_t clip, track;
    Angles smoothed;
  };
  const Case cases[] = {
      {0, 0, {20, 30, 40}},       // (30 + 51) / 2 truncates
      {0, 1, {32768, 32817, 7}},  // 65535 + 1 and 100 + 65535 do not wrap
      {1, 0, {20, 30, 40}},       // 12-byte records (rotation, translation, scale)
      {1, 1, {32768, 32817, 7}},
  };
  for (const Case& c : cases) {
    // The neighbours are read before the command runs, because it works in place: comparing them
    // afterwards shows that key 1 alone was rewritten.
    const Angles before = KeyAngles(c.clip, c.track, 0), after = KeyAngles(c.clip, c.track, 2);
    EXPECT_EQ(Smooth(c.clip, c.track, 1), kScriptContinue);
    EXPECT_EQ(KeyAngles(c.clip, c.track, 1), c.smoothed) << "clip " << c.clip << " track " << c.track;
    EXPECT_EQ(KeyAngles(c.clip, c.track, 0), before);
    EXPECT_EQ(KeyAngles(c.clip, c.track, 2), after);
  }
  EXPECT_EQ(KeyAngles(0, 1, 1), KeyAngles(1, 1, 1)) << "each clip's own keys";
}

TEST_F(ModelBlendCommandsTest, ChangesNothingInTheSpecifiedCasesAndRefusesNumbersOutsideTheMotion) {
  struct Case {
    const char* what;
    int32_t clip, track, key, motion_slot, model_slot;
    const char* logged;  // null: silently nothing
  };
  // The silent cases also fix the order of the checks. Key 8 is past the track's three keys, yet
  // logs nothing, so the margin (10 - 2.0 = 8) is tested before the neighbours. Key 0 has no left
  // neighbour and is silent too, while key -1 is logged.
  const Case cases[] = {
      {"key 0", 0, 0, 0, kMotionSlot, kBlendModelSlot, nullptr},
      {"key at the margin", 0, 0, kFrames - 2, kMotionSlot, kBlendModelSlot, nullptr},
      {"clip without rotation tracks", 2, 0, 1, kMotionSlot, kBlendModelSlot, nullptr},
      {"model slot without instance", 0, 0, 1, kMotionSlot, kBlendModelSlot + 1, nullptr},
      {"last key of the track", 0, 0, 2, kMotionSlot, kBlendModelSlot, "no neighbour on each side"},
      {"negative key", 0, 0, -1, kMotionSlot, kBlendModelSlot, "no neighbour on each side"},
      {"motion slot without motion", 0, 0, 1, kMotionSlot + 1, kBlendModelSlot, "binds no motion"},
      {"motion slot past the instance's", 0, 0, 1, 16, kBlendModelSlot, "binds no motion"},
      {"clip past the motion's", 3, 0, 1, kMotionSlot, kBlendModelSlot, "has no clip 3"},
      {"track past the motion's", 0, 2, 1, kMotionSlot, kBlendModelSlot, "track 2"},
      {"model slot past the table", 0, 0, 1, kMotionSlot, 32, "model slot 32"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = FileBytes();
    // A new capture for each case, since the silent ones require that it holds no message at all.
    LogCapture log;
    EXPECT_EQ(Smooth(c.clip, c.track, c.key, c.motion_slot, c.model_slot), kScriptContinue) << c.what;
    EXPECT_EQ(FileBytes(), before) << c.what;
    if (c.logged != nullptr) {
      EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
    } else {
      EXPECT_TRUE(log.messages().empty()) << c.what;
    }
  }

  // An instance whose two players have no node states.
  MotionPlayer* players = InstanceAt(instance_).players;
  const uint32_t nodes = players[kPlayerA].nodes.address();
  // Player A's address is kept in `nodes` first, so that it can be given to player B below. A
  // stays at 0 from here on, which makes the last smoothing depend on B alone.
  players[kPlayerA].nodes = 0;
  const std::vector<uint8_t> before = FileBytes();
  EXPECT_EQ(Smooth(0, 0, 1), kScriptContinue);
  EXPECT_EQ(FileBytes(), before);
  players[kPlayerB].nodes = nodes;
  Smooth(0, 0, 1);
  EXPECT_EQ(KeyAngles(0, 0, 1), (Angles{20, 30, 40})) << "player B's node states suffice";
}

}  // namespace
