// The fighter services of the round flow: the round states, the round pose
// chosen from the character's table, the result poses of each battle kind,
// the score with its ring of labelled awards, and stopping a fighter's voices
// (read from the sound rig).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/command/command_state.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/round/fighter_round.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

// Byte offsets of two pose tables inside a character row. PoseTable writes four bytes an entry, so
// the 52 bytes from 428 to 480 hold 13 entries before a longer round-end table would run into the
// win table.
constexpr uint32_t kRoundEndTable = 428;
constexpr uint32_t kWinTable = 480;
constexpr float kFootWeight = 0.75f;
constexpr int32_t kInputMark = 77;  // a word of the command state that only a reset of the input clears

// Fixture with two complete fighters in guest memory and recorders around the calls they make.
// SetUp builds the models once per test, while Reset rebuilds only the battle state, so
// table-driven tests can call it between cases without losing the models or the recorders.
class FighterRoundTest : public qvr1::testing::GuestTest {
 protected:
  // The models and the bone table must be filled before Reset, which stores their addresses in the
  // fighters. The entry recorder and the sound rig are created last, once the battle state they
  // serve is in place.
  void SetUp() override {
    GuestTest::SetUp();
    noted_.emplace();
    // Each fighter's model is one node at the origin, and every reference point names it.
    MatrixStackInit();
    // Each region is a ModelInstance followed by 64 bytes, the size of one 4x4 float matrix. The
    // world pointer is aimed at those trailing bytes, which then get the identity, so node 0 adds
    // no offset and no rotation to a point.
    for (const qvr1::testing::GuestRegion& model : models_) {
      std::memset(rex::GuestPtr<uint8_t>(model.address()), 0, sizeof(ModelInstance));
      ModelInstance& m = InstanceAt(model.address());
      m.node_count = 1;
      m.world = model.address() + static_cast<uint32_t>(sizeof(ModelInstance));
      MatrixIdentity(uint32_t{m.world});
    }
    // Zero is the index of the model's single node. With node_count at 1, another value in this
    // table would name a node that does not exist.
    std::memset(rex::GuestPtr<uint8_t>(bone_table_.address()), 0, kFighterRefPointCount * sizeof(int16_t));
    TaskSystemInit(16, 64);
    // These floats live at fixed guest addresses rather than in the battle state, so Reset leaves
    // them alone. The first is the weight the tests later expect on the first two contact limbs.
    rex::Store<float>(0x820007D4, kFootWeight);
    rex::Store<float>(0x820007A4, 1.0f);
    rex::Store<float>(0x820007CC, 0.0f);
    Reset();
    entries_.emplace(false);
    sound_.emplace();
  }
  // Two fighters facing each other in the fight, nothing heard.
  void Reset() {
    // Clearing the whole block is what makes a new case independent: scores, log indices, hide
    // bytes, action words and character rows all return to 0. Settings a test made before calling
    // Reset are lost and have to be made again.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    // The fighters point at each other, and their characters are 10 and 11, the numbers the pose
    // tables use to name an opponent. A table of fighter 1 therefore has to name 10 to match, and
    // one of fighter 0 has to name 11.
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      FighterWork& f = Work().fighters[p];
      f.player_index = p;
      f.opponent = rex::GuestAddressOf(&Work().fighters[1 - p]);
      f.round_state = kFighterRoundFighting;
      f.character = static_cast<int16_t>(10 + p);
      f.params = rex::GuestAddressOf(&Work().params.fighter_params[p]);
      f.model_instance = models_[p].address();
      f.bone_source = bone_table_.address();
      f.hit_camera_cooldown = -1.0f;  // the hit camera cools down: its check asks no camera and stops no cue
      // Starting from the mode that shows the aura lets a test tell a scene reset, which hides it,
      // from a draw, which leaves it as it was.
      gScenePlayers->players[p].mode = kAuraModeShowAll;
    }
    recorder_.heard.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
  }
  // The sound rig and the entry recorder go before the guest environment they were built on, in
  // the reverse order of their creation.
  void TearDown() override {
    sound_.reset();
    entries_.reset();
    *gBattleWork = 0;
    GuestTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static FighterWork& Fighter(int32_t p) { return Work().fighters[p]; }
  // Writes {pose, opponent character, flags} entries into a character row's table; a negative pose ends it.
  static void PoseTable(uint32_t row, uint32_t table, const std::vector<std::array<int, 3>>& entries) {
    // An entry is a signed pose byte, the opponent's character byte and 16 bits of flags. {7, 10,
    // 1} puts 7 at +0, 10 at +1 and 1 at +2; a pose of -1 is stored as 0xFF and read back as
    // negative.
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint32_t entry = row + table + 4 * static_cast<uint32_t>(i);
      rex::Store<int8_t>(entry, static_cast<int8_t>(entries[i][0]));
      rex::Store<uint8_t>(entry + 1, static_cast<uint8_t>(entries[i][1]));
      rex::Store<uint16_t>(entry + 2, static_cast<uint16_t>(entries[i][2]));
    }
  }

  // Marks the fighters' reference points, which a refresh puts on their positions.
  static void MarkRefPoints() {
    // The mark of -9 differs from the positions the tests use, such as 0, (1, 2, 3) and (5, 0,
    // -5), so a point that was not refreshed cannot be taken for one that was.
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      for (Vec4& point : Fighter(p).ref_points) point = Vec4{-9.0f, -9.0f, -9.0f, 1.0f};
    }
  }
  // Whether every reference point of fighter p stands on its position.
  static bool RefPointsOnPosition(int32_t p) {
    // Exact float comparison works because the only node is the identity at the origin, so a
    // refreshed point is the position itself. The w component is not compared; in the scene reset
    // test the position's w is 4.
    const FighterWork& f = Fighter(p);
    return std::all_of(std::begin(f.ref_points), std::end(f.ref_points), [&](const Vec4& point) {
      return point.x == f.position.x && point.y == f.position.y && point.z == f.position.z;
    });
  }

  // The extra 64 bytes hold the one world matrix that SetUp places behind the instance. A model
  // with more nodes would need 64 more for each.
  qvr1::testing::GuestRegion models_[kBattlePlayers] = {qvr1::testing::GuestRegion(sizeof(ModelInstance) + 64),
                                                        qvr1::testing::GuestRegion(sizeof(ModelInstance) + 64)};
  qvr1::testing::GuestRegion bone_table_{kFighterRefPointCount * sizeof(int16_t)};
  // Declared before the watch and the sound recorder because both are constructed with a reference
  // to it. Members are destroyed in reverse order, so it also outlives them.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::FighterSoundRig> sound_;
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  // The fighters' state entries, noted and not played (they have no motion tables).
  std::optional<qvr1::testing::FighterCallsNoted> entries_;
};

