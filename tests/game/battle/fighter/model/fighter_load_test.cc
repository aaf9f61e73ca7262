// Two synthetic fighters loaded through the battle's start chain: their files
// adopted, one instance per model with the bone tables by the image's names,
// the motion banks bound (slot 4 the opponent's bank 5), the mesh and the named
// nodes, then prepared; the mends of loading; the skills counted by kind; the
// preparation of each round; and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/tasks/fighter_tasks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/relocators.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/shapes/proc_mesh.h"
#include "game/render/work/system_work_address.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::FighterPlan;
using qvr1::testing::kFighterBoneNames;
using qvr1::testing::kSkip;

class FighterLoadTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    // Held in an optional so that it is built here, after the base set-up, and not together with
    // the fixture's other members, which exist before SetUp runs.
    noted_.emplace();
    SceneLightPoolInit();
    *gSoundLoadState = 0;
    // Guards for the paths the loader's tests take: the systems a battle's load starts, its sound and its pads.
    recorder_.stand_ins.IfAsked({"BattleFxCameraStart",
                                 "EffectSystemStart",
                                 "HudStart",
                                 "CameraStartTasks",
                                 "FighterAuraTasksCreate",
                                 "FighterObjectPoolsCreate",
                                 "FxStart",
                                 "AttachPartsCreateBoth",
                                 "ComAiStart",
                                 "BattleSetupViewParams",
                                 "RoundEnterCurrentPhase",
                                 "StreamStop",
                                 "SoundCommandStopSound",
                                 "StreamSetVolume",
                                 "SoundCommandKillBank",
                                 "SoundCommandStopBank",
                                 "StreamPause",
                                 "LightSetApply",
                                 "PortReset",
                                 "PadClearInput"},
                                kSkip);
    // StreamPlay is given an answer, the integer 0, where the steps listed above are merely
    // skipped.
    recorder_.stand_ins.IfAsked("StreamPlay") = qvr1::testing::Gives(int32_t{0});
  }
  // The fighters are released while the base fixture's state is still up. A test that has already
  // called FighterTerm gets a second call here, so the release has to cope with slots it has
  // emptied before.
  void TearDown() override {
    FighterTerm();
    FighterCoreTest::TearDown();
  }

  // Static, so that the captureless lambda in Start can call it.
  static bool StartTaskAlive() { return qvr1::testing::BattleTaskAlive(kBattleStartTask); }
  // Starts the battle in its intro and runs frames until the start task has ended.
  void Start() {
    Work().round_phase = kRoundIntro;
    BattleStart();
    // BattleStart returning does not mean the fighters are loaded: the work goes on in a task.
    // Frames are run until that task is gone, and the checks that follow Start rely on this.
    qvr1::testing::DriveUntil([] { TaskRunAll(); }, [] { return !StartTaskAlive(); }, "the battle's start");
  }

  // Declared ahead of watch_ and sound_calls_, which are both built from it. Members are destroyed
  // in reverse order, so the recorder also outlives them.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// Both fighters are built from one plan, so what differs between them comes from their set-up
