// The fighter's motion step: a fighter whose time stands is left alone; the
// motion flags, turn floor and node patterns the tracks set; the frame's
// motion commands under the rules that run them; its effect sounds and voice
// on the common and the fighter's banks; skill events after effect hooks; the
// voice stream's codes; the pose of a two-node model from the action motion
// and the overlays the model holds, blended by the rising pose weight into its
// world matrices; the timers and the focus point.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::HeardEvents;
using qvr1::testing::TestAction;
using qvr1::testing::TestKey;
using qvr1::testing::TestMotionTable;

constexpr float kGroundHeight = 40.0f;
constexpr float kAirHeight = 25.0f;
constexpr float kEffectLevel = 0.75f;
constexpr float kEffectFade = 0.125f;

// The heights the action clip gives node n0 and the overlay clip node n1 in every frame.
constexpr float kActionHeight = 8.0f;
constexpr float kOverlayHeight = 16.0f;

// Clips of `frames` frames; the clip `moving` (if any) holds node `node` at `height` throughout.
std::vector<qvr1::testing::ClipPlan> Clips(const std::vector<int32_t>& frames, int32_t moving = -1, int node = 0,
                                           float height = 0.0f) {
  std::vector<qvr1::testing::ClipPlan> clips;
  for (size_t c = 0; c < frames.size(); ++c) {
    qvr1::testing::ClipPlan clip{.frames = frames[c], .tracks = {std::nullopt, std::nullopt}};
    const int32_t last = frames[c] - 1;
    if (static_cast<int32_t>(c) == moving) {
      clip.tracks[node] = qvr1::testing::TrackPlan{.translation = {{0, 0, height, 0}, {last, 0, height, 0}}};
    }
    clips.push_back(clip);
  }
  return clips;
}

class MotionStepTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    // The model files' pool holds the loader's pools of its own.
    loader_.reset();
    files_.emplace();
    file_.emplace(0x4000);
    // The core mathematics' 1.0, identity and origin that the pose and the world walk read (the image's 0 is 0).
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    *gMatrixIdentity = Matrix44{};
    for (int32_t i = 0; i < 16; i += 5) gMatrixIdentity->m[i] = 1.0f;
    *gVecOrigin = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    MatrixStackInit();
    MatrixIdentity(0);
    model_data_ = qvr1::testing::WriteModelData(*file_, {{.name = "n0"}, {.name = "n1"}});
    const std::vector<std::string> tracks = {"n0", "n1"};
    action_set_ = qvr1::testing::WriteMotionSet(*file_, {tracks, Clips({30}, 0, 0, kActionHeight)});
    overlay_set_ = qvr1::testing::WriteMotionSet(*file_, {tracks, Clips({5, 5, 5}, 1, 1, kOverlayHeight)});
    model_ = PosedModel();
    rex::Store<float>(kFocusGroundHeightAddress, kGroundHeight);
    rex::Store<float>(kFocusAirHeightAddress, kAirHeight);
    rex::Store<float>(kScreenEffectLevelAddress, kEffectLevel);
    rex::Store<float>(kScreenEffectFadeAddress, kEffectFade);
    Work().round_phase = kRoundFight;
    recorder_.stand_ins.IfAsked("StreamPlay") = qvr1::testing::Gives(int32_t{1});
  }
  // Starts action 0 of the table on fighter 0 with the model and steps once from frame `frame`.
  void StepAt(const TestMotionTable& table, float frame) {
    FighterWork& f = Fighter(0);
    f.motion_table = table.address();
    f.model_instance = model_;
    f.action_word = 0;
    FighterPlayActionMotion(FighterAddress(0));
    f.action_time = frame;
    recorder_.heard.clear();
    FighterMotionStep(FighterAddress(0));
  }
  void TearDown() override {
    file_.reset();
    files_.reset();
    FighterMotionTest::TearDown();
  }
  std::vector<std::string> Heard() const { return recorder_.Names(); }
  // A new instance of the two nodes n0 and n1 at rest, the action clip bound to slot 0 and the overlays to slot 2.
  uint32_t PosedModel() {
    const uint32_t instance = ModelInstanceCreate(model_data_, 0, 0);
    MotionBind(instance, 0, action_set_);
    MotionBind(instance, 2, overlay_set_);
    return instance;
  }
  // The height of node n in the model's world matrices.
  float Height(int32_t n) const { return InstanceAt(model_).world.get()[n].m[13]; }

  std::optional<qvr1::testing::ModelFilePool> files_;
  std::optional<qvr1::testing::GuestFile> file_;
  uint32_t model_data_ = 0;
  uint32_t action_set_ = 0;
  uint32_t overlay_set_ = 0;
  uint32_t model_ = 0;
};

