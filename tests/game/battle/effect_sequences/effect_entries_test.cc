// The effect sequence entries: the shots each launch starts with their slot
// and drawing fields, the launch extras, the phases that start and end the
// sustained effects, the level bonus, and the entries reached through a
// character's event handlers with the manager ending their effects when the
// action changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_entries.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/battle/fx_live_nodes.h"

namespace {

namespace fx = qvr1::fx;

constexpr int32_t kEntryA = 0, kEntryB = 1, kEntryD = 3, kEntryK = 10, kEntryQ = 16, kEntryR = 17, kEntryW = 22;

class EffectEntriesTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Each reference point of fighter 0 a place of its own.
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) {
      Fighter(0).ref_points[k] = Vec4{k + 0.5f, 2.0f * k, -1.0f * k, 1.0f};
    }
    rex::Store<float>(fx::kRefPointBlend, 0.5f);
    FxSequenceEntriesInstall();
    for (int32_t p = 0; p < 2; ++p) {
      FxPlayerRecordOf(p).action_key = 1u;
      FxPlayerRecordOf(p).hit_value = 25;
    }
  }
  static void Level(int32_t player, int16_t level) { FxPlayerRecordOf(player).level = level; }
  static std::vector<FxSequenceSlot> LiveSlots() {
    std::vector<FxSequenceSlot> live;
    for (const FxSequenceSlot& s : gFxSequenceSlots->slot) {
      if (s.state > 0) live.push_back(s);
    }
    return live;
  }
  static std::vector<FxSequenceWork> SequenceNodes() {
    std::vector<FxSequenceWork> works;
    for (const uint32_t n : qvr1::testing::FxLiveNodes()) {
      if (FxNodeAt(n).kind == kFxKindSequence) works.push_back(FxSequenceWorkOf(n));
    }
    return works;
  }
  static int32_t LiveNodes(int16_t id, uint16_t kind) {
    int32_t count = 0;
    for (const uint32_t n : qvr1::testing::FxLiveNodes()) {
      if (FxNodeAt(n).id == id && FxNodeAt(n).kind == kind) ++count;
    }
    return count;
  }
  // A node of the launch and bonus effects: the spawner that made it and the point its block started at.
  struct Spawn {
    std::string name;
    Vec4 at;
    bool operator==(const Spawn& other) const {
      return name == other.name && std::memcmp(&at, &other.at, sizeof(Vec4)) == 0;
    }
  };
  // The nodes of a spawner of this name at each of fighter 0's reference points, `nodes` each.
  static std::vector<Spawn> At(const char* name, const std::vector<int32_t>& points, int nodes = 1) {
    std::vector<Spawn> spawns;
    for (const int32_t point : points) {
      rex::GuestLocal<Vec4> at;
      FighterGetRefPoint(at.address(), FighterAt(0), point);
      for (int k = 0; k < nodes; ++k) spawns.push_back({name, *at});
    }
    return spawns;
  }
  // The live nodes of the sprite bursts (A), spinning streaks (C) and single models (E, F), in list order.
  static std::vector<Spawn> Spawns() {
    std::vector<Spawn> spawns;
    for (const uint32_t n : EffectTest::LiveNodes()) {
      const uint32_t update = FxNodeAt(n).update;
      if (update == rex::GuestAddressOfFunction<&FxNodeTaskA>()) {
        spawns.push_back({"FxSpawnA", FxSpriteBurstWorkOf(n).positions[0]});
      } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskC>()) {
        spawns.push_back({"FxSpawnC", FxSpinStreakWorkOf(n).origin});
      } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskE>()) {
        spawns.push_back({"FxSpawnE", FxModelWorkOf(n).position});
      } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskF>()) {
        spawns.push_back({"FxSpawnF", FxModelWorkOf(n).position});
      }
    }
    return spawns;
  }
  static std::vector<Spawn> SpawnsOf(std::string_view name) {
    std::vector<Spawn> of;
    for (const Spawn& spawn : Spawns()) {
      if (spawn.name == name) of.push_back(spawn);
    }
    return of;
  }
};

