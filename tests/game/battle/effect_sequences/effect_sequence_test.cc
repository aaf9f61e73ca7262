// Sequences: the slot task's move, hit record and lifetime, the slot freed
// only when its task has ended, the node's trail, and the hit callback's
// answer to every event for every kind of shot.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_hit_callback.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_draw.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/com_ai_levels_given.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::TestSequence;

// The fixture drives slots and nodes by hand, so a test can run the slot tasks without the nodes
// or the nodes without the tasks and see which of the two makes a change.
class EffectSequenceTest : public qvr1::testing::EffectTest {
 protected:
  // Walks the hit list from its head by guest address until a zero link and copies each record, so
  // a test can look at the values without holding pointers into the list.
  static std::vector<BattleSlot> Posted() {
    std::vector<BattleSlot> posted;
    for (uint32_t s = gBattleSlotList->head; s != 0u; s = rex::GuestPtr<BattleSlot>(s)->next) {
      posted.push_back(*rex::GuestPtr<BattleSlot>(s));
    }
    return posted;
  }
  // Runs the slot tasks alone (the manager's task is not started here), then the nodes.
  static void FrameWithNodes() {
    // The slot tasks go first because the nodes read their slot: run this way, the trail's newest
    // point lands on the position reached in this same frame.
    Frame();
    FxNodeRunAll();
  }

  // Declared before the watch and the sound double, which both hold a reference to it; members are
  // destroyed in reverse, so the recorder outlives them.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(EffectSequenceTest, ASlotMovesAndPostsOneHitRecordAFrameWhileItsRadiusIsAboveZero) {
  const uint32_t node = StartSequence(
      {.owner = 1, .position = {1.0f, 2.0f, 3.0f, 1.0f}, .velocity = {0.5f, 0.0f, -2.0f, 0.0f}, .hit_value = 25.75f});
  FxSequenceSlot& s = SlotOfNode(node);
  // A step other than 1 shows that movement and age are scaled by it: x goes 1 + 0.5 * 2 = 2 and z
  // goes 3 - 2 * 2 = -1.
  gFxSpawnContext->time_step = 2.0f;
  Frame();
  EXPECT_EQ(s.position.x, 2.0f);
  EXPECT_EQ(s.position.z, -1.0f);
  std::vector<BattleSlot> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].position.z, -1.0f);
  // The record carries both ends of the frame's move, z from 3 to -1, not just where the shot
  // arrived.
  EXPECT_EQ(posted[0].previous.z, 3.0f);
  EXPECT_EQ(posted[0].radius, 10.0f);
  EXPECT_EQ(posted[0].callback, rex::GuestAddressOfFunction<&FxSequenceHitCallback>());
  EXPECT_EQ(posted[0].owner, rex::GuestAddressOf(&s));
  EXPECT_EQ(posted[0].hit_level, 2);
  EXPECT_EQ(posted[0].target, 0) << "aimed at the owner's opponent";
  // The slot keeps its hit value as a float, while the record's strength is whole: 25.75 is cut to
  // 25, not rounded to 26.
  EXPECT_EQ(posted[0].strength, 25);
  Frame();
  // Still one record after a second frame, so the list holds the current frame's records and does
  // not pile up.
  EXPECT_EQ(Posted().size(), 1u);
  s.hit_radius = 0.0f;
  Frame();
  EXPECT_TRUE(Posted().empty());
  // Frozen or focused frames move nothing.
  const float z = s.position.z;
  gFxSpawnContext->freeze = 1;
  Frame();
  // The freeze is lifted before the focus flag is set, so each is shown to stop the slot by
  // itself.
  gFxSpawnContext->freeze = 0;
  Work().focus_flag = 1;
  Frame();
  EXPECT_EQ(s.position.z, z);
  // Three moving frames of step 2 make 6; the frozen and the focused frame add no age either. The
  // frame with radius zero does count.
  EXPECT_EQ(s.elapsed, 6.0f);
}

TEST_F(EffectSequenceTest, TheModesHoldFallAndHome) {
  rex::Store<float>(0x820007A4, 1.0f);
  const uint32_t hold = StartSequence({.mode = 1, .velocity = {0.0f, 0.0f, 4.0f, 0.0f}});
  const uint32_t fall = StartSequence({.mode = 3, .velocity = {0.0f, 1.0f, 0.0f, 0.0f}});
  const uint32_t home = StartSequence({.mode = 2, .velocity = {0.0f, 0.0f, 4.0f, 0.0f}});
  SlotOfNode(home).home_speed = 4.0f;
  // A blend of 1 replaces the old direction entirely. The shot set off along z at speed 4, and the
  // target point lies on x, so one frame puts it at x = 4.
  SlotOfNode(home).home_blend = 1.0f;
  Fighter(1).ref_points[1] = Vec4{4.0f, 0.0f, 0.0f, 1.0f};
  Frame();
  EXPECT_EQ(SlotOfNode(hold).position.z, 0.0f) << "a held slot still ages and posts";
  EXPECT_EQ(SlotOfNode(hold).elapsed, 1.0f);
  EXPECT_EQ(Posted().size(), 3u);
  EXPECT_EQ(SlotOfNode(fall).velocity.y, 1.0f - qvr1::fx::kSequenceFall);
  EXPECT_EQ(SlotOfNode(home).position.x, 4.0f) << "turned fully onto the opponent";
  // Since the blend began at 1, one frame leaves exactly the shrink constant.
  EXPECT_EQ(SlotOfNode(home).home_blend, qvr1::fx::kSequenceHomingShrink);
}

