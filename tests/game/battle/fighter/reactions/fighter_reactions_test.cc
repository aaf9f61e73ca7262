// The control step's answer to a hit: from an opponent's kind-2 point touching
// a reference point to the state of the reaction record, the classes of the
// control states (the camera-only states, the guard answer with half the
// damage), a level-2 hit that the fighter's marks do not open, and a throw
// that starts the thrower's fighter script on a real script context unless
// the thrown fighter escapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/aura/aura_records.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/reactions/fighter_control_step.h"
#include "game/battle/fighter/reactions/fighter_reactions.h"
#include "game/battle/fighter/scripts/fighter_scripts.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "tests/game/battle/com_ai_levels_given.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::GuestRegion;

constexpr float kReactionsEscapeLimit = 10.0f;

// A reaction record with its kind's default values.
HitReaction Reaction(int16_t damage, uint16_t kind, uint16_t param = 0) {
  HitReaction r{};
  r.damage = damage;
  r.kind = kind;
  r.param = param;
  return r;
}

class FighterReactionsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    rex::Store<float>(qvr1::fighter::kAttachUnitScale, 0.5f);
    rex::Store<float>(qvr1::fighter::kAttachDefaultRadius, 3.0f);
    rex::Store<float>(qvr1::fighter::kAttachContactShare, 0.5f);
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    rex::Store<float>(0x8201B6D4, kReactionsEscapeLimit);
    TaskSystemInit(64, 64);
    ScriptContextsInit();
    Work().round_phase = kRoundFight;
    std::memset(rex::GuestPtr<uint8_t>(set_.address()), 0, 128);
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.command.pad_slot = static_cast<int16_t>(p);
      f.max_health = 1000.0f;
      f.health = 1000.0f;
      f.hit_reactions = set_.address();
      f.script_bank = bank_.address();
      f.facing_delta = 0x8000;  // the opponent behind: no facing class
    }
    recorder_.heard.clear();
    noted_.emplace(false);
  }
  void TearDown() override {
    noted_.reset();
    FighterMotionTest::TearDown();
  }
  HitReaction& Record(int32_t reaction_class) { return rex::GuestPtr<HitReaction>(set_.address())[reaction_class]; }
  // The states entered through the table, in order.
  std::vector<int32_t> Entered() const {
    std::vector<int32_t> states;
    for (const qvr1::testing::NotedEntry& entry : noted_->entries) states.push_back(entry.state);
    return states;
  }
  // Forgets the steps, the entries and the camera modes noted so far.
  void Forget() {
    recorder_.heard.clear();
    noted_->entries.clear();
    noted_->camera_modes.clear();
  }
  GuestRegion set_{128};
  GuestRegion bank_{256};
  std::optional<qvr1::testing::FighterCallsNoted> noted_;
};

TEST_F(FighterReactionsTest, AKindTwoPointOnReferencePointFiveEntersTheRecordsState) {
  // The opponent's motion table file holds the reaction set as its padding keys.
  qvr1::testing::TestMotionTable table({{.tracks = {{9, std::vector<qvr1::testing::TestKey>(8, {.frame = 0})}}}});
  rex::GuestPtr<MotionTable>(table.address())->reaction_blocks = table.key(0, 0, 0);
  Fighter(1).motion_table = table.address();
  GuestRegion params(1024);
  std::memset(rex::GuestPtr<uint8_t>(params.address()), 0, 1024);
  Fighter(0).character_row = params.address();
  for (int32_t k = 0; k < kFighterRefPointCount; ++k) Fighter(0).ref_points[k] = {100.0f * k, 0.0f, 0.0f, 1.0f};
  GuestRegion key(16);
  auto* desc = rex::GuestPtr<AttachPointDesc>(key.address());
  *desc = {};
  desc->id = 1;
  desc->on = 1;
  desc->kind = kAttachKind2;
  AttachPointAdd(MotionOf(1), key.address());
  rex::GuestPtr<AttachPoint>(Fighter(1).motion.attach_head)->position = {500.0f, 1.0f, 0.0f, 1.0f};
  // Fighter 0 is marked by an open kind-1 point of its own opponent earlier: level 2 is opened.
  Fighter(0).kind1_marked = 1;
  auto* r = rex::GuestPtr<HitReaction>(table.key(0, 0, 0));
  std::fill(r, r + 8, HitReaction{});
  r[0].kind = 1;  // knock-back
  r[0].damage = 40;

  ASSERT_EQ(FighterCheckKind2Hits(FighterAddress(0)), 1);
  EXPECT_EQ(Fighter(0).hit_level, 2);
  Fighter(0).action_state = 0;
  FighterControlStep(FighterAddress(0));
  EXPECT_EQ(Entered(), std::vector<int32_t>{14});
  EXPECT_EQ(Fighter(0).health, 960.0f);
  EXPECT_EQ(Fighter(0).react_c, 0);
}