TEST_F(MotionStepTest, StandingTimeLeavesTheFighterAlone) {
  const TestMotionTable table({TestAction{.tracks = {{5, {{.frame = 1, .argument = 0x21}}}}}});
  Fighter(0).motion_speed = 0.0f;
  Fighter(0).state_time = 3.0f;
  Fighter(0).camera_anchor.y = 9.0f;
  StepAt(table, 2.0f);
  EXPECT_EQ(Fighter(0).motion.flags, 0);
  EXPECT_EQ(Fighter(0).look_on, 0);
  EXPECT_EQ(Fighter(0).state_time, 3.0f);
  EXPECT_EQ(Fighter(0).camera_anchor.y, 9.0f);
  // Only the fighter's effect slot is emptied.
  ASSERT_EQ(Heard(), std::vector<std::string>{"EffectFighterSlotSet"});
  const std::vector<StepValue> slot = recorder_.ArgumentsOf("EffectFighterSlotSet");
  EXPECT_EQ(std::get<int32_t>(slot[0]), 0);
  EXPECT_EQ(std::get<int32_t>(slot[2]), 0) << "player 0";
}

// The effect ids the frame's tracks queued go to the stage's effect slot of
// the fighter's player.
TEST_F(MotionStepTest, TheFramesEffectIdsGoToTheStagesEffectSlot) {
  const TestMotionTable table({TestAction{.tracks = {{7,
                                                      {qvr1::testing::EventKeyOf(1, kMotionEventEffect, 33),
                                                       qvr1::testing::EventKeyOf(1, kMotionEventEffect, 44)}}}}});
  Fighter(0).player_index = 1;  // the slot is the player's, not the record's
  StepAt(table, 2.0f);
  const std::vector<StepValue> slot = recorder_.ArgumentsOf("EffectFighterSlotSet");
  ASSERT_EQ(slot.size(), 3u);
  ASSERT_EQ(std::get<int32_t>(slot[0]), 2);
  const uint32_t ids = std::get<uint32_t>(slot[1]);
  EXPECT_EQ(ids, rex::GuestAddressOf(&Fighter(0).motion.effects[0]));
  EXPECT_EQ(rex::Load<int16_t>(ids), 33);
  EXPECT_EQ(rex::Load<int16_t>(ids + 2), 44);
  EXPECT_EQ(std::get<int32_t>(slot[2]), 1);
}

