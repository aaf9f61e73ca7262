// The wave and timeline entries reached through a character's event handlers,
// the wave ring, and the one-shot launch and bonus effects: the wave's slot
// and ring, each phase's effect, the bonus only for entry A at level 2 or
// more, the timeline entries' start and end phases, and the owner, count and
// fields of what each launch effect spawns.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_entries.h"
#include "game/battle/effect_sequences/fx_sequence_start.h"
#include "game/battle/effect_sequences/fx_wave_entries.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace {

namespace fx = qvr1::fx;

// Fixture that reaches the wave and timeline entries the way a fighter does, through the numbered
// hooks of its character. Both players get the same ring model, ring data and hit value, so a test
// can use either one.
class WaveEntriesTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Puts the entries behind the hooks that Event calls.
    FxSequenceEntriesInstall();
    ring_model_ = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kRingBatch});
    for (int32_t p = 0; p < 2; ++p) {
      FxPlayerRecordOf(p).action_key = 1u;
      // An integer here; the wave's slot holds it as the float 25.0.
      FxPlayerRecordOf(p).hit_value = 25;
      FxPlayerRecordOf(p).file.models[0] = ring_model_;
      FxPlayerRecordOf(p).file.chunks[1] = ring_data_.address();
    }
  }
  // The fighter's event at `phase` through the handler `slot` of its character.
  void Event(int32_t player, int16_t character, int32_t slot, int32_t phase, int16_t level = 1) {
    // The character and the level are set before the call because the handler's choice of effect
    // depends on them.
    Fighter(player).character = character;
    FxPlayerRecordOf(player).level = level;
    // The hook number is the handler's slot times the span of one handler, plus the phase, so
    // phase 3 of slot s is s * kFxEventHandlerSpan + 3.
    FxCallHook(slot * kFxEventHandlerSpan + phase, FighterAt(player), 0);
  }
  // Filters the live nodes by update routine and keeps their list order.
  static std::vector<uint32_t> NodesRunning(uint32_t update) {
    std::vector<uint32_t> nodes;
    for (uint32_t n : LiveNodes()) {
      if (FxNodeAt(n).update == update) nodes.push_back(n);
    }
    return nodes;
  }
  // The ring model's draws since the last call.
  size_t TakeRingDraws() {
    // Reading the draws also empties the record, so draws of other batches since the last call are
    // dropped along with the counted ones.
    size_t count = 0;
    for (const qvr1::testing::DrawnPart& part : TakeDrawn()) count += part.id == kRingBatch ? 1 : 0;
    return count;
  }

  static constexpr uint32_t kRingBatch = 77;
  uint32_t ring_model_ = 0;  // the selection of a one-mesh model file
  qvr1::testing::GuestRegion ring_data_{0x100};
  // watch_ and sound_calls_ take a reference to recorder_, so it has to be declared first; it is
  // then also destroyed last.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

