// The fighter script commands of extension set 1, reached by number through
// the interpreter's extension tables on a battle script thread: one table of
// pushed words, the services each command asks for, the fields it leaves and
// its result slot; the waits frame by frame on the script clock; the
// placement, turn and move geometry; the small effect's records; the streams.
// The state entries the commands make are noted by a routine in every slot of
// the fighters' entry table, beside the steps heard; the sounds they play are
// read from the sound rig.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/round/round_clock_commands.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/script_commands/fighter_script_commands.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/instance/model_instance.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/game/battle/attach_part_tables.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

// The recorder that hears the commands' steps; the entry routine notes the states entered in it.
qvr1::testing::StepRecorder* gScriptCommandsHeard = nullptr;
void ScriptCommandsTestEntry(uint32_t fighter, int32_t state) {
  gScriptCommandsHeard->heard.push_back({"state entry", {StepValue{fighter}, StepValue{state}}});
}
REX_FUNC(ScriptCommandsTestEntry);

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::StepArguments;

constexpr float kWaitBias = 0.5f;
constexpr float kFloor = 7.0f;
constexpr float kPointSpeed = 4.0f;
constexpr float kStalePoint = -12345.0f;  // a reference point's x before the points are placed again
constexpr uint32_t kStaleDelta = 0x1357;  // a facing delta before the facing is measured again
constexpr uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }
constexpr uint32_t W(int32_t v) { return static_cast<uint32_t>(v); }

class FighterScriptCommandsTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    noted_.emplace();
    rex::Store<float>(fc::kRoundClockHalf, kWaitBias);
    rex::Store<float>(fc::kAngleToRadians, 2.0f * std::numbers::pi_v<float> / 65536.0f);
    rex::Store<float>(fc::kPointSpeed, kPointSpeed);
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins.IfAsked("EffectStageFighterUpdate") = qvr1::testing::Gives(kFloor);
    recorder_.stand_ins.IfAsked("StreamPlay") = qvr1::testing::Gives(int32_t{0});
    // A launch asks the stage which of its parts the fighter met: none.
    recorder_.stand_ins.IfAsked("EffectPartsUpdateB") = qvr1::testing::Gives(int32_t{0});
    sound_.emplace();
    FighterStateTablesFill();
    entries_ = *gStateEntryTable;
    gScriptCommandsHeard = &recorder_;
    for (auto& slot : gStateEntryTable->slots) slot = rex::GuestAddressOfFunction<&ScriptCommandsTestEntry>();
    ASSERT_TRUE(LoadFighters(recorder_)) << "both fighters have their models";
    script_.emplace();
    BattleScriptCommandsFill();
    Work().sequence_fighter = FighterAt(0);
    Work().sequence_opponent = FighterAt(1);
  }

  void TearDown() override {
    sound_.reset();
    FighterTerm();
    *gStateEntryTable = entries_;
    gScriptCommandsHeard = nullptr;
    FighterCoreTest::TearDown();
  }

  // Runs the command with the words (word 0 first) and checks that it left
  // the stack pointer and the words where they were.
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) {
    ScriptThread& t = ScriptThreadAt(script_->thread());
    for (auto w = words.rbegin(); w != words.rend(); ++w) ScriptPushWord(t, *w);
    const uint32_t sp = t.v[kRegStack];
    recorder_.heard.clear();
    const uint32_t result = ScriptCallCommand(script_->work(), script_->thread(), number << 8 | kScriptCallCommand);
    EXPECT_EQ(uint32_t{t.v[kRegStack]}, sp) << "the stack pointer moved";
    for (size_t k = 0; k < words.size(); ++k) EXPECT_EQ(ScriptPopWord(t), words[k]) << "stack word " << k;
    return result & 0xFF;
  }
  // The steps the last command asked for, as "Name(arguments)" with the fighters as F0 and F1.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const auto& step : recorder_.heard) {
      if (step.name == "EffectPartsUpdateB") continue;  // a launch's question to the stage, answered above
      std::string s = step.name + "(";
      for (size_t i = 0; i < step.arguments.size(); ++i) {
        if (i != 0) s += ", ";
        const StepValue& v = step.arguments[i];
        if (const auto* u = std::get_if<uint32_t>(&v)) {
          const int32_t p = FighterIndexOf(*u);
          s += p >= 0 ? "F" + std::to_string(p) : std::to_string(*u);
        } else if (const auto* n = std::get_if<int32_t>(&v)) {
          s += std::to_string(*n);
        } else if (const auto* f = std::get_if<float>(&v)) {
          char text[32];
          std::snprintf(text, sizeof(text), "%g", static_cast<double>(*f));
          s += text;
        }
      }
      out.push_back(s + ")");
    }
    return out;
  }
  // Marks the fighter's skeleton and reference points, so that a rebuild of either shows.
  static void MarkSkeleton(int32_t p) {
    FighterRootPose(FighterAt(p))->matrix = Matrix44{};
    for (Vec4& point : Fighter(p).ref_points) point = Vec4{kStalePoint, kStalePoint, kStalePoint, 1.0f};
  }
  // The root's matrix was rebuilt since the mark.
  static bool SkeletonRebuilt(int32_t p) { return float{FighterRootPose(FighterAt(p))->matrix.m[15]} == 1.0f; }
  // Every reference point was placed again since the mark.
  static bool PointsPlaced(int32_t p) {
    for (const Vec4& point : Fighter(p).ref_points) {
      if (float{point.x} == kStalePoint) return false;
    }
    return true;
  }
  ScriptThread& Thread() const { return ScriptThreadAt(script_->thread()); }
  ScriptTaskWork& Wait() const { return ScriptWorkAt(script_->work()); }

  std::optional<qvr1::testing::BattleScriptThread> script_;
  std::optional<qvr1::testing::FighterSoundRig> sound_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  FighterStateTable entries_{};
};