using qvr1::testing::NotedEntry;
using Entries = std::vector<NotedEntry>;

// Player p's entry into `state`, with the action word it had then.
NotedEntry EntryOf(int32_t p, int32_t state, uint32_t action_word) {
  // The order follows the fields of NotedEntry: fighter address, state, action word. Comparing
  // whole entries thus also checks which action word was in place when the state was entered.
  return {rex::GuestAddressOf(&gBattleWorkBlock->fighters[p]), state, action_word};
}
// Turns the noted guest address back into 0 or 1 through player_index, so it depends on Reset
// having numbered the fighters.
int32_t PlayerOf(const NotedEntry& e) { return rex::GuestPtr<FighterWork>(e.fighter)->player_index; }

TEST_F(FighterRoundTest, RoundStatesTakeOnlyKnownValues) {
  struct Case {
    int16_t a, b;
    uint8_t after[2];
  };
  // Both fighters start at 2, the fighting state. 3 and -2 are refused and leave that 2 standing,
  // while -1, 0 and 1 are stored; -1 reads back as 0xFF because the field is an unsigned byte.
  const Case cases[] = {{3, -2, {2, 2}}, {2, -1, {2, 0xFF}}, {-1, 1, {0xFF, 1}}, {0, 0, {0, 0}}, {0x102, 1, {2, 1}}};
  for (const Case& c : cases) {
    Fighter(0).round_state = kFighterRoundFighting;
    Fighter(1).round_state = kFighterRoundFighting;
    FighterRoundReset(kFighterSetRoundStates, FighterRoundPair(c.a, c.b));
    EXPECT_EQ(Fighter(0).round_state, c.after[0]) << c.a << ", " << c.b;
    EXPECT_EQ(Fighter(1).round_state, c.after[1]) << c.a << ", " << c.b;
  }
  // Service numbers that are not known must change nothing. The pair (0, 0) would be accepted by
  // the round-state service, so a state still at 2 shows that neither call was taken for it.
  FighterRoundReset(7, FighterRoundPair(0, 0));
  FighterRoundReset(0xFFFFFFFF, FighterRoundPair(0, 0));
  EXPECT_EQ(Fighter(0).round_state, 2);
}