TEST_F(FighterReactionsTest, TheFeedbackAsksTheCameraEffectOfTheKind) {
  // Kinds 0 to 4: the hit, knock-back, launch and throw cameras and the
  // clash's; each at the fighter's contact point toward a direction.
  const int32_t modes[] = {0, 1, 2, 2, 3};
  for (uint16_t kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    Record(1) = Reaction(10, kind);
    Forget();
    FighterHitFeedback(FighterAddress(0), 1);
    ASSERT_EQ(noted_->CameraModesAsked(), std::vector<int32_t>{modes[kind]});
    const std::array<uint32_t, 4>& words = noted_->camera_modes[0].words;
    EXPECT_EQ(words[0], rex::GuestAddressOf(&Fighter(0).camera_point));
    EXPECT_NE(words[1], 0u);
  }
  Record(1) = Reaction(10, 5);
  Forget();
  FighterHitFeedback(FighterAddress(0), 1);
  EXPECT_TRUE(noted_->camera_modes.empty()) << "a kind past 4 gives no feedback";
  EXPECT_TRUE(recorder_.heard.empty());
}

TEST_F(FighterReactionsTest, TheStatesClassDecidesTheAnswer) {
  Record(0) = Reaction(30, 0, 7);
  struct Case {
    const char* what;
    uint8_t state;
    std::vector<int32_t> entered;
    float health;
  };
  const Case cases[] = {
      {"state 17 only turns the camera", 17, {}, 1000.0f},
      {"state 33 likewise", 33, {}, 1000.0f},
      {"state 0: a hit of kind 0 goes to state 22", 0, {22}, 970.0f},
      {"state 16 answers with half the damage and stands", 16, {15}, 985.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    Fighter(0).health = 1000.0f;
    Fighter(0).hit_level = 1;
    Fighter(0).action_state = c.state;
    Fighter(0).reaction_ring_write = 0;
    Fighter(0).reaction_ring_read = 0;
    Fighter(0).event_count_a = 0;
    FighterControlStep(FighterAddress(0));
    EXPECT_EQ(Entered(), c.entered);
    EXPECT_EQ(Fighter(0).health, c.health);
  }
  // Half of -3 is -1: a refill of 1.
  Record(0).damage = -3;
  Fighter(0).health = 500.0f;
  Fighter(0).hit_level = 1;
  Fighter(0).action_state = 16;
  FighterControlStep(FighterAddress(0));
  EXPECT_EQ(Fighter(0).health, 501.0f);
}

TEST_F(FighterReactionsTest, ALevelTwoHitThatNoMarkOpensIsIgnored) {
  Record(0) = Reaction(30, 0);
  Fighter(0).hit_level = 2;
  Fighter(0).kind1_marked = 0;
  FighterControlStep(FighterAddress(0));
  EXPECT_TRUE(Entered().empty());
  EXPECT_EQ(Fighter(0).health, 1000.0f);
}

TEST_F(FighterReactionsTest, AThrowStartsTheThrowersScriptUnlessItIsEscaped) {
  // Class 0 record of kind 3 (throw) with script entry 2; the thrower holds state 13.
  Record(0) = Reaction(10, 3, 2);
  Fighter(1).action_state = 13;
  Fighter(0).action_state = 0;
  Fighter(0).hit_level = 1;
  Fighter(1).score = 0;
  FighterControlStep(FighterAddress(0));
  EXPECT_EQ(Work().script_active, 1);
  EXPECT_EQ(Work().sequence_fighter, FighterAddress(1));
  EXPECT_EQ(Work().sequence_opponent, FighterAddress(0));
  EXPECT_EQ(Work().sequence_player, 1);
  const int32_t slot = Work().script_context;
  ASSERT_GE(slot, 0);
  const auto& context = *rex::GuestPtr<ScriptContext>(ScriptContextAddress(slot));
  EXPECT_EQ(context.start_hook, 0x820DF988u);
  EXPECT_EQ(Work().clock_stopped, 1) << "the start hook ran";
  EXPECT_EQ(Fighter(1).score, 450 + 30) << "a level-1 throw and the hit it counts";

  // A second hit while the script runs is not answered; the end hook frees the fighters.
  Forget();
  const float health = Fighter(0).health;
  Fighter(0).hit_level = 1;
  FighterControlStep(FighterAddress(0));
  EXPECT_TRUE(recorder_.heard.empty());
  EXPECT_TRUE(noted_->entries.empty());
  EXPECT_TRUE(noted_->camera_modes.empty());
  EXPECT_EQ(Fighter(0).health, health);
  for (int32_t p = 0; p < 2; ++p) gScenePlayers->players[p].mode = kAuraModeHideAll;
  FighterScriptEndHook(0, 0);
  EXPECT_EQ(Work().script_active, 0);
  EXPECT_EQ(Fighter(0).round_state, 2);
  for (int32_t p = 0; p < 2; ++p) EXPECT_EQ(gScenePlayers->players[p].mode, kAuraModeShowAll) << "aura shown, " << p;

  // The thrown fighter escapes when its chosen escape value is the smallest and below the limit.
  GuestRegion action(4);
  rex::Store<uint16_t>(action.address(), 1);
  rex::Store<uint16_t>(action.address() + 2, 5);
  Fighter(1).command.queue_read = 3;
  Fighter(1).command.queue[3].node = action.address();
  Fighter(0).command.pattern_timers[0] = 2.0f;
  Fighter(0).command.pattern_timers[1] = 5.0f;
  Fighter(0).command.pattern_timers[2] = 2.0f;
  EXPECT_EQ(FighterTryThrowEscape(FighterAddress(0)), 1);
  Fighter(1).command.queue[3].node = 0u;
  EXPECT_EQ(FighterTryThrowEscape(FighterAddress(0)), 0) << "an empty entry is no throw to escape";
  Fighter(1).command.queue[3].node = action.address();
  Fighter(0).hit_level = 2;
  Fighter(0).kind1_marked = 1;
  Fighter(0).score = 0;
  Forget();
  FighterControlStep(FighterAddress(0));
  EXPECT_EQ(Work().script_active, 0) << "no script for an escaped throw";
  EXPECT_EQ(Entered(), (std::vector<int32_t>{13, 13}));
  EXPECT_EQ(Fighter(0).score, 400);
  EXPECT_EQ(Fighter(0).action_word, 0x12000000u);
  EXPECT_EQ(Fighter(1).action_word, 0x11000000u);

  // A thrown fighter the computer steers asks the computer opponent, whose
  // level for it escapes every throw (the thrower's level never would).
  qvr1::testing::ComAiLevelsGiven computer;
  computer.Level(0).low_chance[0] = 100;
  Fighter(0).command.pad_slot = -1;
  Fighter(0).hit_level = 2;
  Fighter(0).kind1_marked = 1;
  Fighter(0).score = 0;
  FighterControlStep(FighterAddress(0));
  EXPECT_EQ(Fighter(0).score, 400) << "escaped by the computer's answer";
  EXPECT_EQ(Work().script_active, 0);
}

TEST_F(FighterReactionsTest, TheScriptStartHookTakesTheStagesVectorAndHandsControlBack) {
  Work().sequence_fighter = FighterAddress(1);
  Fighter(0).round_state = kFighterRoundDown;
  Fighter(1).round_state = 2;
  Forget();
  EXPECT_EQ(FighterScriptStartHook(0), 0u);
  EXPECT_EQ(recorder_.ArgumentsOf("EffectStageVectorGet"),
            (std::vector<StepValue>{rex::GuestAddressOf(&Work().reference_point), FighterAddress(1)}));
  EXPECT_EQ(noted_->CameraModesAsked(), (std::vector<int32_t>{13, 13}));
  std::vector<std::array<uint32_t, 4>> cameras;
  for (const qvr1::testing::NotedCameraMode& m : noted_->camera_modes) cameras.push_back(m.words);
  const std::vector<std::array<uint32_t, 4>> expected = {{0, 0, 0, 0}, {1, 0, 0, 0}};
  EXPECT_EQ(cameras, expected) << "each player's camera task takes its first command";
  EXPECT_EQ(Fighter(0).round_state, kFighterRoundDown) << "a fighter under script control stays there";
  EXPECT_EQ(Fighter(1).round_state, 0);
  EXPECT_EQ(Work().clock_stopped, 1);
}

}  // namespace