// Phase 0 of the wave entry makes two nodes: the wave, which owns a slot and can hit, and the
// ring, which is a model effect for show.
TEST_F(WaveEntriesTest, AThrowStartsAGrowingWaveAndARingWhereItWasThrown) {
  const struct {
    int16_t character;
    uint32_t hit_kind;
    uint32_t ring_param;  // 0: the character has no ring model
  } cases[] = {{17, 2, 0x13700}, {18, 1, 0x13800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    // Empties the lists so that the single wave and ring found below belong to this case.
    FxListsReset();
    Event(0, c.character, kFxWaveEntryHandlerSlot, 0);
    const std::vector<uint32_t> waves = NodesRunning(rex::GuestAddressOfFunction<&FxSequenceWaveNodeTask>());
    ASSERT_EQ(waves.size(), 1u);
    // The wave is found through its node here, since the event returns no work address.
    const FxSequenceWaveWork& w = *rex::GuestPtr<FxSequenceWaveWork>(FxNodePayload(waves[0]));
    const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
    EXPECT_EQ(s.state, kFxSequenceWaveState);
    // The starter leaves the wave with no hit radius; the entry fills in the hit values, the
    // radius and its growth afterwards.
    EXPECT_EQ(s.hit_value, 25.0f);
    EXPECT_EQ(s.hit_kind, c.hit_kind);
    EXPECT_EQ(s.hit_scale, fx::kWaveHitScale);
    EXPECT_EQ(s.hit_radius, fx::kWaveHitRadius);
    EXPECT_EQ(w.growth, fx::kWaveHitGrowth);
    const std::vector<uint32_t> rings = NodesRunning(rex::GuestAddressOfFunction<&FxWaveRingTask>());
    ASSERT_EQ(rings.size(), 1u);
    // The ring belongs to no player: its id is -1 and its kind is the one for all.
    EXPECT_EQ(FxNodeAt(rings[0]).id, -1);
    EXPECT_EQ(FxNodeAt(rings[0]).kind, kFxKindAll);
    const FxModelWork& r = FxModelWorkOf(rings[0]);
    // Model and data block come from the thrower's own player record, the parameter from the
    // character.
    EXPECT_EQ(r.model, ring_model_);
    EXPECT_EQ(r.data_block, ring_data_.address());
    EXPECT_EQ(r.data_param, c.ring_param);
    // The life doubles as the ring's alpha and starts full.
    EXPECT_EQ(r.life, 1.0f);
  }
}

// Steps two rings side by side, one with a model and one without, and counts what is drawn.
TEST_F(WaveEntriesTest, TheRingFadesAndEndsAndARingWithoutAModelDrawsNothing) {
  // The character is read when the ring is spawned, so the same fighter can make both rings.
  Fighter(0).character = 3;  // no ring model
  FxSpawnWaveRing(FighterAt(0));
  Fighter(0).character = 17;
  FxSpawnWaveRing(FighterAt(0));
  // A character without a ring model still gets a node, with model 0. The nodes are listed in the
  // order they were spawned, so rings[0] is the one without a model.
  const std::vector<uint32_t> rings = LiveNodes();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(FxModelWorkOf(rings[0]).model, 0u);
  // Alpha 0.75, 0.5, 0.25 and 0 are drawn; -0.25 ends the ring.
  for (uint32_t ring : rings) FxModelWorkOf(ring).life_rate = -0.25f;
  // Four steps of -0.25 take the life from 1 to exactly 0, which still counts as alive; a fifth
  // would make it negative.
  const int32_t frames = 4;
  for (int32_t frame = 0; frame < frames; ++frame) {
    for (uint32_t ring : rings) FxWaveRingTask(ring);
  }
  // Only the ring with a model was drawn, once a frame; its offsets stayed in [0, 1].
  EXPECT_EQ(TakeRingDraws(), static_cast<size_t>(frames));
  // Read after the four steps: the scroll offsets have been kept in range and the ring has grown
  // past its start scale.
  const FxModelWork& r = FxModelWorkOf(rings[1]);
  EXPECT_TRUE(r.scroll_u >= 0.0f && r.scroll_u <= 1.0f && r.scroll_v >= 0.0f && r.scroll_v <= 1.0f);
  EXPECT_GT(float{r.scale.x}, fx::kWaveRingScale);
  EXPECT_EQ(FxNodeAt(rings[1]).update, rex::GuestAddressOfFunction<&FxWaveRingTask>());
  // The fifth step takes the life to -0.25 and ends the node without a draw.
  FxWaveRingTask(rings[1]);
  EXPECT_EQ(FxNodeAt(rings[1]).update, kFxNodeDead);
  EXPECT_EQ(TakeRingDraws(), 0u) << "the ending frame draws nothing";
}

// Checks what an event spawned by calling the expected routines directly and comparing the node
// images, so the test need not repeat each field of each burst.
TEST_F(WaveEntriesTest, EachPhaseOfAWaveEntryAndTheBonusOnlyForEntryAAtLevelTwo) {
  const struct {
    int16_t character;
    int32_t phase;
    int16_t level;
    // How many times each routine is expected to have run. The bonus needs character 17, phase 16
    // and level 2 together: the rows with level 1 and with character 18 expect none.
    size_t sparks, models, bonus;
    bool particle;
  } cases[] = {
      {17, 1, 1, 1, 0, 0, false},  {17, 2, 1, 0, 1, 0, false},  {17, 3, 1, 0, 0, 0, true}, {17, 16, 2, 0, 0, 1, false},
      {17, 16, 1, 0, 0, 0, false}, {18, 16, 2, 0, 0, 0, false}, {18, 3, 1, 0, 0, 0, true}, {17, 5, 2, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " phase " << c.phase << " level " << c.level);
    // Throws away the nodes of the case before, which would otherwise be counted in this one.
    TakeNodes();
    Event(1, c.character, kFxWaveEntryHandlerSlot, c.phase, c.level);
    if (!c.particle) {
      // The sparks, the models and the bonus are the bursts their routines make for the fighter.
      const std::vector<qvr1::testing::NodeImage> made = TakeNodes();
      const uint32_t fighter = FighterAt(1);
      for (size_t k = 0; k < c.sparks; ++k) FxTimelineHelperA(fighter);
      for (size_t k = 0; k < c.models; ++k) FxTimelineHelperB(fighter);
      for (size_t k = 0; k < c.bonus; ++k) FxTimelineHelperG(fighter, 1, 2);
      const std::vector<qvr1::testing::NodeImage> expected = TakeNodes();
      // Guards the comparison below: if a routine made nothing, both sides would be empty and
      // still equal.
      EXPECT_EQ(made.empty(), c.sparks + c.models + c.bonus == 0);
      EXPECT_EQ(made.size(), expected.size());
      EXPECT_EQ(made, expected);
      continue;
    }
    // The particle of phase 3 is checked by its fields, as it has no routine of its own to compare
    // with.
    const std::vector<uint32_t> particles = NodesRunning(rex::GuestAddressOfFunction<&FxNodeTaskA>());
    ASSERT_EQ(particles.size(), 1u);
    // Unowned: the player's kills and the change of action leave it.
    FxNodeKill(1, kFxKindAllButSequences);
    // The kill for player 1 has just run, and the particle is still running because it does not
    // carry that player's id.
    EXPECT_EQ(FxNodeAt(particles[0]).update, rex::GuestAddressOfFunction<&FxNodeTaskA>());
    const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(particles[0]);
    EXPECT_EQ(w.count, 1);
    // The burst is the same for both characters apart from this colour component.
    EXPECT_EQ(w.colour_b.x, c.character == 17 ? fx::kWaveBurstColourHigh : fx::kWaveBurstColourLow);
    EXPECT_EQ(w.flags, kFxSubEffectColourBlend);
  }
}

// Character 17 starts its timeline at phase 1 and ends it at phase 2; character 18 starts at 0 and
// ends at 1.
TEST_F(WaveEntriesTest, TheTimelineEntriesStartAndEndTheirTimelineAtTheirPhases) {
  const struct {
    int16_t character;  // 17: entry X, 18: entry Y
    // The phases are sent in order. The rows {1, 0} and {0, 2} end in a phase that is neither
    // start nor end for their character, and the timeline must live through it.
    std::vector<int32_t> phases;
    int32_t live;
  } cases[] = {
      {17, {0}, 0}, {17, {1}, 1}, {17, {1, 2}, 0}, {17, {1, 0}, 1},
      {18, {2}, 0}, {18, {0}, 1}, {18, {0, 1}, 0}, {18, {0, 2}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " " << c.phases.size());
    FxListsReset();
    for (int32_t phase : c.phases) Event(0, c.character, kFxTimelineEntryHandlerSlot, phase);
    int32_t live = 0;
    // Counts the player's own timeline nodes alone, so other nodes an event may spawn do not
    // disturb the result.
    for (uint32_t n : LiveNodes()) live += FxNodeAt(n).kind == kFxKindOwnTimeline && FxNodeAt(n).id == 0 ? 1 : 0;
    EXPECT_EQ(live, c.live);
  }
}

// Adds known values for the image constants the launch effects read. With distinct values, a
// constant read in another's place shows up as a wrong field.
class LaunchEffectsTest : public WaveEntriesTest {
 protected:
  void SetUp() override {
    WaveEntriesTest::SetUp();
    // The flash's size is this constant times the caller's scale: 2.0 * 3.0 = 6.0 in the first
    // case below.
    rex::Store<float>(0x820009FC, 2.0f);  // the flash's start size
    // The growth is scaled in the same way: 0.5 * 3.0 = 1.5 per frame.
    rex::Store<float>(0x8201CCFC, 0.5f);  // the flash's growth
    // The other constants of the two models, each a value of its own.
    rex::Store<float>(0x82000984, kLifetime);
    rex::Store<float>(0x82024144, kFlashFade);
    rex::Store<float>(0x82024150, 0.375f);  // the glow's growth
    rex::Store<float>(0x820240F0, kGlowFade);
    rex::Store<float>(0x8201C998, kScrollU);
    rex::Store<float>(0x82000A04, kScrollV);
    rex::Store<float>(fx::kRefPointBlend, 0.5f);
    *rex::GuestPtr<Vec4>(colour_.address()) = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  }
  // Checks the owner of each live node and that the spawn owner has been cleared. With no nodes
  // the loop checks nothing, so callers count the nodes themselves.
  static void ExpectOwnedByPlayer(int16_t player) {
    for (uint32_t n : LiveNodes()) {
      EXPECT_EQ(FxNodeAt(n).id, player);
      EXPECT_EQ(FxNodeAt(n).kind, kFxKindPlayerSubEffect);
    }
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 0u);
  }
  // These values are exact in binary, so the tests can compare them with plain equality.
  static constexpr float kLifetime = 7.0f;
  static constexpr float kFlashFade = -0.125f;
  static constexpr float kGlowFade = -0.0625f;
  static constexpr float kScrollU = 0.03125f;
  static constexpr float kScrollV = 0.046875f;
  qvr1::testing::GuestRegion colour_{sizeof(Vec4)};
};