TEST_F(FighterRoundTest, TheRoundPoseComesFromTheTableOrAtRandom) {
  struct Case {
    const char* name;
    uint8_t kind;
    std::vector<std::array<int, 3>> table;  // of fighter 1's character; fighter 0 is character 10
    std::vector<uint32_t> actions;          // the actions possible
  };
  // A table pose gives action 192 plus its number: pose 5 gives 197 and pose 7 gives 199. The
  // first entry that fits wins, so {5, 10} is taken before {6, 10}. Without a fit the pose is 192
  // or 193 at random.
  const Case cases[] = {
      {"the opponent's entry", 1, {{4, 9, 0}, {5, 10, 0}, {6, 10, 0}}, {197}},
      {"an entry of kind 3 only is passed over", 1, {{7, 10, 1}, {3, 10, 0}}, {195}},
      {"and taken in kind 3", 3, {{7, 10, 1}, {3, 10, 0}}, {199}},
      {"the table ends at a negative pose", 2, {{-1, 10, 0}, {5, 10, 0}}, {192, 193}},
      {"no entry for the opponent", 2, {{5, 9, 0}, {-1, 0, 0}}, {192, 193}},
      {"kind 6 always at random", 6, {{5, 10, 0}, {-1, 0, 0}}, {192, 193}},
  };
  rex::GuestLocal<std::array<uint8_t, 528>> row;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tables differ in length between cases. The first writes three entries and the next only two,
    // so without this clearing the entry {6, 10, 0} would still stand behind the second table.
    std::memset(row->data(), 0, row->size());
    PoseTable(row.address(), kRoundEndTable, c.table);
    Work().params.battle_kind = c.kind;
    Fighter(1).character_row = row.address();
    // Several seeds are tried because one lucky draw could hide a table that was ignored. Where
    // the table decides, one action is allowed for all eight; where chance decides, either of the
    // two passes.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      sdk::crt::srand(seed);
      // Hidden again before each call, so the 0 expected afterwards must come from the service. It
      // shows the posing fighter and hides the other, which is why fighter 0 ends at 1.
      Fighter(1).hide_byte = 1;
      FighterRoundReset(kFighterRoundPose, FighterRoundPair(1));
      EXPECT_NE(std::find(c.actions.begin(), c.actions.end(), Fighter(1).action_word), c.actions.end())
          << Fighter(1).action_word;
      EXPECT_EQ(Fighter(1).hide_byte, 0);
      EXPECT_EQ(Fighter(0).hide_byte, 1);
    }
  }
  Fighter(0).action_word = 0;
  // The pair names fighters 0 and 1, so 2 is out of range. The action word was set to 0 first, and
  // a pose would have replaced it with 192 or more.
  FighterRoundReset(kFighterRoundPose, FighterRoundPair(2));
  EXPECT_EQ(Fighter(0).action_word, 0u) << "a fighter past the pair is refused";
}