// parameters, their character rows or their player number, and one plan's node indices serve for
// both.
TEST_F(FighterLoadTest, TwoFightersLoadThroughTheStartChain) {
  // Kind 0 takes the starting base from base_vector. Its x is 0 and its z is 10, so the x of -150
  // and 150 checked below is the fighters' own offset and the z of 10 is the base's.
  Work().params.battle_kind = 0;
  Work().params.base_vector = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
  // A value of -1 asks for the carried gauge, another value is taken as it stands. Fighter 0 thus
  // starts with health 640 and energy 120, fighter 1 with health 700 and energy 80. The two are
  // crossed so that both gauges are seen once carried and once given.
  Work().params.fighter_params[0].value_b = -1;  // the carried meter
  Work().params.fighter_params[0].value_c = 120;
  Work().params.fighter_params[1].value_b = 700;
  Work().params.fighter_params[1].value_c = -1;  // the carried energy
  // Fighter 0 is given no count here, and its record is expected to show -1 where fighter 1's
  // shows 3.
  Work().params.fighter_params[1].count_byte = 3;
  *gCarryHealth = 640.0f;
  *gCarryEnergy = 80.0f;
  const FighterPlan plan;
  RequestFighters(plan, plan);
  Start();
  recorder_.stand_ins.clear();

  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const FighterWork& f = Fighter(p);
    const FighterWork& o = Fighter(1 - p);
    // An assertion that ends the test, because the instance at this address is read further down.
    ASSERT_NE(f.slot_instances[0], 0u);
    EXPECT_NE(f.model_loaded[0], 0u);
    // Addresses are compared, not contents. The fighter adopts the loaded files in place, so the
    // files' memory must stay until FighterTerm has run.
    EXPECT_EQ(f.model_data[0], files_[p]->model(0));
    EXPECT_EQ(f.slot_instances[1], 0u) << "a fighter with one model leaves the other slots empty";
    EXPECT_EQ(f.motion_table, files_[p]->motion_table());
    EXPECT_EQ(f.command.command_table, files_[p]->command_table());
    EXPECT_EQ(f.script_bank, files_[p]->script_bank());
    for (int32_t k = 0; k < kFighterMotionBanks; ++k) EXPECT_EQ(f.motion_banks[k], files_[p]->bank(k)) << k;

    const ModelInstance& model = InstanceAt(f.slot_instances[0]);
    for (int32_t j = 0; j < kFighterRefPointCount; ++j) {
      EXPECT_EQ(f.bone_tables[0][j], NodeIndex(plan, kFighterBoneNames[j])) << kFighterBoneNames[j];
    }
    // Slots 0 to 2 take the fighter's own banks 4 to 6, and a bank the files lack leaves a zero.
    // Slot 4 crosses over to the other fighter, so the opponent's banks must be known before this
    // fighter's slots can be bound.
    EXPECT_EQ(model.motions[0].address(), f.motion_banks[4]) << "bank 4 in slot 0";
    EXPECT_EQ(model.motions[1].address(), f.motion_banks[5]) << "bank 5 in slot 1";
    EXPECT_EQ(model.motions[2].address(), 0u) << "no bank 6, nothing in slot 2";
    EXPECT_EQ(model.motions[4].address(), o.motion_banks[5]) << "slot 4 holds the opponent's bank 5";
    EXPECT_EQ(model.height_row, int32_t{f.character});
    EXPECT_EQ(model.height_node, model.base_node);
    const ProcMesh& mesh = *rex::GuestPtr<ProcMesh>(rex::GuestAddressOf(&f.proc_mesh[0]));
    EXPECT_EQ(mesh.type, 3);
    EXPECT_EQ(mesh.face_count, 64);
    // The scale differs by one percent between the characters, giving 10.0 for fighter 0 and 10.1
    // for fighter 1, so a size taken from the wrong character's row would show.
    EXPECT_FLOAT_EQ(mesh.a, (1.0f + 0.01f * float(p)) * 10.0f) << "the character's scale of the first size";

    // Prepared after loading: the base plus the set-up's offset, its first model and bank, the gauges.
    EXPECT_EQ(f.position.x, p == 0 ? -150.0f : 150.0f);
    EXPECT_EQ(f.position.z, 10.0f);
    EXPECT_EQ(f.model_instance, f.slot_instances[0]);
    EXPECT_EQ(f.bone_source, rex::GuestAddressOf(&f.bone_tables[0][0]));
    EXPECT_EQ(f.motion_bank, f.motion_banks[0]);
    EXPECT_EQ(f.max_health, 1000.0f);
    EXPECT_EQ(f.energy_max, 300.0f);
    EXPECT_EQ(f.health, p == 0 ? 640.0f : 700.0f);
    EXPECT_EQ(f.energy, p == 0 ? 120.0f : 80.0f);
    EXPECT_EQ(f.hold_point, -1);
    EXPECT_EQ(f.pending_action, -1);
    EXPECT_EQ(f.launch_contact_part, -1);
    EXPECT_EQ(f.pose_blend, 1.0f);
    // The word 8 bytes into the command table is the address the command reader starts from.
    EXPECT_EQ(f.command.current_node, rex::Load<uint32_t>(f.command.command_table + 8)) << "at the command root";
    EXPECT_EQ(f.command.queue_write, 1);
    EXPECT_EQ(f.command.pattern_timers[2], 1000.0f);
    EXPECT_EQ(f.voice_cue.slot, p + 3);
    // The requests lie 16 apart: 0x12000000 for fighter 0 and 0x12000010 for fighter 1.
    EXPECT_EQ(f.voice_cue.request, 0x12000000u + 16u * static_cast<uint32_t>(p));
    EXPECT_EQ(Work().player_records[p].count_shown, p == 0 ? -1 : 3);
  }
  // The bones of points 12 and 13 are moved once in each model's data.
  const HierNode& knee = InstanceAt(Fighter(0).slot_instances[0]).model->nodes.get()[Fighter(0).bone_tables[0][12]];
  // The mark sits on the node in the model's data, not in the instance. That is how a later call
  // can tell that the bone has already been moved.
  EXPECT_EQ(knee.fighter_mark, 1);
  EXPECT_EQ(knee.translation.x, 0.25f);
  FighterAdjustBones(FighterAt(0));
  EXPECT_EQ(knee.translation.x, 0.25f) << "a second adjustment leaves a marked bone alone";
}