// Both effects use the same model work and differ in their task, direction, fade and scroll.
TEST_F(LaunchEffectsTest, TheFlashAndGlowAreOneModelScaledByTheCallerAndFacingAwayFromOrAlongTheAim) {
  const struct {
    bool flash;
    float scale;
    // The flash starts at twice the scale, the glow at the scale itself. A scale of 0 gives size
    // and growth 0, but the node is still made, and w stays 1 in each case.
    Vec4 size;
    float growth;  // per frame, of x, y and z
    float fade;    // of the alpha per frame
    float scroll_u, scroll_v;
  } cases[] = {{true, 3.0f, {6.0f, 6.0f, 6.0f, 1.0f}, 1.5f, kFlashFade, 0.0f, 0.0f},
               {true, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, kFlashFade, 0.0f, 0.0f},
               {false, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, kGlowFade, kScrollU, kScrollV},
               {false, 2.0f, {2.0f, 2.0f, 2.0f, 1.0f}, 0.75f, kGlowFade, kScrollU, kScrollV}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flash << " " << c.scale);
    FxListsReset();
    // A valid aim along +z makes the direction easy to read: the glow takes z 1, and the flash
    // turns it around to z -1.
    FxPlayerRecordOf(1).aim_valid = 1;
    FxPlayerRecordOf(1).aim = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    (c.flash ? FxTimelineHelperC : FxTimelineHelperE)(FighterAt(1), 1, colour_.address(), c.scale);
    const std::vector<uint32_t> nodes = LiveNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(FxNodeAt(nodes[0]).update,
              c.flash ? rex::GuestAddressOfFunction<&FxNodeTaskE>() : rex::GuestAddressOfFunction<&FxNodeTaskF>());
    const FxModelWork& w = FxModelWorkOf(nodes[0]);
    EXPECT_EQ(w.scale.x, c.size.x);
    EXPECT_EQ(w.scale.w, 1.0f);
    EXPECT_EQ(w.direction.z, c.flash ? -1.0f : 1.0f);
    EXPECT_EQ(w.colour_a.y, 0.5f);
    EXPECT_EQ(w.life, 1.0f);
    // Copied out so that its four floats can be compared in one go; w is 1 here too and is not
    // scaled.
    const Vec4 growth = w.scale_speed;
    EXPECT_EQ((std::vector<float>{growth.x, growth.y, growth.z, growth.w}),
              (std::vector<float>{c.growth, c.growth, c.growth, 1.0f}));
    EXPECT_EQ(w.life_rate, c.fade);
    EXPECT_EQ(FxNodeAt(nodes[0]).lifetime, kLifetime);
    EXPECT_EQ(w.scroll_speed_u, c.scroll_u);
    EXPECT_EQ(w.scroll_speed_v, c.scroll_v);
    ExpectOwnedByPlayer(1);
  }
}