TEST_F(FighterRoundTest, TheResultPosesOfEachKind) {
  struct Case {
    const char* name;
    uint8_t kind;
    int8_t winner, winner_pad;
    uint8_t round_state1;  // fighter 1's before
    uint32_t action[2];    // after; 1 = untouched
    uint8_t hidden[2];
    uint8_t round_state[2];
  };
  // Fighter 0's win table gives pose 3 against character 11; fighter 1 has none, and its lose pose
  // number (set-up word +24) is 4, fighter 0's -1.
  const Case cases[] = {
      {"kind 0: the lose pose of fighter 0", 0, 1, -1, 2, {189, 1}, {0, 1}, {0, 0}},
      {"kind 1: the winner's pose", 1, 0, 0, 2, {203, 1}, {0, 1}, {0, 0}},
      {"kind 1: a draw", 1, -1, -1, 0xFF, {1, 1}, {0, 0}, {0, 0xFF}},
      {"kind 2: the computer won, the loser's pose", 2, 1, -1, 2, {189, 1}, {0, 1}, {0, 0}},
      {"kind 3: fighter 1 won with a pad", 3, 1, 1, 2, {1, 200}, {1, 0}, {0, 0}},
      {"kind 2: the computer won as fighter 0, fighter 1's lose pose 4", 2, 0, -1, 2, {1, 241}, {1, 0}, {0, 0}},
      {"kind 4: nothing", 4, 0, 0, 2, {1, 1}, {0, 0}, {2, 2}},
  };
  rex::GuestLocal<std::array<uint8_t, 528>> row;
  // Written once, since Reset clears the fighters but not this row. The pointer to it does live in
  // the fighter and is therefore set again in every case.
  PoseTable(row.address(), kWinTable, {{3, 11, 0}, {-1, 0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Work().params.battle_kind = c.kind;
    Work().winner = c.winner;
    Work().winner_pad = c.winner_pad;
    Fighter(0).character_row = row.address();
    Work().params.fighter_params[0].value_a = -1;
    Work().params.fighter_params[1].value_a = 4;
    Fighter(1).round_state = c.round_state1;
    // 1 is no pose action in this table of cases, so it marks a fighter whose action the service
    // did not touch.
    for (int32_t p = 0; p < 2; ++p) Fighter(p).action_word = 1;
    FighterRoundReset(kFighterResultPoses, 0);
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(Fighter(p).action_word, c.action[p]) << p;
      EXPECT_EQ(Fighter(p).hide_byte, c.hidden[p]) << p;
      EXPECT_EQ(Fighter(p).round_state, c.round_state[p]) << p;
    }
  }
}

TEST_F(FighterRoundTest, TheRoundPoseAndTheRoundStartPoseWhole) {
  FighterWork& f = Fighter(1);
  // 0.5 lies between the values expected later, so both a rise to 1 or to the foot weight and a
  // fall to 0 can be seen. Starting from 0 would hide the fields that must be cleared.
  f.pose_blend = 0.5f;
  f.pose_blend_rate = 0.1f;
  f.look_weight = 0.5f;
  for (int32_t i = 0; i < kFighterContactLimbs; ++i) f.contact_weights[i] = 0.5f;
  FighterRoundReset(kFighterRoundPose, FighterRoundPair(1));
  // The first two limbs carry the foot weight and the other three none, so the posing fighter has
  // contact at its feet alone.
  const float weights[kFighterContactLimbs] = {kFootWeight, kFootWeight, 0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < kFighterContactLimbs; ++i) EXPECT_EQ(float{f.contact_weights[i]}, weights[i]) << i;
  EXPECT_EQ(float{f.pose_blend}, 1.0f);
  EXPECT_EQ(float{f.pose_blend_rate}, 0.0f);
  EXPECT_EQ(float{f.look_weight}, 0.0f);
  EXPECT_EQ(f.motion_hold_mode, 2);
  EXPECT_EQ(f.state_action_played, 1);
  EXPECT_TRUE(recorder_.heard.empty());
  EXPECT_EQ(entries_->Take(), (Entries{EntryOf(1, 13, f.action_word)})) << "the pose plays through state 13";

  // The action words 7 and 8 differ so that the noted entries prove two things: the round start
  // keeps the word each fighter had, and it enters fighter 0 before fighter 1.
  for (int32_t p = 0; p < 2; ++p) {
    Fighter(p).hide_byte = 1;
    Fighter(p).pose_blend = 0.5f;
    Fighter(p).state_action_played = 0;
    Fighter(p).action_word = 7u + static_cast<uint32_t>(p);
  }
  FighterRoundReset(kFighterRoundStart, 0);
  for (int32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(Fighter(p).hide_byte, 0);
    EXPECT_EQ(float{Fighter(p).pose_blend}, 1.0f);
    EXPECT_EQ(Fighter(p).state_action_played, 1) << "state 0's entry, directly: the mark stays";
  }
  EXPECT_EQ(entries_->Take(), (Entries{EntryOf(0, 0, 7u), EntryOf(1, 0, 8u)}));
}

TEST_F(FighterRoundTest, AResultStartsTheSceneAgainAroundItsPose) {
  rex::GuestLocal<std::array<uint8_t, 64>> entry;
  struct Case {
    const char* name;
    int8_t winner;
    uint8_t entry_flags;  // of the action entry the loser plays
    std::vector<std::string> pose_steps;
    int8_t hold;
    uint8_t round_state;
  };
  // The whole list is compared in order, so moving a step fails the test as much as dropping one.
  // StreamStop and PadClearInput come twice because they run once per fighter.
  const std::vector<std::string> scene = {"EffectStageParamGet", "StreamStop",    "StreamStop",   "StageObjectsRespawn",
                                          "FxRestart",           "PadClearInput", "PadClearInput"};
  const std::vector<std::string> pose = {"EffectStageSixFlagSet"};
  // In kind 0 fighter 0 poses whether it won or lost, so the checks below can name it in all three
  // cases. With entry flag 2 its pose is not held, and its round state becomes 0xFF instead of 0.
  const Case cases[] = {
      {"the winner's pose", 0, 0, pose, 2, 0},
      {"a loser's pose", 1, 0, pose, 2, 0},
      {"a loser whose pose its script plays", 1, 2, pose, 0, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    TaskSystemInit(16, 64);
    // Answers the stage query by writing 1, 2, 3, 4 into the record named by the first argument.
    // The same four floats must come back as the fighters' position and, as raw bits, in the
    // camera words: 0x3F800000 is 1.0 and 0x40800000 is 4.0.
    recorder_.stand_ins["EffectStageParamGet"] = [](qvr1::testing::StepArguments arguments) {
      const uint32_t record = std::get<uint32_t>(arguments[0]);
      for (uint32_t i = 0; i < 4; ++i) rex::Store<float>(record + 4 * i, static_cast<float>(i + 1));
      return std::optional<StepValue>(std::monostate{});
    };
    // Tasks of the two kinds the scene reset ends (they do not run here).
    const uint32_t update = rex::GuestAddressOfFunction<&FighterFormChangeTask>();
    // Both tasks borrow one update function, since only their kind matters to the reset. They need
    // a live update so that kTaskDead afterwards is a change.
    const uint32_t vibration = BattleTaskCreate(update, kFighterVibrationTask, "vibration");
    const uint32_t form = BattleTaskCreate(update, kFighterFormChangeTask, "form");
    Work().params.battle_kind = 0;
    Work().winner = c.winner;
    std::memset(entry->data(), 0, entry->size());
    (*entry)[19] = c.entry_flags;
    Fighter(0).action_data = entry.address();
    Fighter(0).glow_points[0] = 1;
    for (int32_t p = 0; p < 2; ++p) {
      // Each value here is the opposite of what the reset should leave: a marked input word, a
      // pattern timer away from its limit, a set camera mark and a sounding voice.
      Fighter(p).command.reset_word = kInputMark;
      Fighter(p).command.pattern_timers[0] = 0.0f;
      Fighter(p).hit_camera_mark = 1;
      qvr1::testing::SoundFighterVoice(Fighter(p), 7);
    }
    MarkRefPoints();
    // Modes noted in an earlier case would otherwise count towards the single camera request
    // asserted below.
    entries_->camera_modes.clear();
    FighterRoundReset(kFighterResultPoses, 0);
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_TRUE(sound_->Sounding(qvr1::testing::FighterBank(p)).empty()) << "fighter " << p << "'s voice stops";
    }
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(Fighter(p).command.reset_word, 0) << "the input starts again, fighter " << p;
      EXPECT_EQ(float{Fighter(p).command.pattern_timers[0]}, kCommandPatternLimit) << "its patterns at their limit";
    }
    std::vector<std::string> expected = scene;
    expected.insert(expected.end(), c.pose_steps.begin(), c.pose_steps.end());
    EXPECT_EQ(recorder_.Names(), expected);
    // Fighter 0 plays its pose in state 13, then its opponent stands in the neutral state.
    const std::vector<NotedEntry> entered = entries_->Take();
    // Asserted before the entries are indexed, since a missing one would make the reads below run
    // past the vector. The action words are left out of the comparison; they are covered by the
    // test of the result poses.
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{PlayerOf(entered[0]), entered[0].state, PlayerOf(entered[1]), entered[1].state}),
              (std::vector<int32_t>{0, 13, 1, 0}));
    ASSERT_EQ(entries_->camera_modes.size(), 1u);
    const qvr1::testing::NotedCameraMode& camera = entries_->camera_modes[0];
    EXPECT_EQ(camera.mode, 14);
    EXPECT_EQ(camera.words, (std::array<uint32_t, 4>{0x3F800000u, 0x40000000u, 0x40400000u, 0x40800000u}))
        << "the view from the stage's base point";
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(vibration)->update, kTaskDead) << "the hit vibration ends";
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(form)->update, kTaskDead) << "the form change ends";
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(float{Fighter(p).position.x}, 1.0f);
      EXPECT_EQ(float{Fighter(p).position.w}, 4.0f);
      EXPECT_EQ(Fighter(p).glow_points[0], 0) << "on the ground";
      EXPECT_EQ(float{Fighter(p).contact_weights[0]}, kFootWeight);
      EXPECT_EQ(gScenePlayers->players[p].mode, kAuraModeHideAll) << "the aura hidden";
      EXPECT_EQ(Fighter(p).hit_camera_mark, 0) << "the hit camera checked";
    }
    EXPECT_TRUE(RefPointsOnPosition(0)) << "the posing fighter's points refreshed at the stage's base point";
    EXPECT_EQ(Fighter(0).motion_hold_mode, c.hold);
    EXPECT_EQ(Fighter(0).round_state, c.round_state);
    EXPECT_EQ(Fighter(1).hide_byte, 1);
  }
}