// In these cases fighter 0 has one thing amiss beside an ordinary fighter 1. Loading still
// finishes with 1; what shows the refusal is a log line, with the affected part left out.
TEST_F(FighterLoadTest, DamagedOrPartialFilesAreRefusedWithALogLine) {
  struct MendCase {
    const char* what;
    int16_t character;
    int16_t variant;
    FighterPlan plan;
    const char* logged;
  };
  const MendCase cases[] = {
      {"a model without a root node is left out", 0, 0, FighterPlan{.root = "Pelvis"}, "has no root node"},
      {"character 21 without its item node writes no track entry", 21, 0, FighterPlan{.held_item = false},
       "no held-item node"},
      {"character 4 variant 1 without a controller has no option node", 4, 1, FighterPlan{}, "no controller"},
  };
  for (const MendCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(0).character = c.character;
    Fighter(0).variant = c.variant;
    // Fighter 0 has no controller in any of the cases, but just the third, character 4 variant 1,
    // expects a log line about it.
    Fighter(0).command.pad_slot = -1;
    RequestFighters(c.plan, FighterPlan{});
    // Started after the files are requested, so the lines searched are those written from
    // FighterLoadFinish on.
    qvr1::testing::LogCapture log;
    ASSERT_EQ(FighterLoadFinish(0), 1);
    const std::vector<std::string> lines = log.messages();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }));
    const FighterWork& f = Fighter(0);
    // A model that was left out leaves zero here, and then there is no selection to follow.
    if (f.model_loaded[0] != 0u) {
      const SwitchSelection& selection = *rex::GuestPtr<SwitchSelection>(f.model_loaded[0]);
      EXPECT_EQ(selection.file.address(), files_[0]->model(0)) << "the track state keeps its file";
    }
    EXPECT_EQ(f.option_node, 0);
    // The order matters: the fighter's model and banks point into the files' memory, so the
    // fighters let go before the files are freed. The next case then starts from empty slots.
    FighterTerm();
    files_[0].reset();
    files_[1].reset();
  }
  EXPECT_EQ(Fighter(0).slot_instances[0], 0u) << "the release empties the slots";
}