TEST_F(FighterScriptCommandsTest, EachCommandTakesItsWordsAndLeavesItsFieldsAndResult) {
  struct CommandCase {
    const char* what;
    uint32_t number;
    std::vector<uint32_t> words;
    std::vector<std::string> steps;
    std::function<void()> before = {};  // may be empty
    std::function<void()> check = {};   // may be empty
    std::optional<int32_t> v0 = {};
    std::optional<float> f0 = {};
  };
  FighterWork& f0 = Fighter(0);
  FighterWork& f1 = Fighter(1);
  using qvr1::testing::FighterBank;
  // Each fighter's voice sounds (sound 7), nothing else.
  auto sound_voices = [&] {
    sound_->Clear();
    for (FighterWork* f : {&f0, &f1}) qvr1::testing::SoundFighterVoice(*f, 7);
  };
  // The sounds still sounding, with their banks, bank by bank.
  auto expect_sounds = [&](const std::vector<qvr1::testing::SlotSound>& expected) {
    std::vector<qvr1::testing::SlotSound> sounding;
    for (const int32_t bank : {qvr1::testing::kFighterCommonBank, FighterBank(0), FighterBank(1)}) {
      for (const int32_t sound : sound_->Sounding(bank)) sounding.push_back({bank, sound});
    }
    EXPECT_EQ(sounding, expected);
  };
  // Battle kind 4 refills a fighter's health when its hits are settled.
  auto refillable = [&] {
    Work().params.battle_kind = 4;
    f0.health = 1.0f;
    f0.max_health = 50.0f;
  };
  auto expect_refilled = [&](const FighterWork& f) {
    EXPECT_EQ(float{f.health}, 50.0f) << "the hits were settled";
    Work().params.battle_kind = 0;
  };
  auto points = [&] {
    f1.position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    for (int32_t k = 0; k < kFighterRefPointCount; ++k)
      f1.ref_points[k] = Vec4{10.0f * k, 10.0f * k + 1, 10.0f * k + 2, 1};
  };
  const CommandCase cases[] = {
      {"reset state", kScriptCmdFighterResetState, {1}, {"state entry(F1, 0)"}},
      {"contact weights x, y, z, w pushed in that order",
       kScriptCmdFighterSetVector36752,
       {F(4), F(3), F(2), F(1), 1},
       {},
       {},
       [&] {
         EXPECT_EQ(float{f1.contact_weights[0]}, 1.0f);
         EXPECT_EQ(float{f1.contact_weights[3]}, 4.0f);
       }},
      {"form change: option bit and state 16",
       kScriptCmdFighterStartFormChange,
       {3, 0},
       {"state entry(F0, 16)"},
       [&] { f0.action_state = 2; },
       [&] {
         EXPECT_EQ(f0.state_action_played, 1);
         EXPECT_EQ(float{f0.mash_recovery_timer}, 3.0f);
       }},
      {"form change in state 16: only the timer",
       kScriptCmdFighterStartFormChange,
       {-4 & 0xFFFFFFFF, 0},
       {},
       [&] {
         f0.action_state = 16;
         f0.state_action_played = 7;
       },
       [&] {
         EXPECT_EQ(f0.state_action_played, 7);
         EXPECT_EQ(float{f0.mash_recovery_timer}, -4.0f);
       }},
      {"contact lift",
       kScriptCmdFighterSetFloat36772,
       {F(2.5f), 0},
       {},
       {},
       [&] { EXPECT_EQ(float{f0.contact_lift}, 2.5f); }},
      {"reset skill value from the parameters' +26",
       kScriptCmdFighterResetSkillValue,
       {1},
       {},
       [&] { Work().params.fighter_params[1].value_b = -12; },
       [&] { EXPECT_EQ(float{f1.health}, -12.0f); }},
      {"root motion mask: the skeleton and the points rebuilt",
       kScriptCmdFighterSetRootMotionMask,
       {6, 1},
       {},
       [&] { MarkSkeleton(1); },
       [&] {
         EXPECT_EQ(uint32_t{f1.root_motion_flags}, 6u);
         EXPECT_TRUE(SkeletonRebuilt(1));
         EXPECT_TRUE(PointsPlaced(1));
       }},
      {"start sequence: a hit of 40 taken from the health, its damage the result",
       kScriptCmdFighterStartSequence,
       {40, 0, 0},
       {},
       [&] {
         f0.health = 100.0f;
         f0.max_health = 100.0f;
       },
       [&] { EXPECT_EQ(float{f0.health}, 60.0f); },
       40},
      {"airborne set: mask 3",
       kScriptCmdFighterSetAirborne,
       {1, 0},
       {},
       [&] { MarkSkeleton(0); },
       [&] {
         EXPECT_EQ(f0.glow_points[0], 1);
         EXPECT_EQ(uint32_t{f0.root_motion_flags}, 3u);
         EXPECT_TRUE(SkeletonRebuilt(0));
       }},
      {"airborne cleared: mask 9",
       kScriptCmdFighterSetAirborne,
       {0, 0},
       {},
       [&] {
         f0.glow_points[0] = 1;
         MarkSkeleton(0);
       },
       [&] {
         EXPECT_EQ(uint32_t{f0.root_motion_flags}, 9u);
         EXPECT_TRUE(SkeletonRebuilt(0));
       }},
      {"airborne unchanged: no rebuild",
       kScriptCmdFighterSetAirborne,
       {1, 0},
       {},
       [&] {
         f0.glow_points[0] = 1;
         f0.root_motion_flags = 0;
         MarkSkeleton(0);
       },
       [&] {
         EXPECT_EQ(uint32_t{f0.root_motion_flags}, 0u);
         EXPECT_FALSE(SkeletonRebuilt(0));
       }},
      {"floor clearance",
       kScriptCmdFighterGetFloorClearance,
       {0},
       {"EffectStageFighterUpdate(5, 6, 0)"},
       [&] {
         f0.ref_points[0] = Vec4{5.0f, 9.5f, 6.0f, 1.0f};
       },
       {},
       {},
       2.5f},
      {"skill value truncated", kScriptCmdFighterGetSkillValue, {0}, {}, [&] { f0.health = -7.9f; }, {}, -7},
      {"energy 12.9", kScriptCmdFighterGetEnergy, {0}, {}, [&] { f0.energy = 12.9f; }, {}, 12},
      {"energy -0.5", kScriptCmdFighterGetEnergy, {0}, {}, [&] { f0.energy = -0.5f; }, {}, 0},
      {"energy NaN", kScriptCmdFighterGetEnergy, {0}, {}, [&] { f0.energy = std::nanf(""); }, {}, INT32_MIN},
      {"hide for 0", kScriptCmdFighterSetFlag42553, {0, 1}, {}, {}, [&] { EXPECT_EQ(f1.hide_byte, 1); }},
      {"no hide for -1",
       kScriptCmdFighterSetFlag42553,
       {W(-1), 1},
       {},
       [&] { f1.hide_byte = 1; },
       [&] { EXPECT_EQ(f1.hide_byte, 0); }},
      {"point x of 3", kScriptCmdFighterGetPointX, {3, 1}, {}, points, {}, {}, 30.0f},
      {"point y of 19", kScriptCmdFighterGetPointY, {19, 1}, {}, points, {}, {}, 191.0f},
      {"point y of 20: the root", kScriptCmdFighterGetPointY, {20, 1}, {}, points, {}, {}, 2.0f},
      {"point z of -1: the root", kScriptCmdFighterGetPointZ, {W(-1), 1}, {}, points, {}, {}, 3.0f},
      {"action", kScriptCmdFighterGetAction, {1}, {}, [&] { f1.action_word = 0x8123u; }, {}, 0x8123},
      {"character", kScriptCmdFighterGetCharacter, {1}, {}, [&] { f1.character = -3; }, {}, -3},
      {"airborne read as signed", kScriptCmdFighterGetAirborne, {1}, {}, [&] { f1.glow_points[0] = 0xFF; }, {}, -1},
      {"form", kScriptCmdFighterSetForm, {2, 1}, {}, {}, [&] { EXPECT_EQ(f1.form, 2); }},
      {"count skill",
       kScriptCmdFighterCountSkill,
       {44, 0},
       {},
       [&] {
         FighterParams& list = *rex::GuestPtr<FighterParams>(f0.params);
         const int16_t ids[] = {44, 9, 44, 44};
         list.skill_count = 4;
         for (int32_t k = 0; k < 4; ++k) list.skill_ids[k] = ids[k];
       },
       {},
       3},
      {"event counter: the hits settled, the health refilled in battle kind 4",
       kScriptCmdFighterApplyEventCounter,
       {0},
       {},
       refillable,
       [&] { expect_refilled(f0); }},
      {"add energy 5: a cost of -5",
       kScriptCmdFighterAddEnergy,
       {5, 1},
       {},
       [&] {
         f1.energy = 10.0f;
         f1.energy_max = 100.0f;
       },
       [&] { EXPECT_EQ(float{f1.energy}, 15.0f); }},
      {"time step", kScriptCmdBattleGetTimeStep, {}, {}, [&] { Work().time_step = 0.25f; }, {}, {}, 0.25f},
      {"voice 50 of fighter 1: its stream and voice cut, its voice cue replayed on its bank",
       kScriptCmdFighterPlayVoice,
       {50, 1},
       {"StreamStop(2)"},
       [&] { sound_voices(); },
       [&] {
         expect_sounds({{FighterBank(0), 7}, {FighterBank(1), 50}});
       }},
      {"battle sound: the common bank",
       kScriptCmdBattlePlaySound,
       {9},
       {},
       [&] { sound_->Clear(); },
       [&] {
         expect_sounds({{qvr1::testing::kFighterCommonBank, 9}});
       }},
      {"fighter sound: fighter 0's bank",
       kScriptCmdFighterPlaySound,
       {9, 0},
       {},
       [&] { sound_->Clear(); },
       [&] {
         expect_sounds({{FighterBank(0), 9}});
       }},
      {"stop voice, not the stream",
       kScriptCmdFighterStopVoice,
       {1},
       {},
       [&] { sound_voices(); },
       [&] {
         expect_sounds({{FighterBank(0), 7}});
       }},
      {"stream stop", kScriptCmdStreamStop, {2}, {"StreamStop(2)"}},
      {"round marks",
       kScriptCmdFighterSetRoundMarks,
       {0},
       {},
       [&] {
         f0.recovery = 4;
         refillable();
       },
       [&] {
         EXPECT_EQ(Work().forced_winner, 2);
         EXPECT_EQ(f0.round_state, 255);
         EXPECT_EQ(f0.recovery, 0);
         expect_refilled(f0);
       }},
      {"held item slot of player 0: a0 + 1",
       kScriptCmdFighterSetByte42569,
       {4, 0},
       {},
       [&] { f0.held_item = 1; },
       [&] { EXPECT_EQ(f0.held_item_slot, 5); }},
      {"held item slot of player 1: its complement, by the opponent's flag",
       kScriptCmdFighterSetByte42569,
       {4, 1},
       {},
       [&] {
         f0.held_item = 1;
         f1.held_item = 0;
       },
       [&] { EXPECT_EQ(f1.held_item_slot, -5); }},
      {"held item slot without the flag",
       kScriptCmdFighterSetByte42569,
       {4, 1},
       {},
       [&] {
         f0.held_item = 0;
         f1.held_item_slot = 9;
       },
       [&] { EXPECT_EQ(f1.held_item_slot, 9); }},
      {"reset fighters: their points end",
       kScriptCmdBattleResetFighters,
       {},
       {},
       [&] {
         f0.points[0].active = 1;
         f1.points[3].active = 2;
       },
       [&] {
         EXPECT_EQ(f0.points[0].active, 0);
         EXPECT_EQ(f1.points[3].active, 0);
       }},
      {"swap sides",
       kScriptCmdBattleSwapSides,
       {},
       {},
       [&] {
         f0.side = 1;
         f1.side = 2;
       },
       [&] {
         EXPECT_EQ(f0.side, 2);
         EXPECT_EQ(f1.side, 1);
         EXPECT_EQ(Work().sides_swapped, 1);
       }},
      {"battle point x", kScriptCmdBattleGetPointX, {}, {}, [&] { Work().reference_point.x = -8.0f; }, {}, {}, -8.0f},
      {"battle point y", kScriptCmdBattleGetPointY, {}, {}, [&] { Work().reference_point.y = 6.0f; }, {}, {}, 6.0f},
      {"battle point z", kScriptCmdBattleGetPointZ, {}, {}, [&] { Work().reference_point.z = 0.5f; }, {}, {}, 0.5f},
      {"extra mode: low 16 bits",
       kScriptCmdFighterExtraSetMode,
       {0x10005, 1},
       {},
       {},
       [&] {
         EXPECT_EQ(uint32_t{gScenePlayers->players[1].mode}, 5u);
         gScenePlayers->players[1].mode = kAuraModeShowAll;
       }},
      {"extra stop of the layers at once",
       kScriptCmdFighterExtraStop,
       {1, 0},
       {},
       [&] {
         gScenePlayers->players[0].layered = 1;
         gScenePlayers->players[0].layered_layers[0].state = 1;
         gScenePlayers->players[0].layered_layers[0].timer = 7;
       },
       [&] {
         ScenePlayerRecord& r = gScenePlayers->players[0];
         EXPECT_EQ(uint32_t{r.layered_layers[0].state}, kAuraLayerFree);
         EXPECT_EQ(uint32_t{r.layered_layers[0].timer}, 0u);
         r.layered = 0;
       }},
      {"sync parts: the chains taken again from the pose",
       kScriptCmdBattleSyncParts,
       {},
       {},
       [&] {
         qvr1::testing::ClearAttachPartTables();
         AttachPartsInit(0u);
         qvr1::testing::DefineAttachPart(0, qvr1::testing::kFighterPatternNode);
         qvr1::testing::GiveAttachParts(f0.character, f0.variant, f0.model_slot, {0});
         AttachPartsCreate(FighterAt(0));
         ASSERT_EQ(gAttachPartWork->blocks[0].count, 1);
         gAttachPartWork->blocks[0].nodes[0].rotation = Matrix44{};  // an earlier capture
       },
       [&] {
         const AttachPartNode& r = gAttachPartWork->blocks[0].nodes[0];
         const PoseEntry& pose = *InstanceAt(f0.slot_instances[f0.model_slot]).pose_ptr[r.node];
         EXPECT_EQ(std::memcmp(&r.rotation, &pose.matrix, sizeof(Matrix44)), 0);
         AttachPartsTerm();
         qvr1::testing::ClearAttachPartTables();
       }},
      {"slow vibration: the first byte",
       kScriptCmdFighterVibrateSlow,
       {200u << 24 | 200u, 0},
       {"PadSetVibrationSlow(0, 200)"}},
      {"fast vibration of a word 200: level 0", kScriptCmdFighterVibrateFast, {200, 0}, {"PadSetVibrationFast(0, 0)"}},
      {"no pad: no vibration", kScriptCmdFighterVibrateSlow, {1u << 24, 1}, {}, [&] { f1.command.pad_slot = -1; }},
      {"clear pad of port 2", kScriptCmdFighterClearPad, {1}, {"PadClearInput(2)"}, [&] { f1.command.pad_slot = 2; }},
      {"dash",
       kScriptCmdFighterStartDash,
       {F(-90.0f), F(30.0f), 0x103, 1},
       {"state entry(F1, 18)"},
       {},
       [&] {
         EXPECT_EQ(float{f1.react_d}, 30.0f);
         EXPECT_EQ(f1.react_e, 3);
         EXPECT_EQ(int32_t{f1.launch_pitch}, -16384);
       }},
      {"attach",
       kScriptCmdFighterAttachToOpponent,
       {F(180.0f), 0x10005, 2, 0},
       {},
       {},
       [&] {
         EXPECT_EQ(f0.hold_point, 2);
         EXPECT_EQ(f0.holder_point, 5);
         EXPECT_EQ(int32_t{f0.hold_facing_offset}, -32768) << "half a turn, low 16 bits signed";
       }},
      {"a player outside the two does nothing", kScriptCmdFighterResetState, {2}, {}},
      {"a negative player does nothing", kScriptCmdFighterGetEnergy, {W(-1)}, {}, {}, {}, 99},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    Thread().v[0] = 99;
    Thread().f[0] = 99.0f;
    if (c.before) c.before();
    EXPECT_EQ(Run(c.number, c.words), kScriptContinue);
    EXPECT_EQ(Heard(), c.steps);
    if (c.check) c.check();
    EXPECT_EQ(int32_t(uint32_t{Thread().v[0]}), c.v0.value_or(99));
    EXPECT_EQ(float{Thread().f[0]}, c.f0.value_or(99.0f));
  }
}