TEST_F(MotionStepTest, CopiesFlagsAndTheTurnFloor) {
  struct Case {
    uint32_t set_mask;
    float facing_rate, floor, after;
    uint8_t look;
    int16_t weights[5];
  };
  const Case cases[] = {
      {0x35, 0.5f, 2.0f, 2.0f, 1, {1, 0, 1, 0, 1}},
      {0x0A, 3.0f, 2.0f, 3.0f, 0, {0, 1, 0, 1, 0}},
      {0x00, -1.0f, 2.0f, -1.0f, 0, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TestMotionTable table(
        {TestAction{.tracks = {{5, {{.frame = 1, .argument = c.set_mask}}},
                               {3, {{.frame = 1, .argument = qvr1::testing::KeyFloat(c.floor)}}}}}});
    Fighter(0).facing_rate = c.facing_rate;
    StepAt(table, 2.0f);
    EXPECT_EQ(Fighter(0).look_on, c.look) << c.set_mask;
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(Fighter(0).contact_weight_on[k], c.weights[k]) << c.set_mask << " " << k;
    EXPECT_EQ(Fighter(0).facing_rate, c.after) << c.set_mask;
  }
}

TEST_F(MotionStepTest, PatternsGoToTheReferenceNodes) {
  // A selection of 12 switch nodes; reference points 10, 11 and 19 name nodes 3, 5 and 30 (past the selection).
  qvr1::testing::GuestRegion selection(0x1000);
  rex::GuestPtr<SwitchSelection>(selection.address())->count = 12;
  for (int32_t n = 0; n < 12; ++n) SwitchSelectionEntries(selection.address())[n].selected = 77;
  InstanceAt(model_).selection = selection.address();
  qvr1::testing::GuestRegion bones(64);
  auto* nodes = rex::GuestPtr<rex::be<int16_t>>(bones.address());
  nodes[10] = 3;
  nodes[11] = 5;
  nodes[19] = 30;
  Fighter(0).bone_source = bones.address();
  Fighter(0).extra_pattern_node = 7;
  const TestMotionTable table({TestAction{.tracks = {{6,
                                                      {{.frame = 1, .argument = 0, .value = 2},
                                                       {.frame = 1, .argument = 1, .value = 0xFE},
                                                       {.frame = 1, .argument = 2, .value = 4}}}}}});
  StepAt(table, 2.0f);
  const SwitchSelectionEntry* entries = SwitchSelectionEntries(selection.address());
  EXPECT_EQ(entries[3].selected, 2);
  EXPECT_EQ(entries[5].selected, -2);
  EXPECT_EQ(entries[7].selected, -1) << "the extra node follows pattern B's sign";
  for (const int32_t untouched : {0, 4, 6, 11}) EXPECT_EQ(entries[untouched].selected, 77) << untouched;
}

TEST_F(MotionStepTest, MotionCommandsRunUnderTheirRulesOnly) {
  const TestMotionTable table({TestAction{.tracks = {{7,
                                                      {qvr1::testing::EventKeyOf(1, kMotionEventCommand, 80),
                                                       qvr1::testing::EventKeyOf(1, kMotionEventCommand, 101),
                                                       qvr1::testing::EventKeyOf(1, kMotionEventCommand, 102)}}}}});
  struct Case {
    uint8_t rule;
    bool runs;
  };
  const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, true}};
  for (const Case& c : cases) {
    Work().round_phase = c.rule;
    Work().focus_flag = 1;
    Work().focus_player = 1;
    Work().flash_level = 0.0f;
    Fighter(0).hide_byte = 0;
    Fighter(1).motion_speed = 0.0f;
    StepAt(table, 2.0f);
    EXPECT_EQ(Fighter(0).hide_byte, c.runs ? 1 : 0) << int{c.rule};
    EXPECT_EQ(Work().flash_level, c.runs ? kEffectLevel : 0.0f) << int{c.rule};
    EXPECT_EQ(Work().flash_decay, c.runs ? kEffectFade : 0.0f) << int{c.rule};
    EXPECT_EQ(Work().focus_flag, c.runs ? 0 : 1) << int{c.rule};
    EXPECT_EQ(Fighter(1).motion_speed, c.runs ? 1.0f : 0.0f) << int{c.rule};
    Work().flash_decay = 0.0f;
  }
  FighterMotionCommand(FighterAddress(0), 81);
  EXPECT_EQ(Fighter(0).hide_byte, 0);
}

// Command 40 raises the fighter's form (a fighter without a character row has
// no form entry to raise from); command 42 scores 500 and takes the image's
// cost from the opponent's energy.
TEST_F(MotionStepTest, TheFormAndScoreCommands) {
  qvr1::testing::LogCapture log;
  FighterMotionCommand(FighterAddress(0), 40);
  EXPECT_TRUE(log.ContainsPrefix("fighter: form 0 of player 0 has no entry")) << "the form raise was asked";

  rex::Store<float>(kCommandOpponentCostAddress, 12.0f);
  Fighter(1).energy = 50.0f;
  Fighter(1).energy_max = 100.0f;
  FighterMotionCommand(FighterAddress(0), 42);
  EXPECT_EQ(Fighter(0).score, 500);
  EXPECT_EQ(float{Fighter(1).energy}, 38.0f);
  EXPECT_EQ(float{Fighter(0).energy}, 0.0f) << "the fighter's own gauge is not touched";
}