// Counting is checked from the set-up's skill ids through the skill table to the per-kind
// counters, together with its side effects on the forms and on the energy gauge.
TEST_F(FighterLoadTest, SkillsAreCountedByKind) {
  // The table belongs to this test alone, so the global that points at it is set back to zero
  // before the memory goes away.
  qvr1::testing::GuestFile table(kSkillTableEntries * sizeof(SkillRecord));
  SkillRecord* skills = rex::GuestPtr<SkillRecord>(table.Take(kSkillTableEntries * sizeof(SkillRecord)));
  *gSkillTable = table.address();
  const uint8_t kinds[] = {0, 7, 7, 11, 26, 27, 40, 5, 5};  // skill id i + 1 has kind kinds[i]
  for (size_t i = 0; i < std::size(kinds); ++i) skills[i + 1].kind = kinds[i];
  const uint32_t forms = Fighter(0).character_row + kCharParamsFormSkills;
  // The form entries are 4 bytes apart, so form 2's skill id lies 8 bytes in. This writes into the
  // character's row itself, which is why the last line of the test puts the zero back.
  rex::Store<int16_t>(forms + 4 * 2, 8);  // form 2 comes with skill 8
  struct SkillCase {
    const char* what;
    std::vector<int16_t> ids;
    std::vector<std::pair<int32_t, int8_t>> counts;  // kind, count
    uint8_t forms;                                   // bit k: form k available
    float energy;
  };
  // Ids 2, 3 and 1 have kinds 7, 7 and 0, and the second 7 adds nothing, whereas ids 8 and 9, both
  // of kind 5, count as two. Holding skill 8 also opens form 2, so the mask is 0x5: bit 0, which
  // is set in every case, plus bit 2. Id 6, of kind 27, raises three counters and opens forms 0 to
  // 4. Id 7 has kind 40, beyond the counters, and leaves them at zero.
  const SkillCase cases[] = {
      {"two kind-7 skills count once", {2, 3, 1}, {{7, 1}, {0, 1}}, 0x1, 50.0f},
      {"an id of 0 is passed over, not an end", {0, 8, 9}, {{5, 2}}, 0x5, 50.0f},
      {"the gauge lock fills the energy", {5}, {{26, 1}}, 0x1, 300.0f},
      {"owning every skill opens every form and holds kinds 7 and 11", {6}, {{27, 1}, {7, 1}, {11, 1}}, 0x1F, 50.0f},
      {"a kind past the counters is ignored", {7}, {}, 0x1, 50.0f},
  };
  FighterParams& setup = Work().params.fighter_params[0];
  for (const SkillCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The count is what ends the list. Ids from earlier cases stay behind it: in the third case 8
    // and 9 still follow the 5, and they must not be counted.
    setup.skill_count = static_cast<int16_t>(c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) setup.skill_ids[i] = c.ids[i];
    FighterWork& f = Fighter(0);
    f.energy = 50.0f;
    f.energy_max = 300.0f;
    for (auto& form : f.form_available) form = 0;
    // The nines show that the call clears the counters before it counts; a kind it skipped would
    // keep its 9.
    for (auto& count : f.skill_kind_count) count = 9;
    FighterCountSkills(FighterAt(0));
    int8_t expected[kFighterSkillKinds] = {};
    for (const auto& [kind, count] : c.counts) expected[kind] = count;
    for (int32_t k = 0; k < kFighterSkillKinds; ++k) EXPECT_EQ(f.skill_kind_count[k], expected[k]) << "kind " << k;
    for (int32_t k = 0; k < kFighterForms; ++k) EXPECT_EQ(f.form_available[k], (c.forms >> k) & 1) << "form " << k;
    EXPECT_EQ(f.energy, c.energy);
  }
  *gSkillTable = 0u;
  rex::Store<int16_t>(forms + 4 * 2, 0);
}