TEST_F(EffectSequenceTest, ALifetimeEndsTheSlotAndItsTaskFreesItOneFrameLater) {
  const uint32_t node = StartSequence({.lifetime = 10.0f});
  FxSequenceSlot& s = SlotOfNode(node);
  // Nine frames bring the age to 9, still short of the lifetime of 10; the tenth reaches it and
  // ends the slot in that frame.
  for (int32_t frame = 1; frame < 10; ++frame) Frame();
  EXPECT_GT(s.state, 0);
  Frame();
  EXPECT_EQ(s.elapsed, 10.0f);
  EXPECT_EQ(s.state, kFxSequenceEnded);
  // The node sees the ended state on its next run, leaves the list and gives its trail vectors
  // back, while the slot itself stays taken.
  FxNodeRunAll();
  EXPECT_EQ(gFxNodeList->count, 0u) << "the node ended on the mark and was reclaimed";
  EXPECT_EQ(*gFxVecPoolTake, 0u);
  EXPECT_EQ(FxSequenceSlotFind(), 1) << "still held by its task";
  // The task needs one more frame to notice the end. Only then is the slot free, the active count
  // zero and the task gone.
  Frame();
  EXPECT_EQ(s.state, kFxSequenceFree);
  EXPECT_EQ(*gFxActiveSequences, 0u);
  EXPECT_EQ(FxSequenceSlotFind(), 0);
  EXPECT_EQ(gTaskList->live_count, 0u);
}

TEST_F(EffectSequenceTest, AKilledNodeLeavesItsSlotToItsTask) {
  const uint32_t node = StartSequence({});
  // Killing the node marks the slot as ended rather than free. Were it free at once, a new shot
  // could take it while the old task was still running on it.
  FxNodeKill(0, kFxKindSequence);
  EXPECT_EQ(SlotOfNode(node).state, kFxSequenceEnded);
  EXPECT_EQ(FxSequenceSlotFind(), 1) << "a starter in the same frame takes another slot";
  Frame();
  EXPECT_EQ(FxSequenceSlotFind(), 0);
}

TEST_F(EffectSequenceTest, TheTrailGainsAPointEachIntervalUpToEight) {
  const uint32_t node = StartSequence({.interval = 2.0f});
  FxSequenceWork& w = FxSequenceWorkOf(node);
  std::vector<int32_t> counts;
  for (int32_t frame = 1; frame <= 16; ++frame) {
    FrameWithNodes();
    counts.push_back(w.count);
  }
  // The count after frame n is 2 + (n - 1) / 2 in whole numbers, so frame 13 reaches 8. Frame 15
  // would add a ninth point but reuses an entry instead.
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8}));
  EXPECT_EQ(*gFxVecPoolTake, 8u) << "a reused entry takes no new vector";
  EXPECT_EQ(rex::GuestPtr<Vec4>(w.ring[w.head])->z, SlotOfNode(node).position.z) << "the head follows the slot";
}