TEST_F(FighterScriptCommandsTest, WaitsHoldTheThreadForExactFramesOfTheScriptClock) {
  struct WaitCase {
    const char* what;
    uint32_t number;
    int32_t target;
    std::vector<float> steps;  // the time step of each frame after the command's
    int32_t held;              // later frames the hook holds the thread
  };
  const WaitCase cases[] = {
      {"4 units at a step of 1: the command's frame and 3 more", kScriptCmdWaitFor, 4, {1, 1, 1, 1, 1, 1}, 3},
      {"0 units: only the command's frame", kScriptCmdWaitFor, 0, {1, 1}, 0},
      {"3 units with two frames of step 0", kScriptCmdWaitFor, 3, {1, 0, 0, 1, 1, 1, 1}, 4},
      {"until 13 from 10", kScriptCmdWaitUntil, 13, {1, 1, 1, 1, 1}, 2},
      {"until a value already passed", kScriptCmdWaitUntil, 5, {1, 1}, 0},
  };
  for (const WaitCase& wc : cases) {
    SCOPED_TRACE(wc.what);
    Work().battle_clock = 10.0f;
    EXPECT_EQ(Run(wc.number, {W(wc.target)}), kScriptWaitResume) << "the command's own frame stops the thread";
    int32_t held = 0;
    for (const float step : wc.steps) {
      Work().battle_clock = float{Work().battle_clock} + step;
      const uint32_t hook = Wait().pre_hook_b;
      ASSERT_NE(hook, 0u);
      if (rex::GuestCall<uint32_t>(hook, script_->work(), script_->thread()) == kScriptContinue) break;
      ++held;
    }
    EXPECT_EQ(held, wc.held);
    EXPECT_EQ(uint32_t{Wait().pre_hook_b}, 0u) << "the hook is cleared when the wait ends";
  }
}