TEST_F(MotionStepTest, SkillEventsCountKinds7And11) {
  qvr1::testing::HearEveryEvent();
  qvr1::testing::GuestRegion skills(0x4000);
  rex::Store<uint32_t>(kSkillTableWordAddress, skills.address());
  const auto kind_of = [&](uint32_t skill, uint8_t kind) {
    rex::Store<uint8_t>(skills.address() + 28 * skill + 15, kind);
  };
  kind_of(12, 7);
  kind_of(13, 11);
  kind_of(14, 3);
  for (int32_t i = 0; i < 6; ++i) {
    FighterSkillEvent(FighterAddress(1), 12);
    FighterSkillEvent(FighterAddress(1), 13);
  }
  FighterSkillEvent(FighterAddress(1), 14);
  EXPECT_EQ(Fighter(1).skill_kind_count[7], 4);
  EXPECT_EQ(Fighter(1).skill_kind_count[11], 4);
  EXPECT_EQ(Fighter(1).skill_kind_count[3], 0);
  EXPECT_EQ(Fighter(1).last_attack_skill, 12);
  EXPECT_EQ(Fighter(1).last_defence_skill, 13);
  ASSERT_EQ(HeardEvents().size(), 13u);
  EXPECT_EQ(HeardEvents().back().id, 5);
  EXPECT_EQ(HeardEvents().back().words[0], 1u);
  EXPECT_EQ(HeardEvents().back().words[1], 14u);
  qvr1::testing::LogCapture log;
  FighterSkillEvent(FighterAddress(1), 320);
  EXPECT_EQ(HeardEvents().size(), 13u);
  EXPECT_TRUE(log.ContainsPrefix("FighterSkillEvent: skill 320"));

  // In the step a pending skill waits for a frame with an effect hook.
  kind_of(20, 7);
  const TestMotionTable table({TestAction{.tracks = {{7, {qvr1::testing::EventKeyOf(3, kMotionEventHook, 9)}}}}});
  Fighter(0).used_skill = 20;
  StepAt(table, 2.0f);
  EXPECT_EQ(Fighter(0).used_skill, 20);
  Fighter(0).action_time = 3.0f;
  FighterMotionStep(FighterAddress(0));
  EXPECT_EQ(Fighter(0).used_skill, 0);
  EXPECT_EQ(Fighter(0).last_attack_skill, 20);
}

TEST_F(MotionStepTest, TheFramesSoundsAndVoicePlayOnTheirBanks) {
  // Player 1 steps (its bank is 4, not the common bank's 2 + 1); its voice
  // category below 100 always plays the sound of that number.
  using qvr1::testing::EventKeyOf;
  const TestMotionTable table(
      {TestAction{.tracks = {{7,
                              {EventKeyOf(1, kMotionEventCommonSound, 5), EventKeyOf(1, kMotionEventOwnSound, 7),
                               EventKeyOf(1, kMotionEventOwnSound, 8), EventKeyOf(1, kMotionEventVoice, 9),
                               EventKeyOf(4, kMotionEventOwnSound, 11)}}}}});
  const qvr1::testing::FighterSoundRig sound;
  FighterWork& f = Fighter(1);
  f.voice_cue.slot = qvr1::testing::FighterBank(1);
  f.motion_table = table.address();
  f.model_instance = model_;
  f.action_word = 0;
  FighterPlayActionMotion(FighterAddress(1));
  f.action_time = 2.0f;
  FighterMotionStep(FighterAddress(1));
  EXPECT_EQ(sound.Sounds(qvr1::testing::kFighterCommonBank), std::vector<int32_t>{5});
  EXPECT_EQ(sound.Sounds(qvr1::testing::FighterBank(1)), (std::vector<int32_t>{7, 8, 9}));
  EXPECT_EQ(sound.Sounds(qvr1::testing::FighterBank(0)), std::vector<int32_t>{});
  // The next frame plays only what its keys add.
  sound.Clear();
  f.action_time = 5.0f;
  FighterMotionStep(FighterAddress(1));
  EXPECT_EQ(sound.Sounds(qvr1::testing::FighterBank(1)), std::vector<int32_t>{11});
  EXPECT_EQ(sound.Sounds(qvr1::testing::kFighterCommonBank), std::vector<int32_t>{});
}