TEST_F(EffectEntriesTest, ALaunchStartsTheEntrysShotsWithTheirFieldsAndExtras) {
  constexpr float kLf = fx::kEntryLevelFactor;
  constexpr float kHf = fx::kEntryHitEffectFactor;
  const struct {
    const char* name;
    int32_t entry;
    int16_t level;
    uint8_t form;
    size_t shots;
    int16_t mode;
    uint32_t hit_kind;
    float hit_scale, head_size, ribbon_width, width_factor;
    uint32_t blend;
    std::vector<int32_t> flashes, sparks;
  } cases[] = {
      {"A", kEntryA, 1, 0, 1, 0, 0, kHf, 1.0f, fx::kEntryQ2, fx::kSequenceInnerShare, 1, {20}, {}},
      {"A level 2", kEntryA, 2, 0, 1, 0, 0, kLf * kHf, kLf, kLf * fx::kEntryQ2, fx::kSequenceInnerShare, 1, {20}, {}},
      {"B",
       kEntryB,
       2,
       0,
       1,
       0,
       0,
       kLf,
       kLf * fx::kSequenceInnerShare,
       kLf * fx::kEntryQ3,
       fx::kStartWidthFactor,
       1,
       {20},
       {}},
      {"D keeps the starter's factors",
       kEntryD,
       1,
       0,
       1,
       0,
       1,
       kHf,
       1.0f,
       fx::kStartHitRadius,
       fx::kStartWidthFactor,
       1,
       {},
       {}},
      {"K",
       kEntryK,
       1,
       0,
       2,
       kFxSequenceHome,
       0,
       kHf,
       fx::kStartAlphaFactor,
       fx::kStartHitRadius,
       fx::kSequenceInnerShare,
       1,
       {14, 15},
       {14, 15}},
      {"Q", kEntryQ, 1, 0, 1, 0, 2, kHf, kLf, fx::kEntryAimLimit, fx::kStartAlphaFactor, 1, {20}, {}},
      {"Q in a form", kEntryQ, 1, 3, 1, 0, 2, kHf, kLf, fx::kEntryAimLimit, fx::kStartAlphaFactor, 2, {20}, {}},
      {"R level 2",
       kEntryR,
       2,
       0,
       2,
       0,
       1,
       kLf * kHf,
       kLf * fx::kSequenceInnerShare,
       kLf * fx::kEntryQ7,
       fx::kEntryQ14,
       1,
       {14, 15},
       {14, 15}},
      {"W level 2",
       kEntryW,
       2,
       0,
       1,
       0,
       2,
       kLf * kHf,
       fx::kStartAlphaFactor,
       fx::kEntryQ9,
       fx::kSequenceInnerShare,
       1,
       {20},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    Level(0, c.level);
    Fighter(0).form = c.form;
    FxSequenceEntryRun(c.entry, FighterAt(0), kFxEntryLaunchPhase);
    const std::vector<FxSequenceSlot> slots = LiveSlots();
    const std::vector<FxSequenceWork> works = SequenceNodes();
    ASSERT_EQ(slots.size(), c.shots);
    ASSERT_EQ(works.size(), c.shots);
    for (size_t k = 0; k < c.shots; ++k) {
      EXPECT_EQ(slots[k].state, k == 0 ? 3 : 2);
      EXPECT_EQ(slots[k].mode, c.mode);
      EXPECT_EQ(slots[k].hit_value, 25.0f);
      EXPECT_EQ(slots[k].hit_kind, c.hit_kind);
      EXPECT_FLOAT_EQ(slots[k].hit_scale, c.hit_scale);
      EXPECT_FLOAT_EQ(works[k].head_size, c.head_size);
      EXPECT_FLOAT_EQ(works[k].ribbon_width, c.ribbon_width);
      EXPECT_EQ(works[k].width_factor, c.width_factor);
      EXPECT_EQ(works[k].blend, c.blend);
    }
    // A flash is a model of the single-model spawner E, the eight sparks two nodes of sprite bursts, each at
    // its point.
    EXPECT_EQ(SpawnsOf("FxSpawnE"), At("FxSpawnE", c.flashes));
    EXPECT_EQ(SpawnsOf("FxSpawnA"), At("FxSpawnA", c.sparks, 2));
  }
  Fighter(0).form = 0;
}

TEST_F(EffectEntriesTest, ALaunchWithoutAFreeSlotWritesNothingAndStartsNoFlash) {
  for (FxSequenceSlot& s : gFxSequenceSlots->slot) s.state = 3;
  FxSequenceEntryRun(kEntryK, FighterAt(0), kFxEntryLaunchPhase);
  EXPECT_TRUE(SequenceNodes().empty());
  EXPECT_TRUE(Spawns().empty());
  // One slot free: K's first shot flies, its second finds none, and no flash follows.
  gFxSequenceSlots->slot[15].state = 0;
  FxSequenceEntryRun(kEntryK, FighterAt(0), kFxEntryLaunchPhase);
  EXPECT_EQ(SequenceNodes().size(), 1u);
  EXPECT_TRUE(Spawns().empty());
}

TEST_F(EffectEntriesTest, PhasesStartAndEndTheSustainedEffectsOfTheirPlayerOnly) {
  const uint32_t p0 = FighterAt(0);
  FxSequenceEntryRun(kEntryA, p0, 3);
  FxSequenceEntryRun(kEntryA, p0, 3);
  FxSequenceEntryRun(kEntryA, p0, 5);
  FxSequenceEntryRun(kEntryA, FighterAt(1), 3);
  FxSequenceEntryRun(kEntryB, p0, 3);
  EXPECT_EQ(LiveNodes(0, kFxKindTimelineM), 2);
  EXPECT_EQ(LiveNodes(0, kFxKindTimelineN), 1);
  EXPECT_EQ(LiveNodes(0, kFxKindOwnTimeline), 1);
  FxSequenceEntryRun(kEntryA, p0, 4);
  EXPECT_EQ(LiveNodes(0, kFxKindTimelineM), 0);
  EXPECT_EQ(LiveNodes(1, kFxKindTimelineM), 1);
  EXPECT_EQ(LiveNodes(0, kFxKindTimelineN), 1);
  // Entry S's end of its own effect also ends the one entry B started.
  FxSequenceEntryRun(18, p0, 3);
  EXPECT_EQ(LiveNodes(0, kFxKindOwnTimeline), 0);
  FxSequenceEntryRun(kEntryA, p0, 7);
  EXPECT_EQ(LiveNodes(0, kFxKindTimelineN), 1);
  EXPECT_TRUE(SpawnsOf("FxSpawnF").empty());
  FxSequenceEntryRun(kEntryA, p0, 1);
  EXPECT_EQ(SpawnsOf("FxSpawnF"), At("FxSpawnF", {20})) << "the glow, a model of the single-model spawner F";
}

TEST_F(EffectEntriesTest, PhaseSixteenAddsTheBonusOnlyAtLevelTwoOrMore) {
  const struct {
    int32_t entry;
    int16_t level;
    std::vector<int32_t> streaks, sprites;
  } cases[] = {{kEntryA, 1, {}, {}}, {kEntryA, 2, {20}, {}}, {kEntryB, 3, {}, {20}}, {kEntryK, 2, {}, {1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " " << c.level);
    FxListsReset();
    Level(0, c.level);
    FxSequenceEntryRun(c.entry, FighterAt(0), kFxEntryBonusPhase);
    // The streaks are one burst of sixteen spinning streaks, two to a node; the sprites two bursts of one
    // sprite and two of eight spinning streaks.
    std::vector<Spawn> expected = At("FxSpawnC", c.streaks, 8);
    for (const Spawn& spawn : At("FxSpawnA", c.sprites, 2)) expected.push_back(spawn);
    for (const Spawn& spawn : At("FxSpawnC", c.sprites, 8)) expected.push_back(spawn);
    EXPECT_EQ(Spawns(), expected);
  }
}

TEST_F(EffectEntriesTest, ACharactersEventReachesItsEntryAndAnActionChangeEndsItsEffects) {
  FighterWork& f = Fighter(1);
  f.character = 1;  // entry B
  f.action_word = 5u;
  FxPlayerRecordOf(1).action_key = uint32_t{f.action_word};
  FxCallHook(kFxEntryHandlerSlot * 32 + 3, FighterAt(1), 0);
  FxCallHook(kFxEntryHandlerSlot * 32 + 0, FighterAt(1), 0);
  EXPECT_EQ(LiveNodes(1, kFxKindOwnTimeline), 1);
  EXPECT_EQ(SequenceNodes().size(), 1u);
  f.action_word = f.action_word + 1;
  FxManagerTask(0);
  EXPECT_EQ(LiveNodes(1, kFxKindOwnTimeline), 0);
  EXPECT_EQ(SequenceNodes().size(), 1u);
}

}  // namespace