TEST_F(FighterRoundTest, ADrawLeavesEveryFighterStandingWithItsPendingAction) {
  Work().params.battle_kind = 1;
  Work().winner = -1;
  Fighter(1).round_state = kFighterRoundDown;
  Fighter(0).hide_byte = 1;
  Fighter(1).hide_byte = 1;
  // Fighter 0 stands away from fighter 1, whose position is 0, so refreshing both from one
  // position would fail the check for one of them.
  Fighter(0).position = Vec4{5.0f, 0.0f, -5.0f, 1.0f};
  MarkRefPoints();
  FighterRoundReset(kFighterResultPoses, 0);
  // Only a fighter not under script control gets action 25. Fighter 1 is down and keeps the 0 that
  // Reset gave it, though it is shown and its points are refreshed like fighter 0's.
  EXPECT_EQ(Fighter(0).pending_action, 25);
  EXPECT_EQ(Fighter(1).pending_action, 0) << "a fighter under its script keeps its action";
  EXPECT_EQ(Fighter(1).round_state, kFighterRoundDown);
  EXPECT_EQ(Fighter(0).hide_byte, 0);
  EXPECT_EQ(Fighter(1).hide_byte, 0);
  EXPECT_TRUE(recorder_.heard.empty()) << "no scene reset, no pose";
  EXPECT_EQ(gScenePlayers->players[0].mode, kAuraModeShowAll);
  EXPECT_TRUE(entries_->camera_modes.empty());
  for (int32_t p = 0; p < 2; ++p) EXPECT_TRUE(RefPointsOnPosition(p)) << "the points of fighter " << p << " refreshed";
  EXPECT_TRUE(entries_->Take().empty());
}