TEST_F(FighterScriptCommandsTest, PlacementTurnsAndMovesFollowTheirModes) {
  FighterWork& f0 = Fighter(0);
  FighterWork& f1 = Fighter(1);
  auto near = [](const Vec4& v, float x, float y, float z) {
    EXPECT_NEAR(float{v.x}, x, 1e-3f);
    EXPECT_NEAR(float{v.y}, y, 1e-3f);
    EXPECT_NEAR(float{v.z}, z, 1e-3f);
  };
  const uint32_t quarter = 0x4000;  // facing +x
  f0.position = Vec4{5.0f, 1.0f, 5.0f, 1.0f};
  f0.facing = quarter;
  f1.position = Vec4{-3.0f, 0.0f, 2.0f, 1.0f};
  f1.facing = 0;
  Work().reference_point = Vec4{100.0f, 50.0f, 0.0f, 1.0f};
  struct PlaceCase {
    const char* what;
    int32_t mode;
    Vec4 offset;
    float x, y, z;
  };
  const PlaceCase places[] = {
      {"the world on the floor", 0, {1, 0, 2, 1}, 1, kFloor, 2},
      {"the world without floor", 0x100, {0, 0, 0, 1}, 0, 0, 0},
      {"the battle point", 1, {0, 10, 0, 1}, 100, 60, 0},
      {"the opponent, turned by its facing", 3, {0, 0, 2, 1}, -3, 0, 4},
      {"itself with no offset", 2, {0, 0, 0, 1}, -3, 0, 4},
      {"itself, turned a quarter", 2, {0, 0, 1, 1}, -2, 0, 4},
  };
  for (const PlaceCase& pc : places) {
    SCOPED_TRACE(pc.what);
    MarkSkeleton(0);
    Run(kScriptCmdFighterPlace, {F(pc.offset.z), F(pc.offset.y), F(pc.offset.x), W(pc.mode), 0});
    near(f0.position, pc.x, pc.y, pc.z);
    EXPECT_TRUE(PointsPlaced(0)) << "the points follow the fighter";
  }
  MarkSkeleton(0);
  Run(kScriptCmdFighterPlace, {0, 0, 0, 4, 0});
  near(f0.position, -2, 0, 4);
  EXPECT_FALSE(PointsPlaced(0)) << "mode 4 has no base point: nothing happens";

  // Turns: set, from the opponent's facing, about the pivot bone, and a mode that keeps the facing. Each
  // places the points again, then measures the facing against the opponent from them.
  const auto turn = [&](float degrees, uint32_t mode) {
    MarkSkeleton(0);
    f0.facing_delta = kStaleDelta;
    Run(kScriptCmdFighterTurn, {F(degrees), mode, 0});
    EXPECT_TRUE(PointsPlaced(0)) << "mode " << mode;
    const float dx = float{f1.ref_points[1].x} - float{f0.ref_points[1].x};
    const float dz = float{f1.ref_points[1].z} - float{f0.ref_points[1].z};
    const uint32_t toward = static_cast<uint16_t>(FighterAngleOf(dx, dz));
    EXPECT_EQ(uint32_t{f0.facing_delta}, (toward - static_cast<uint32_t>(static_cast<int16_t>(f0.facing))) & 0xFFFFu)
        << "mode " << mode << ": the facing measured from the placed points";
  };
  turn(90.0f, 1);
  EXPECT_EQ(uint32_t{f0.facing}, 0x4000u);
  f1.facing = 0xC000;
  turn(90.0f, 3);
  EXPECT_EQ(uint32_t{f0.facing}, 0u) << "three quarters and one wrap to 0";
  turn(45.0f, 7);
  EXPECT_EQ(uint32_t{f0.facing}, 0u) << "mode 7 keeps the facing";
  // The pivot 1 unit ahead (+z at facing 0) stays where it is through a quarter turn.
  auto& memory = rex::memory::GuestMemory::Instance();
  const uint32_t loaded_model = f0.model_instance;
  const uint32_t model = memory.Allocate(rex::memory::Arena::kHeap, sizeof(ModelInstance), 16);
  const uint32_t pose = memory.Allocate(rex::memory::Arena::kHeap, sizeof(PoseEntry), 16);
  rex::GuestPtr<PoseEntry>(pose)->translation = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestPtr<ModelInstance>(model)->base_node = 0;
  rex::GuestPtr<ModelInstance>(model)->pose_ptr[0] = pose;
  f0.model_instance = model;
  f0.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Run(kScriptCmdFighterTurn, {F(90.0f), 2, 0});
  EXPECT_EQ(uint32_t{f0.facing}, 0x4000u);
  near(f0.position, -1, 0, 1);
  rex::GuestPtr<ModelInstance>(model)->base_node = -1;
  Run(kScriptCmdFighterTurn, {F(90.0f), 2, 0});
  EXPECT_EQ(uint32_t{f0.facing}, 0x4000u) << "no pivot bone: the facing stays";
  f0.model_instance = loaded_model;
  memory.Free(pose);
  memory.Free(model);

  // A scripted move with a launch and a goal beside the opponent: entry option 3, both set.
  *gScriptPlayer0Action = 0;
  f1.position = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
  f1.facing = 0;
  Run(kScriptCmdFighterSetMoveParams, {0, F(6.0f), F(12.0f), F(2.0f), F(0.0f), F(0.0f), 3});
  Run(kScriptCmdFighterScriptedMove, {0x8040, 0x10 | 0x20 | 0x8 | 0x1, 1});
  EXPECT_EQ(Heard(), std::vector<std::string>{"state entry(F1, 13)"});
  EXPECT_EQ(f1.state_action_played, 3);
  EXPECT_EQ(uint32_t{f1.action_word}, 0x8040u);
  EXPECT_EQ(float{f1.move_duration}, 12.0f);
  EXPECT_EQ(float{f1.pose_blend}, 1.0f);
  EXPECT_EQ(float{f1.pose_blend_rate}, 0.0f);
  EXPECT_EQ(f1.motion_hold_mode, 1);
  near(f1.launch_velocity, 6, 0, 0);  // (0, 0, 6) turned by player 0's quarter facing
  near(f1.move_from, 10, 0, 0);
  near(f1.launch_contact_point, 1, 0, 1);  // (0, 0, 2) turned by player 0's facing and added to its root
  EXPECT_EQ(uint32_t{*gScriptPlayer0Action}, 0u) << "player 1 leaves player 0's action";
  Run(kScriptCmdFighterSetMoveParams, {0, 0, 0, F(1.0f), F(0.0f), F(1.0f), 0});
  MarkSkeleton(0);
  Run(kScriptCmdFighterScriptedMove, {0x8041, 0x20 | 0x2, 0});
  EXPECT_TRUE(SkeletonRebuilt(0)) << "the root motion's rebuild";
  EXPECT_EQ(Heard(), (std::vector<std::string>{"EffectStageFighterUpdate(1, 1, 0)", "state entry(F0, 13)"}));
  near(f0.launch_contact_point, 1, kFloor, 1);
  EXPECT_EQ(f0.state_action_played, 3);
  EXPECT_EQ(uint32_t{*gScriptPlayer0Action}, 0x8041u);
  EXPECT_EQ(float{f0.pose_blend_rate}, 0.1f);

  // A push back straight away from the opponent, and one of speed 0.
  f0.ref_points[0] = Vec4{0.0f, 3.0f, 0.0f, 1.0f};
  f1.ref_points[0] = Vec4{0.0f, 0.0f, 4.0f, 1.0f};
  Run(kScriptCmdFighterPushBack, {F(2.0f), 5, 0});
  near(f0.launch_velocity, 0, 0, -2);
  EXPECT_EQ(f0.state_action_played, 5);
  Run(kScriptCmdFighterPushBack, {F(0.0f), 5, 0});
  near(f0.launch_velocity, 0, 0, 0);
  EXPECT_EQ(Heard(), std::vector<std::string>{"state entry(F0, 15)"});

  // A point task along the line between two points, flying straight, and a steered one with equal points.
  Run(kScriptCmdFighterStartPointTask, {F(4.0f), F(1.0f), F(0.0f), F(0.0f), F(1.0f), F(0.0f), 0, 1});
  const FighterPoint& straight = f1.points[0];
  EXPECT_EQ(straight.active, 1) << "a life of 1";
  EXPECT_EQ(straight.kind, 2) << "straight";
  near(straight.point, 0, 1, 0);
  near(straight.velocity, 0, 0, kPointSpeed);
  Run(kScriptCmdFighterStartPointTask, {F(1.0f), F(1.0f), F(1.0f), F(1.0f), F(1.0f), F(1.0f), 1, 0});
  const FighterPoint& steered = f0.points[0];
  EXPECT_EQ(steered.active, 1);
  EXPECT_EQ(steered.kind, 0) << "steered at the opponent";
  near(steered.point, 1, 1, 1);
  near(steered.velocity, 0, 0, 0);
}