// No files are requested here: FighterPrepare places a fighter from the set-up parameters and the
// stage record alone.
TEST_F(FighterLoadTest, EachRoundPutsTheFightersBackOnTheirMarks) {
  struct RoundCase {
    const char* what;
    uint8_t kind;
    int32_t stage_word;  // the stage record's word: the opponent's offset
    int32_t round_start;
    float start_y;
    Vec4 expected;
    uint8_t airborne;
  };
  // The position is a base plus an x offset. With kind 0 the base x is 0, giving 0 - 150 = -150.
  // Kinds 3 and 5 take the stage's base x of 5: 5 - 150 = -145 with the own offset, and 5 + 150 =
  // 155 when the stage's word is 1 and the opponent's offset is used. A start height of 30 is kept
  // after loading but dropped to 0 at a round start.
  const RoundCase cases[] = {
      {"battle base and own offset; high up after loading", 0, 0, 0, 30.0f, {-150.0f, 30.0f, 10.0f, 1.0f}, 1},
      {"on the floor at a round start", 0, 0, 1, 30.0f, {-150.0f, 0.0f, 10.0f, 1.0f}, 0},
      {"the stage's base and own offset", 3, 0, 1, 0.0f, {-145.0f, 0.0f, 7.0f, 2.0f}, 0},
      {"the stage's base and the opponent's offset", 5, 1, 1, 0.0f, {155.0f, 0.0f, 7.0f, 2.0f}, 0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    Work().params.battle_kind = c.kind;
    Work().params.base_vector = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
    Work().params.fighter_params[0].start_position.y = c.start_y;
    // Stands in for the stage lookup by writing a base vector and, 16 bytes in, the offset word.
    // It is set for kind 0 as well, where a fighter wrongly using the stage's base would end at x
    // -145. It captures the case by reference and so is replaced on each turn.
    recorder_.stand_ins["EffectStageParamGet"] = [&](qvr1::testing::StepArguments arguments) {
      const uint32_t record = std::get<uint32_t>(arguments[0]);
      rex::GuestPtr<Vec4>(record)[0] = Vec4{5.0f, 0.0f, 7.0f, 2.0f};
      rex::Store<int32_t>(record + 16, c.stage_word);
      return std::optional<StepValue>(std::monostate{});
    };
    FighterPrepare(FighterAt(0), c.round_start);
    const FighterWork& f = Fighter(0);
    EXPECT_EQ(f.position.x, c.expected.x);
    EXPECT_EQ(f.position.y, c.expected.y);
    EXPECT_EQ(f.position.z, c.expected.z);
    EXPECT_EQ(f.position.w, c.expected.w) << "w stays the base's";
    // The test expects glow_points[0] to be 1 when the fighter is left at height 30 and 0 when it
    // stands at height 0.
    EXPECT_EQ(f.glow_points[0], c.airborne);
  }
}

}  // namespace