// Shows which colour sets each bonus accepts: F spawns for 2 and not for 3, G for 3 and not for 4
// or -1.
TEST_F(LaunchEffectsTest, SparksAndBonusesSpawnTheirBurstsOnlyForTheirColourSets) {
  const struct {
    const char* name;
    // The lambdas capture nothing, so they convert to this one pointer type even though the
    // helpers take different arguments.
    void (*launch)(uint32_t fighter, uint32_t colour);
    size_t sprite_nodes, streak_nodes;
  } cases[] = {
      {"sparks", [](uint32_t f, uint32_t c) { FxTimelineHelperD(f, 1, c, 9.0f); }, 2, 0},
      {"bonus F set 2", [](uint32_t f, uint32_t) { FxTimelineHelperF(f, 1, 2); }, 0, 8},
      {"bonus F set 3", [](uint32_t f, uint32_t) { FxTimelineHelperF(f, 1, 3); }, 0, 0},
      {"bonus G set 3", [](uint32_t f, uint32_t) { FxTimelineHelperG(f, 1, 3); }, 2, 8},
      {"bonus G set 4", [](uint32_t f, uint32_t) { FxTimelineHelperG(f, 1, 4); }, 0, 0},
      {"bonus G set -1", [](uint32_t f, uint32_t) { FxTimelineHelperG(f, 1, -1); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    c.launch(FighterAt(0), colour_.address());
    EXPECT_EQ(NodesRunning(rex::GuestAddressOfFunction<&FxNodeTaskA>()).size(), c.sprite_nodes);
    const std::vector<uint32_t> streaks = NodesRunning(rex::GuestAddressOfFunction<&FxNodeTaskC>());
    EXPECT_EQ(streaks.size(), c.streak_nodes);
    // For the sets that spawn nothing, this still checks that the spawn owner was left clear.
    ExpectOwnedByPlayer(0);
  }
  // Bonus F's far colour is always clear.
  FxListsReset();
  // Set 0 is used here, and the alpha of the far colour is 0 in each streak it makes.
  FxTimelineHelperF(FighterAt(0), 1, 0);
  for (uint32_t n : LiveNodes()) EXPECT_EQ(FxSpinStreakWorkOf(n).colour_b.w, 0.0f);
}

}  // namespace