TEST_F(FighterScriptCommandsTest, TheSmallEffectCommandsFillTheRequestAndCarryTheKeptVector) {
  BattleWork& w = Work();
  auto fields = [&] {
    std::vector<int16_t> out;
    for (const auto& v : w.fx_request) out.push_back(v);
    return out;
  };
  Run(kScriptCmdBattleFxPreset, {});
  EXPECT_EQ(fields(), (std::vector<int16_t>{0, 0, 2, 2, 0, 1, 0, 0}));
  Run(kScriptCmdBattleSetFxVector, {F(4.0f), F(3.0f), F(2.0f), F(1.0f)});
  struct ConfigureCase {
    uint32_t selector;
    int16_t first, second;
  };
  for (const ConfigureCase& cc : {ConfigureCase{0x23, 0, 1}, {0x00, 3, 3}, {0x14, 2, 2}, {0x41, 0, 0}}) {
    SCOPED_TRACE(cc.selector);
    Run(kScriptCmdBattleFxConfigure, {F(9.0f), F(8.0f), F(2.75f), F(6.0f), F(5.0f), F(4.0f), cc.selector, 0x10007});
    EXPECT_EQ(fields(), (std::vector<int16_t>{1, 7, cc.first, cc.second, 2, 0, 0, 0}));
    const auto* block = reinterpret_cast<const rex::be<float>*>(w.fx_params);
    const std::vector<float> floats(block, block + 16);
    EXPECT_EQ(floats, (std::vector<float>{4, 5, 6, 1, 2.75f, 8, 9, 1, 1, 2, 3, 4, 0, 0, 0, 0}));
  }
  auto shakes = [] {
    std::vector<Vec4> out;
    const uint32_t shake = rex::GuestAddressOfFunction<&BattleFxShakeTask>();
    for (uint32_t t = gTaskList->head.next; t != gTaskList.address() + offsetof(TaskList, tail);
         t = rex::GuestPtr<TaskRecord>(t)->next) {
      const TaskRecord& task = *rex::GuestPtr<TaskRecord>(t);
      if (task.update == shake)
        out.push_back(rex::GuestPtr<BattleFxShakeWork>(rex::GuestAddressOf(&task.work))->velocity);
    }
    return out;
  };
  Run(kScriptCmdBattleFxCreate, {F(0.5f), F(0.25f), F(3.0f), F(2.0f), F(7.0f)});
  ASSERT_EQ(shakes().size(), 1u);
  EXPECT_EQ(float{shakes()[0].x}, 7.0f);
  EXPECT_EQ(float{shakes()[0].w}, 1.0f);
  Run(kScriptCmdBattleFxEnd, {});
  EXPECT_TRUE(shakes().empty());
  Run(kScriptCmdBattleFxEnd, {});
  EXPECT_TRUE(shakes().empty()) << "ending with none is harmless";
}