TEST_F(MotionStepTest, StreamCodesPauseResumeAndStart) {
  qvr1::testing::GuestRegion rows(0x1000);
  const uint32_t row7 = rows.address();
  const uint32_t row20 = rows.address() + 0x100;
  for (int16_t i = 0; i < 8; ++i) {
    rex::Store<int16_t>(row7 + 2 * i, static_cast<int16_t>(700 + i));
    rex::Store<int16_t>(row20 + 2 * i, static_cast<int16_t>(2000 + i));
  }
  rex::Store<uint32_t>(kFighterStreamTableAddress + 4 * 7, row7);
  rex::Store<uint32_t>(kFighterStreamTableAddress + 4 * 20, row20);
  struct Case {
    int32_t player;
    int16_t character, variant;
    int32_t code;
    std::vector<std::string> steps;
    bool voice_stopped;  // the fighter's voice cue
    uint32_t entry;      // of StreamPlay
  };
  const Case cases[] = {
      {0, 7, 0, 2005, {"StreamPause", "StreamPlay"}, false, 705},
      {1, 7, 0, 1500, {"StreamPause"}, true, 0},
      {1, 7, 3, 3, {"StreamStop", "StreamPlay"}, true, 703},
      {0, 23, 3, 2001, {"StreamPause", "StreamPlay"}, false, 2001},
      {0, 23, 0, 2001, {}, false, 0},  // row 23 has no entries: logged, nothing plays
  };
  constexpr int32_t kVoiceSlot = 2;
  constexpr uint32_t kVoiceSound = 9;
  const qvr1::testing::SoundDriverRig sound({kVoiceSlot});
  for (const Case& c : cases) {
    FighterWork& f = Fighter(c.player);
    f.character = c.character;
    f.variant = c.variant;
    f.voice_cue.slot = kVoiceSlot;
    f.voice_cue.sound = kVoiceSound;
    sound.Clear();
    SoundCommandReplayCue(rex::GuestAddressOf(&f.voice_cue), 1.0f, 0.0f);
    sound.Tick();
    recorder_.heard.clear();
    FighterStreamCommand(FighterAddress(c.player), c.code);
    EXPECT_EQ(Heard(), c.steps) << c.code;
    EXPECT_EQ(sound.Sounding(kVoiceSlot), c.voice_stopped ? std::vector<int32_t>{} : std::vector<int32_t>{kVoiceSound})
        << c.code;
    for (const auto& step : recorder_.heard) {
      if (step.name == "StreamPause" || step.name == "StreamPlay" || step.name == "StreamStop") {
        EXPECT_EQ(std::get<int32_t>(step.arguments[0]), c.player + 1) << c.code;
      }
      if (step.name == "StreamPause") {
        EXPECT_EQ(std::get<int32_t>(step.arguments[1]), c.code >= 2000 ? 1 : 0) << c.code;
      }
      if (step.name == "StreamPlay") {
        EXPECT_EQ(std::get<uint32_t>(step.arguments[1]), c.entry) << c.code;
      }
    }
  }
}

TEST_F(MotionStepTest, ModelHasMotionWantsABoundClipWithTracks) {
  // Slot 2 (bank 3) holds three clips; the first is left without track data.
  MotionSetClip(*rex::GuestPtr<MotionSet>(overlay_set_), 0)->tracks = 0;
  struct Case {
    uint32_t id;
    int32_t has;
  };
  const Case cases[] = {{0x30001, 1}, {0x30000, 0}, {0x30003, 0}, {0x20000, 0}, {0x00001, 0}, {0x110001, 0}};
  for (const Case& c : cases) EXPECT_EQ(ModelHasMotion(model_, c.id), c.has) << std::hex << c.id;
}