namespace {

TEST_F(FighterLoadTest, ModelChoiceCarriesThePoseOverByName) {
  FighterPlan two;
  two.models = 2;
  RequestFighters(two, FighterPlan{});
  ASSERT_EQ(FighterLoadFinish(0), 1);
  FighterWork& f = Fighter(0);
  ASSERT_NE(f.slot_instances[1], 0u);
  const int16_t chest = NodeIndex(two, "Chest");
  // A unit rotation (0.36 + 0.64 = 1) set on model 0 after loading, so that finding it on model 1
  // later proves it was copied and did not come from the file.
  InstanceAt(f.slot_instances[0]).pose.get()[chest].rotation = Quat{0.0f, 0.6f, 0.0f, 0.8f};
  struct ChoiceCase {
    const char* what;
    int32_t slot, bank;
    int32_t model_after;  // slot whose instance is active
    int32_t bank_after;
  };
  // The cases build on one another and must keep their order. The third asks for slot 7 and keeps
  // model 1 from the second, yet still takes bank 5. The fourth asks for bank 9 and keeps that
  // bank 5, yet still goes back to model 0. Slot and bank are thus refused separately.
  const ChoiceCase cases[] = {
      {"an unchanged choice touches nothing", 0, 0, 0, 0},
      {"model 1 takes model 0's pose and bone table", 1, 4, 1, 4},
      {"a slot past the four is refused", 7, 5, 1, 5},
      {"a bank past the eight is refused", 0, 9, 0, 5},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t marked_bones = 0x1234u;
    // A marker that no real bone table has. Had the call selected the model afresh, it would have
    // overwritten the marker with the table's address.
    if (c.slot == 0 && c.bank == 0) f.bone_source = marked_bones;
    f.model_slot = c.slot;
    f.model_set = c.bank;
    FighterSelectModel(FighterAt(0));
    EXPECT_EQ(f.model_instance, f.slot_instances[c.model_after]);
    EXPECT_EQ(f.motion_bank, f.motion_banks[c.bank_after]);
    if (c.slot == 0 && c.bank == 0) {
      EXPECT_EQ(f.bone_source, marked_bones);
      // The real table address goes back before the next case makes an actual change of model.
      f.bone_source = rex::GuestAddressOf(&f.bone_tables[0][0]);
    } else {
      EXPECT_EQ(f.bone_source, rex::GuestAddressOf(&f.bone_tables[c.model_after][0]));
    }
  }
  // Read after the last case has returned to model 0, so this also shows that switching away
  // leaves model 1's pose as it was.
  const Quat& copied = InstanceAt(f.slot_instances[1]).pose.get()[chest].rotation;
  EXPECT_EQ(copied.y, 0.6f);
  EXPECT_EQ(copied.w, 0.8f);
}

// The open points are found by following the links from attach_head, not by scanning the array.
// Nodes outside the list must keep their old previous position.
TEST_F(FighterLoadTest, OpenAttachPointsRememberTheirPositions) {
  MotionEventState& motion = Fighter(0).motion;
  for (int32_t k = 0; k < kAttachPointNodes; ++k) {
    motion.nodes[k].position = Vec4{float(k), 1.0f, 2.0f, 1.0f};
    // The -1 differs from every position given above, so a node that was copied can be told from
    // one left alone.
    motion.nodes[k].previous = Vec4{-1.0f, -1.0f, -1.0f, -1.0f};
  }
  // The open list: node 5, then node 2.
  motion.attach_head = rex::GuestAddressOf(&motion.nodes[5]);
  motion.nodes[5].next = rex::GuestAddressOf(&motion.nodes[2]);
  motion.nodes[2].next = 0u;
  FighterKeepAttachPoints(FighterAt(0));
  for (int32_t k = 0; k < kAttachPointNodes; ++k) {
    const bool open = k == 5 || k == 2;
    EXPECT_EQ(motion.nodes[k].previous.x, open ? float(k) : -1.0f) << k;
    EXPECT_EQ(motion.nodes[k].previous.z, open ? 2.0f : -1.0f) << k;
  }
}

// The fighter of the test game data, from the bytes its archive stores: every
// file passes its preparation and the model code's checks without a log line,
// the banks bind, every action of the table plays a clip of the bound banks
// (the sounding ones with their events track), and every limb end of the ground contact has four joints above it.
TEST_F(FighterLoadTest, TheTestGameDataFighterLoadsFromItsStoredFiles) {
  // Both fighters share the builder's command table and script bank and the
  // stored files (the test's loader pools hold 16 requests): model slot 0 and
  // the banks 4 and 5 that slots 0, 1 and the opponent's slot 4 bind. (The
  // textures are a resource package of the start chain's, which needs the
  // platform's resources.)
  RunOnceTableFill();
  // The platform's registry, which the release of a model file asks to let go of its geometry.
  gSystem->resource_holder.object = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
  // This synthetic fighter is needed just for its command table and script bank, which both
  // fighters share; the model, the bank and the motion table come from the stored bytes.
  files_[0] = std::make_unique<qvr1::testing::SyntheticFighter>();
  std::vector<std::unique_ptr<qvr1::testing::GuestFile>> stored;
  // Copies host bytes into a guest block of their own and returns its guest address. The blocks
  // are kept in stored, as the fighters go on using the files in place.
  const auto store = [&stored](const std::vector<uint8_t>& bytes) {
    const auto size = static_cast<uint32_t>(bytes.size());
    stored.push_back(std::make_unique<qvr1::testing::GuestFile>(size));
    std::memcpy(rex::GuestPtr<uint8_t>(stored.back()->Take(size)), bytes.data(), size);
    return stored.back()->address();
  };
  const uint32_t model = store(qvr1::testing::DemoFighterModelFile(qvr1::testing::kFighterSchemeColours[0]));
  const uint32_t bank = store(qvr1::testing::DemoFighterMotionBank());
  const uint32_t table = store(qvr1::testing::DemoFighterMotionTable());
  using qvr1::testing::LoaderPools;
  // Finished requests are put straight into the fighters' file fields in place of RequestFighters.
  // That makes six for a fighter and twelve for both, within the sixteen the pools hold.
  for (int32_t p = 0; p < 2; ++p) {
    FighterWork& f = Fighter(p);
    f.slot_files_a[0] = LoaderPools::Finished(model);
    f.extra_files[0] = LoaderPools::Finished(bank);
    f.extra_files[1] = LoaderPools::Finished(bank);
    f.file_b = LoaderPools::Finished(table);
    f.file_a = LoaderPools::Finished(files_[0]->command_table());
    f.file_c = LoaderPools::Finished(files_[0]->script_bank());
  }
  qvr1::testing::LogCapture log;
  ASSERT_EQ(FighterLoadFinish(0), 1);
  EXPECT_EQ(log.messages(), std::vector<std::string>{});

  constexpr int32_t kLimbPoints[] = {2, 12, 13, 14, 15};
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const FighterWork& f = Fighter(p);
    ASSERT_NE(f.slot_instances[0], 0u);
    const ModelInstance& instance = InstanceAt(f.slot_instances[0]);
    for (int32_t j = 0; j < kFighterRefPointCount; ++j) EXPECT_GE(f.bone_tables[0][j], 0) << "point " << j;
    // Both fighters bind the same stored bank, so slot 4 shows the same address here as slots 0
    // and 1; the start chain's test is the one that tells the opponent's bank from the fighter's
    // own.
    for (const int32_t s : {0, 1, 4}) EXPECT_EQ(instance.motions[s].address(), bank) << "motion slot " << s;
    for (const int32_t point : kLimbPoints) {
      int32_t joints = 0;
      // Counts the ancestors of the point's bone. The walk begins at the parent, so the bone
      // itself is not counted, and it ends at the root, whose parent is zero. Point 2 needs two of
      // them, the other points four.
      for (uint32_t n = instance.model->nodes.get()[f.bone_tables[0][point]].parent.address(); n != 0u;
           n = rex::GuestPtr<HierNode>(n)->parent.address()) {
        ++joints;
      }
      EXPECT_GE(joints, point == 2 ? 2 : 4) << "point " << point;
    }
    for (const uint32_t action : {0u, 1u, 3u, 0x15u, 255u, 256u, 511u}) {
      // A zero means the table refused the action, so the test stops before the entry is read.
      const uint32_t entry = ActionEntryChecked(f.motion_table, action, "the test");
      ASSERT_NE(entry, 0u) << action;
      const ActionEntry& e = *rex::GuestPtr<ActionEntry>(entry);
      EXPECT_EQ(ActionClipFrames(f.slot_instances[0], e.slot, e.clip), action == 0 ? 60 : 30) << action;
      // The turn and the attacks play tones from an events track inside the
      // table; the attacks also open their hit point from an attach track.
      const bool attack = action == 1u || action == 3u;
      EXPECT_EQ(e.track_count, attack ? 2 : action == 0x15u ? 1 : 0) << action;
      EXPECT_TRUE(ActionTracksInside(entry, "the test")) << action;
    }
    EXPECT_EQ(f.action_motion, 1u << 16) << "the fighter stands in clip 0 of slot 0";
  }
  // The scene's end lets the prepared files go, and the frame's retire pass the models' mesh buffers.
  SystemWorkListReleaseAll(SystemWorkBlock());
  // This follows the release of the files because that is what gives the models' geometry back to
  // the registry; retiring first would find it still held.
  SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
}

}  // namespace