TEST_F(FighterScriptCommandsTest, StreamCommandsPickChannelAndRowAndRefuseWhatTheTableLacks) {
  auto& memory = rex::memory::GuestMemory::Instance();
  const uint32_t row = memory.Allocate(rex::memory::Arena::kHeap, 16, 16);
  for (int32_t k = 0; k < 8; ++k) rex::Store<int16_t>(row + 2 * k, static_cast<int16_t>(500 + k));
  const uint32_t saved[3] = {rex::Load<uint32_t>(kFighterStreamTableAddress),
                             rex::Load<uint32_t>(kFighterStreamTableAddress + 4),
                             rex::Load<uint32_t>(kFighterStreamTableAddress + 20)};
  rex::Store<uint32_t>(kFighterStreamTableAddress + 4, row);   // character 1
  rex::Store<uint32_t>(kFighterStreamTableAddress + 20, row);  // row 5
  Fighter(1).character = 1;
  struct PlayCase {
    const char* what;
    int32_t index, source;
    std::vector<std::string> steps;
    int32_t channel;
  };
  const PlayCase plays[] = {
      {"fighter 1 on channel 2", 3, 1, {"StreamPause(2, 1)", "StreamPlay(2, 503, 0)"}, 2},
      {"row 5 on channel 3", 0, 105, {"StreamPause(3, 1)", "StreamPlay(3, 500, 0)"}, 3},
      {"row 0 has no entries", 0, 100, {}, -1},
      {"a row past the table", 0, 100 + 4096, {}, -1},
      {"a negative index", -1, 105, {}, -1},
      {"a player outside the two", 0, 7, {}, -1},
      {"the lowest source word", 0, INT32_MIN, {}, -1},
  };
  rex::Store<uint32_t>(kFighterStreamTableAddress, 0u);
  for (const PlayCase& pc : plays) {
    SCOPED_TRACE(pc.what);
    Run(kScriptCmdStreamPlay, {W(pc.index), W(pc.source)});
    EXPECT_EQ(Heard(), pc.steps);
    EXPECT_EQ(static_cast<int32_t>(uint32_t{Thread().v[0]}), pc.channel);
  }
  EXPECT_EQ(Work().stream_pause_marks[2], 2);
  EXPECT_EQ(Work().stream_pause_entries[2], 3);
  EXPECT_EQ(Work().stream_pause_rows[2], 1);
  EXPECT_EQ(Work().stream_pause_rows[3], 5);
  Run(kScriptCmdStreamResume, {2});
  EXPECT_EQ(Heard(), std::vector<std::string>{"StreamPause(2, 0)"});
  EXPECT_EQ(Work().stream_pause_marks[2], 0);
  for (const int32_t channel : {4, -1}) {
    Run(kScriptCmdStreamResume, {W(channel)});
    EXPECT_TRUE(Heard().empty()) << "channel " << channel << " is refused";
  }
  auto& volumes = gGameState->settings.volumes;
  volumes[0] = 0.8f;
  volumes[1] = 0.6f;
  volumes[2] = 0.4f;
  struct VolumeCase {
    int32_t channel;
    const char* step;
  };
  for (const VolumeCase& vc : {VolumeCase{0, "StreamSetVolume(0, 0.4)"},
                               {2, "StreamSetVolume(2, 0.2)"},
                               {3, "StreamSetVolume(3, 0.3)"},
                               {4, "StreamSetVolume(4, 0.5)"},
                               {-1, "StreamSetVolume(-1, 0.5)"}}) {
    Run(kScriptCmdStreamSetVolume, {F(0.5f), W(vc.channel)});
    EXPECT_EQ(Heard(), std::vector<std::string>{vc.step});
  }
  rex::Store<uint32_t>(kFighterStreamTableAddress, saved[0]);
  rex::Store<uint32_t>(kFighterStreamTableAddress + 4, saved[1]);
  rex::Store<uint32_t>(kFighterStreamTableAddress + 20, saved[2]);
  memory.Free(row);
}

}  // namespace