TEST_F(FighterRoundTest, TheScoreAndItsLog) {
  rex::GuestLocal<std::array<char, 24>> labels;
  // 21 bytes are the 16 characters of the label, the four of "tail" and the terminator. The tail
  // shows whether copying stops at the field's end or runs on to the terminator.
  std::memcpy(labels->data(), "SIXTEEN CHARS!!!tail", 21);
  const uint32_t long_label = labels.address();
  rex::GuestLocal<std::array<char, 8>> short_label;
  std::memcpy(short_label->data(), "HIT", 4);
  struct Case {
    const char* name;
    uint8_t phase;
    int32_t before;
    std::vector<int32_t> points;  // awards, each with the short label
    int32_t after;
    int16_t read, write;
  };
  // Equal indices mean an empty ring, so its eight slots hold seven awards: after eight, write
  // wraps to 0 and read moves on to 1, dropping the oldest. The score still counts them all, 1 + 2
  // + ... + 8 = 36. A penalty of 300 from 100 stops at 0, yet the log keeps -300.
  const Case cases[] = {
      {"outside the fight nothing counts", kRoundDecided, 100, {300}, 100, 0, 0},
      {"a penalty stops at 0 and is still logged", kRoundFight, 100, {-300}, 0, 0, 1},
      {"no points, no entry", kRoundFight, 100, {0, 0}, 100, 0, 0},
      {"eight awards keep seven", kRoundFight, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 36, 1, 0},
      {"the total saturates", kRoundFight, 0x7FFFFFF0, {0x100}, 0x7FFFFFFF, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Work().round_phase = c.phase;
    Fighter(0).score = c.before;
    const uint32_t fighter = rex::GuestAddressOf(&Fighter(0));
    for (const int32_t points : c.points) FighterAddScore(fighter, points, short_label.address());
    EXPECT_EQ(Fighter(0).score, c.after);
    const uint32_t log = rex::GuestAddressOf(&Fighter(0).score_log);
    EXPECT_EQ(rex::Load<int16_t>(log + 4), c.read);
    EXPECT_EQ(rex::Load<int16_t>(log + 6), c.write);
    if (c.write != 0 || c.read != 0) {
      // Entries of 24 bytes start at +8 of the log, and the newest lies just before the write
      // index. Adding 7 instead of subtracting 1 keeps the modulo positive: a write of 0 gives
      // slot 7, at log + 176.
      const uint32_t last = log + 8 + 24 * static_cast<uint32_t>((c.write + 7) % 8);
      EXPECT_EQ(rex::Load<int32_t>(last + 4), c.points.back());
      EXPECT_STREQ(rex::GuestPtr<const char>(last + 8), "HIT");
    }
  }
  Reset();
  Work().round_phase = kRoundFight;
  const uint32_t fighter = rex::GuestAddressOf(&Fighter(1));
  const uint32_t log = rex::GuestAddressOf(&Fighter(1).score_log);
  // Slot 0 spans log + 8 to log + 31, its label taking the last 16 bytes. This word right behind
  // it is a guard that a terminator written after sixteen characters would overwrite.
  rex::Store<uint32_t>(log + 8 + 24, 0x3F800000);  // the next entry's first word
  FighterAddScore(fighter, 50, 0);
  EXPECT_EQ(Fighter(1).score, 50) << "a label-less award counts without an entry";
  EXPECT_EQ(rex::Load<int16_t>(log + 6), 0);
  FighterAddScore(fighter, 50, long_label);
  // Read with an explicit length because a label that fills its field has no terminator of its
  // own.
  EXPECT_EQ(std::string(rex::GuestPtr<const char>(log + 16), 16), "SIXTEEN CHARS!!!");
  EXPECT_EQ(rex::Load<uint32_t>(log + 8 + 24), 0x3F800000u) << "a label of sixteen characters ends at its field";
}

TEST_F(FighterRoundTest, StopVoiceStopsTheStreamOfThePlayerAndTheCue) {
  struct Case {
    int32_t player;
    int32_t stop_stream;
    std::vector<std::string> steps;
    int32_t channel;
  };
  // The stream channel is the player number plus 1. With stop_stream at 0 no step is expected, and
  // channel 0 in the table skips the argument check, but the voice cue must stop all the same.
  const Case cases[] = {{0, 1, {"StreamStop"}, 1}, {1, 1, {"StreamStop"}, 2}, {1, 0, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << " " << c.stop_stream);
    // The other fighter's voice is left sounding by the previous case, so the rig is emptied
    // before both voices start again.
    sound_->Clear();
    for (int32_t p = 0; p < 2; ++p) qvr1::testing::SoundFighterVoice(Fighter(p), 7);
    // Dropped after the voices have started, so that the list compared below holds just the steps
    // of the stop itself.
    recorder_.heard.clear();
    FighterStopVoice(rex::GuestAddressOf(&Fighter(c.player)), c.stop_stream);
    EXPECT_EQ(recorder_.Names(), c.steps);
    if (c.channel != 0) {
      EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("StreamStop")[0]), c.channel);
    }
    EXPECT_TRUE(sound_->Sounding(qvr1::testing::FighterBank(c.player)).empty()) << "its voice stops";
    EXPECT_EQ(sound_->Sounding(qvr1::testing::FighterBank(1 - c.player)), std::vector<int32_t>{7})
        << "the other fighter's voice sounds on";
  }
}

}  // namespace