TEST_F(MotionStepTest, PosesFromTheMotionAndOverlaysAndBlends) {
  // A fresh model at rest each case: the world heights are those of the clips
  // (n0 from the action clip, n1 from the overlay) blended into the rest pose
  // by the weight.
  struct Case {
    const char* what;
    uint32_t flags;
    int16_t overlay_a, overlay_b;
    float blend, blend_rate, time_step, speed;
    uint32_t root_mode;
    uint32_t last_motion;  // the motion player A was left on
    float weight, blend_after, state_time, after_timer;
    bool overlaid;
  };
  constexpr uint32_t kAction = 0x10000;
  const Case cases[] = {
      {"half blend", 0x4, -1, -1, 0.5f, 0.25f, 1.0f, 1.0f, 0x4, kAction, 0.5f, 0.75f, 1.0f, 4.0f, false},
      {"faster time", 0xC, -1, -1, 0.5f, 0.25f, 1.0f, 2.0f, 0x8, kAction, 0.625f, 1.0f, 2.0f, 3.0f, false},
      {"new action", 0, -1, -1, 0.0f, 0.5f, 1.0f, 1.0f, 0, kAction, 0.0f, 0.5f, 1.0f, 4.0f, false},
      {"whole", 0, -1, -1, 1.0f, 0.5f, 1.0f, 1.0f, 0, kAction, 1.0f, 1.0f, 1.0f, 4.0f, false},
      {"time stands in the battle", 0, -1, -1, 0.5f, 0.5f, 0.0f, 1.0f, 0, kAction, 0.0f, 0.5f, 0.0f, 5.0f, false},
      {"an overlay the model holds", 0, 1, -1, 1.0f, 0.5f, 1.0f, 1.0f, 0, 0x30001, 1.0f, 1.0f, 1.0f, 4.0f, true},
      {"an overlay the model lacks", 0, 5, -1, 1.0f, 0.5f, 1.0f, 1.0f, 0, kAction, 1.0f, 1.0f, 1.0f, 4.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = PosedModel();
    const TestMotionTable table({TestAction{.flags = c.flags, .overlay_a = c.overlay_a, .overlay_b = c.overlay_b}});
    InstanceAt(model_).height_mode = 0x3;
    Work().time_step = c.time_step;
    Fighter(0).motion_speed = c.speed;
    Fighter(0).pose_blend = c.blend;
    Fighter(0).pose_blend_rate = c.blend_rate;
    Fighter(0).state_time = 0.0f;
    Fighter(0).after_timer = 5.0f;
    StepAt(table, 2.0f);
    EXPECT_EQ(Height(0), kActionHeight * c.weight) << "the action clip, blended and in the world matrices";
    EXPECT_EQ(Height(1), c.overlaid ? kOverlayHeight * c.weight : 0.0f) << "the overlay over the action";
    EXPECT_EQ(InstanceAt(model_).players[0].motion_id, c.last_motion);
    EXPECT_EQ(InstanceAt(model_).height_mode, 0x3u | c.root_mode);
    EXPECT_EQ(Fighter(0).pose_blend, c.blend_after);
    EXPECT_EQ(Fighter(0).state_time, c.state_time);
    EXPECT_EQ(Fighter(0).after_timer, c.after_timer);
  }
}

TEST_F(MotionStepTest, ScriptControlFramesAndTheFocusPoint) {
  const TestMotionTable table({TestAction{}});
  Fighter(0).round_state = 0xFF;
  Fighter(0).script_control_frames = 0x7FFF;
  StepAt(table, 1.0f);
  EXPECT_EQ(Fighter(0).script_control_frames, -0x8000);
  Fighter(0).round_state = 2;
  FighterMotionStep(FighterAddress(0));
  EXPECT_EQ(Fighter(0).script_control_frames, 0);

  struct Case {
    uint8_t state, airborne;
    float x, y, z;
  };
  // Position (1, 2, 3), reference point 0 (10, 20, 30).
  const Case cases[] = {{0, 0, 1.0f, 2.0f + kGroundHeight, 3.0f},
                        {1, 1, 1.0f, 2.0f + kAirHeight, 3.0f},
                        {2, 0, 10.0f, 2.0f + kGroundHeight, 30.0f},
                        {14, 0, 10.0f, 20.0f, 30.0f},
                        {15, 1, 10.0f, 20.0f, 30.0f}};
  for (const Case& c : cases) {
    FighterWork& f = Fighter(0);
    f.position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    f.ref_points[0] = Vec4{10.0f, 20.0f, 30.0f, 1.0f};
    f.action_state = c.state;
    f.glow_points[0] = c.airborne;
    FighterUpdateFocusPoint(FighterAddress(0));
    EXPECT_EQ(f.camera_anchor.x, c.x) << int{c.state};
    EXPECT_EQ(f.camera_anchor.y, c.y) << int{c.state};
    EXPECT_EQ(f.camera_anchor.z, c.z) << int{c.state};
    EXPECT_EQ(f.camera_anchor.w, 1.0f) << int{c.state};
  }
}

}  // namespace