TEST_F(EffectSequenceTest, TheHitCallbackEndsFadesOrKeepsTheShot) {
  rex::Store<float>(qvr1::fx::kDeflectScale, 0.5f);
  // Every case starts from mode 2, radius 10 and z velocity 2, so the last three columns show what
  // the callback changed. Event 2 only scales the velocity, 2 * 0.5 = 1, and events 5 and -1
  // change nothing; the others set the radius to zero, which stops further hit records.
  const struct {
    int16_t state;
    int32_t event;
    int32_t result;
    int16_t state_after;
    int16_t mode_after;
    float radius_after;
    float velocity_z_after;
  } cases[] = {
      {2, 0, 1, 1, 2, 0.0f, 2.0f},  {2, 3, 1, 1, 2, 0.0f, 2.0f},   {3, 0, 2, 1, 0, 0.0f, 2.0f},
      {4, 0, 2, 4, 0, 0.0f, 2.0f},  {5, 0, 2, -1, 0, 0.0f, 2.0f},  {3, 1, 1, 1, 1, 0.0f, 2.0f},
      {3, 3, 1, 1, 1, 0.0f, 2.0f},  {4, 1, 1, -1, 0, 0.0f, 2.0f},  {7, 3, 1, -1, 0, 0.0f, 2.0f},
      {5, 2, 0, 5, 2, 10.0f, 1.0f}, {3, 4, 1, 1, 0, 0.0f, 2.0f},   {6, 4, 1, -1, 0, 0.0f, 2.0f},
      {3, 5, 1, 3, 2, 10.0f, 2.0f}, {3, -1, 1, 3, 2, 10.0f, 2.0f},
  };
  // The struck fighter (0) is the computer's, standing: its answer is the
  // computer's draw, which advances the game's random generator; the shooter
  // (1) is a player's, who draws nothing.
  FighterWork& struck = gBattleWorkBlock->fighters[0];
  struck.command.pad_slot = -1;
  struck.round_state = 2;
  struck.action_state = 0;
  const qvr1::testing::ComAiLevelsGiven computer;
  RandomSeedInit();
  for (const auto& c : cases) {
    // Taken anew for each case, so a changed seed means that this very call drew a number. A shot
    // in state 2 draws none even on event 0.
    const uint32_t seed = *gRandomSeed;
    FxSequenceSlot& s = gFxSequenceSlots->slot[0];
    // The whole slot is reset so that nothing the previous case left behind reaches this one.
    s = FxSequenceSlot{};
    s.owner = 1;
    s.state = c.state;
    s.mode = 2;
    s.hit_radius = 10.0f;
    s.velocity = Vec4{0.0f, 0.0f, 2.0f, 0.0f};
    EXPECT_EQ(FxSequenceHitCallback(rex::GuestAddressOf(&s), c.event), c.result) << c.state << " " << c.event;
    EXPECT_EQ(s.state, c.state_after) << c.state << " " << c.event;
    EXPECT_EQ(s.mode, c.mode_after) << c.state << " " << c.event;
    EXPECT_EQ(s.hit_radius, c.radius_after) << c.state << " " << c.event;
    EXPECT_EQ(s.velocity.z, c.velocity_z_after) << c.state << " " << c.event;
    // The fighter a shot strikes picks its answer; no other contact asks it.
    EXPECT_EQ(*gRandomSeed != seed, c.event == 0 && c.state != 2) << c.state << " " << c.event;
  }
}

TEST_F(EffectSequenceTest, AFadingSequenceSlowsAndEndsBelowTheFadeSpeed) {
  // Slowed by a tenth of its speed, 0.055 falls below the fade speed 0.05.
  const uint32_t node = StartSequence({.state = 1, .velocity = {0.0f, 0.0f, 0.055f, 0.0f}, .hit_radius = 0.0f});
  FxSequenceWork& w = FxSequenceWorkOf(node);
  // Only the nodes run here, so the fading, the slowing and the end of the slot are all the node's
  // work: 0.055 * 0.9 = 0.0495, just under the limit.
  FxNodeRunAll();
  EXPECT_LT(w.colour_a.w, 1.0f);
  EXPECT_LT(w.colour_b.w, w.colour_a.w);
  EXPECT_EQ(SlotOfNode(node).state, kFxSequenceEnded);
}

TEST_F(EffectSequenceTest, TheHeadFlickersNarrowerInTheSecondHalfOfEverySixFrames) {
  // The head model's switch picks frame a, drawn as batch kFrameBatches + a.
  constexpr uint32_t kFrameBatches = 100;
  // Each frame gets a batch number of its own, so subtracting the base from a drawn part's number
  // tells which frame the switch had selected.
  const uint32_t model = qvr1::testing::WriteDrawnSelection(
      file(), geometry(),
      {kFrameBatches, kFrameBatches + 1, kFrameBatches + 2, kFrameBatches + 3, kFrameBatches + 4, kFrameBatches + 5});
  gFxSpawnContext->common.models[0] = model;
  const uint32_t node = StartSequence({.velocity = {0.0f, 0.0f, 3.0f, 0.0f}});
  FxSequenceWorkOf(node).head_size = 2.0f;
  FxSequenceWorkOf(node).head_frame = 4;
  // The width depends on the age within a cycle of six: 2.9 is in the first half, 3.0 begins the
  // narrow half, 6.0 wraps to the start, and 11.5 is 5.5 into the second cycle.
  const struct {
    float age;
    float width;
  } cases[] = {{2.9f, 2.0f},
               {3.0f, 2.0f * qvr1::fx::kSequenceFlickerScale},
               {6.0f, 2.0f},
               {11.5f, 2.0f * qvr1::fx::kSequenceFlickerScale}};
  for (const auto& c : cases) {
    FxNodeAt(node).age = c.age;
    FxSequenceDrawHead(node);
    std::vector<float> widths;
    std::vector<uint32_t> frames;
    for (const qvr1::testing::DrawnPart& part : TakeDrawn()) {
      // The first element of the world matrix carries the head's width; both passes must show the
      // same one.
      widths.push_back(part.world[0]);
      frames.push_back(part.id - kFrameBatches);
    }
    EXPECT_EQ(widths, (std::vector<float>{c.width, c.width})) << c.age;
    EXPECT_EQ(frames, (std::vector<uint32_t>{5u, 0u})) << "the first pass shows frame value + 1, the second frame 0";
    EXPECT_EQ(SwitchSelectionEntries(model)[0].selected, 0) << "frame 0 is left selected";
  }
  // The texture scroll and the draw flag are globals shared with other drawing, so they must read
  // zero once the head is done.
  EXPECT_EQ(*gTextureScrollU, 0.0f);
  EXPECT_EQ(*gDrawStateFlag, 0u);
}

}  // namespace
