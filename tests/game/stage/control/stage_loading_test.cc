/*
 * Follows a stage's data through the two blocks of the effect work: a request fills the pending
 * block, the files load, and the install or the switch moves them to the installed block, from
 * which variants, scenery, fog and screen effects are set up. The tests take these steps in order
 * and look at the fields left behind. Several end with a shutdown or release and expect the counts
 * of taken requests and handles to be 0, so whatever a step failed to let go shows up there. The
 * query tests write the stage number by hand instead of loading a stage.
 */
#include "game/stage/control/stage_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/prim_create.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_object.h"
#include "game/render/resources/relocators.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/passes/effect_fog.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "game/stage/records/stage_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/battle/demo_battle_stage_files.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using StageLoadingTest = StageTest;

// The primitive group's effect kinds the stage uses.
constexpr uint32_t kDepthKind = 1;
// A kind is also the index of its effect in the group's slots.
constexpr uint32_t kGlowKind = 2;
constexpr uint32_t kSelectiveGlowKind = 3;
constexpr uint32_t kColourKind = 4;

// Counts messages, not occurrences: a message that holds the text twice counts once.
size_t Mentions(const LogCapture& log, std::string_view text) {
  const std::vector<std::string> all = log.messages();
  return static_cast<size_t>(
      std::count_if(all.begin(), all.end(), [text](const std::string& m) { return m.find(text) != m.npos; }));
}

// Reads the table's address anew on each call, so it follows the stage installed at that moment.
// The table must exist, which is why the first test asserts that entries is not 0 before it calls
// this.
const StageVariant& VariantEntry(uint32_t index) {
  return rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[index];
}

TEST_F(StageLoadingTest, AStageGoesFromItsRequestThroughTheInstallToARunningSystem) {
  const uint32_t group = SystemWorkBlock() + offsetof(SystemWork, prim_group);
  // Put there so that the empty slot checked at the end proves that the install clears out foreign
  // effects; the stage itself makes none of this kind.
  PrimCreate(group, kSelectiveGlowKind);  // an effect an earlier scene left
  EffectStageRequest(0);
  EXPECT_EQ(gEffectWork->stage_active, 1u);
  EXPECT_EQ(gEffectWork->pending.last_request, gEffectWork->pending.requests[3]);  // D is requested last
  EXPECT_EQ(EffectStageRequestState(), 0);
  LoadUntilChecked();
  EXPECT_EQ(EffectStageRequestState(), 1);
  EffectStageInstall();
  EffectSystemStart(0);

  const EffectWork& work = *gEffectWork;
  EXPECT_EQ(work.installed.stage, 0);
  for (uint32_t file = 0; file < 4; ++file) {
    EXPECT_NE(work.installed.files[file], 0u) << file;
    // The install keeps the files and their handles but gives up the requests that brought them.
    EXPECT_EQ(work.installed.requests[file], 0u) << file;
  }
  for (uint32_t file = 0; file < 3; ++file) EXPECT_EQ(rex::Load<uint8_t>(work.installed.files[file]), '!') << file;
  // File D's header takes the loaded byte count of its data.
  EXPECT_EQ(rex::Load<int32_t>(work.installed.files[3] + 28), LoadedDataAt(work.installed.handles[3]).bytes_done);
  // The request state has now gone through its three answers: 0 while the files load, 1 when they
  // are there, and -1 once the install has taken them and nothing is pending. The load check
  // answers 1 in that last state.
  EXPECT_EQ(EffectStageRequestState(), -1);
  EXPECT_EQ(EffectStageLoadCheck(), 1);
  EXPECT_EQ(work.pending.handles[0], 0u);
  ASSERT_NE(work.installed.entries, 0u);
  EXPECT_EQ(VariantEntry(1).number, 1);
  // The word at byte 32 of file A is the address of a table of 4-byte record addresses; variant 1
  // takes the second, at offset 4.
  EXPECT_EQ(VariantEntry(1).record, rex::Load<uint32_t>(rex::Load<uint32_t>(work.installed.files[0] + 32) + 4));
  EXPECT_EQ(work.current_index, 0u);
  // 0x21 is bit 0x01, which lets the draw passes run, together with bit 0x20, the stage fog.
  EXPECT_EQ(work.flags, 0x21u);
  EXPECT_EQ(VariantEntry(0).fog.colour, 0x03ABCDEFu);  // preset 3, copied into the variant
  EXPECT_EQ(VariantEntry(0).fog.end, 300.0f);
  EXPECT_EQ(*gFogColor, 0x03ABCDEFu);
  EXPECT_EQ(LivePriorities(), (std::vector<uint32_t>{0x2100, 0x2110, 0x2EFF, 0x2FFF, 0x3F00, 0x3F10, 0x7000}));
  EXPECT_EQ(gEffectTaskList->live_count, 1u + kStageSceneryModels);  // the base record and variant 0's scenery
  // The record next to the list's tail is the base record. Its flag 8 puts it into the pass that
  // is drawn after the updates.
  const EffectTask& base = *rex::GuestPtr<EffectTask>(gEffectTaskList->tail.prev);
  EXPECT_EQ(base.priority, 0x80000000u);
  EXPECT_EQ(base.flags, 8u);
  EXPECT_EQ(work.spawn_marker, 1);
  // The last of the seven places for player 1, which stands for lists that start out filled with
  // -1.
  EXPECT_EQ(work.fighter_effect_ids[1][6], -1);
  // The install ends every effect of the group and makes the stage's three: the depth pass enabled, the
  // three-level glow and the colour filter disabled, the depth pass with the stage's parameters.
  const PrimGroup& effects = *rex::GuestPtr<PrimGroup>(group);
  // Follows the slot's address without a check, so the slots are asserted to be filled before it
  // is used.
  const auto enabled = [&](uint32_t kind) { return rex::GuestPtr<PrimObject>(effects.slots[kind])->enabled; };
  EXPECT_EQ(effects.slots[0], 0u);
  EXPECT_EQ(effects.slots[kSelectiveGlowKind], 0u);
  ASSERT_NE(effects.slots[kDepthKind], 0u);
  ASSERT_NE(effects.slots[kGlowKind], 0u);
  ASSERT_NE(effects.slots[kColourKind], 0u);
  EXPECT_EQ(enabled(kDepthKind), 1u);
  EXPECT_EQ(enabled(kGlowKind), 0u);
  EXPECT_EQ(enabled(kColourKind), 0u);
  const auto& depth = *rex::GuestPtr<PrimObjectKind1>(effects.slots[kDepthKind]);
  EXPECT_EQ(depth.depth_param_a, rex::Load<float>(stage::kStagePrimParams));
  EXPECT_EQ(depth.depth_param_b, rex::Load<float>(stage::kStagePrimParams + 4));
}

class TestGameDataStageTest : public StageTest {
 protected:
  // Set in the constructor because SetUp, which googletest calls afterwards, would otherwise run
  // with the old value.
  TestGameDataStageTest() { with_test_game_data_ = true; }
};

TEST_F(TestGameDataStageTest, EveryStageOfTheRandomBattleInstallsItsSceneryWithoutAnErrorUnderALight) {
  RunOnceTableFill();
  // Taken from the demo files themselves, so the expected counts follow when the number of models
  // there changes.
  const auto scenery_models = static_cast<uint32_t>(DemoStageScenery().models.size());
  // These words have to be in guest memory before the first stage is installed.
  for (const ImageWord& word : DemoBattleStageImageWords()) rex::Store<uint32_t>(word.address, word.value);
  for (const int8_t stage : kStageOrder) {
    SCOPED_TRACE(int32_t{stage});
    LogCapture log;
    InstallStage(stage);
    EffectSystemStart(0);
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // messages.
    EXPECT_EQ(log.messages(), std::vector<std::string>{});
    EXPECT_EQ(gEffectWork->installed.stage, stage);
    // The base record and one record per scenery model, each model prepared
    // inside file A and given its node states.
    EXPECT_EQ(gEffectTaskList->live_count, 1u + scenery_models);
    ASSERT_NE(gEffectWork->installed.entries, 0u) << "the variant table is built";
    const StageVariant& variant = *rex::GuestPtr<StageVariant>(gEffectWork->installed.entries);
    ASSERT_EQ(variant.slot_count, static_cast<int32_t>(scenery_models));
    for (uint32_t m = 0; m < scenery_models; ++m) {
      EXPECT_NE(rex::GuestPtr<StageModelSlot>(variant.slots)[m].states, 0u) << "scenery model " << m;
    }
    const uint32_t light = SceneGetSelectedRecord();
    ASSERT_NE(light, 0u);
    EXPECT_EQ(rex::GuestPtr<StageLightRecord>(light)->colour.w, 1.0f);
    // Each stage starts from an empty system; without this the next install would meet the records
    // and files of the one before.
    EffectSystemShutdown();
  }
}

TEST_F(StageLoadingTest, TheRequestsFollowTheStageRowAndTheMode) {
  struct Case {
    int32_t stage;
    bool async_first;  // a background load before any request: mode 0
    std::array<bool, 4> requested;
    uint32_t last;
  };
  // The first row asks for all four files. The second stage has no file D, so its last request is
  // C, index 2. A background load that comes first asks for A and D only.
  const Case cases[] = {
      {0, false, {true, true, true, true}, 3},
      {kStageWithoutFileD, false, {true, true, true, false}, 2},
      {0, true, {true, false, false, true}, 3},
  };
  for (const Case& c : cases) {
    // Brings the system back to the state before any request, which the third case needs although
    // two requests were made before it.
    EffectSystemShutdown();
    if (c.async_first) {
      EffectStageLoadAsync(c.stage);
    } else {
      EffectStageRequest(c.stage);
    }
    const StageDataBlock& pending = gEffectWork->pending;
    for (uint32_t file = 0; file < 4; ++file) EXPECT_EQ(pending.requests[file] != 0, c.requested[file]) << file;
    EXPECT_EQ(pending.last_request, pending.requests[c.last]) << "stage " << c.stage;
    EffectStageRelease();
    EXPECT_EQ(RequestsTaken(), 0) << "stage " << c.stage;
  }
}

TEST_F(StageLoadingTest, ABackgroundLoadIsPreparedByItsPollTaskAndSwitchedInLater) {
  InstallStage(0);
  EffectSystemStart(0);
  // Remembered to show below that the finished background load leaves the running stage's file A
  // in place.
  const uint32_t old_a = gEffectWork->installed.files[0];
  EffectStageLoadAsync(kStageWithoutFileD);
  const auto polling = [] {
    const std::vector<uint32_t> live = LivePriorities();
    return std::find(live.begin(), live.end(), kStageLoadPollTaskPriority) != live.end();
  };
  EXPECT_TRUE(polling());
  // Both steps are needed in each round: the loader frame moves the files along, and the task run
  // lets the poll task notice that they have arrived.
  DriveUntil(
      [] {
        LoaderRig::Frame();
        TaskRunAll();
      },
      [&] { return !polling(); }, "the poll task");
  EXPECT_EQ(gEffectWork->installed.files[0], old_a);  // prepared, not switched
  ASSERT_NE(gEffectWork->pending.files[0], 0u);
  EXPECT_NE(gEffectWork->pending.entries, 0u);
  EffectStageLoadAsync(0);  // refused: a prepared stage waits for its switch
  // The prepared stage's own requests are already closed, so a 0 here means that the refused call
  // opened no new one.
  EXPECT_EQ(gEffectWork->pending.requests[0], 0u);
  StageDataSwitch();
  EXPECT_EQ(gEffectWork->installed.stage, kStageWithoutFileD);
  EXPECT_EQ(gEffectWork->pending.files[0], 0u);
  // Stage 0 had a file D and the new stage has none, so the switch must replace the whole block
  // and leave nothing of the old stage in it.
  EXPECT_EQ(gEffectWork->installed.files[3], 0u);
  EffectSystemShutdown();
  EXPECT_EQ(HandlesTaken(), 0);
}

TEST_F(StageLoadingTest, StageNumbersOutsideTheTableAndRepeatedRequestsAreRefusedOrClosed) {
  for (const int32_t stage : {19, -1, 400}) {
    LogCapture log;
    EffectStageRequest(stage);
    EffectStageLoadAsync(stage);
    EXPECT_EQ(gEffectWork->pending.last_request, 0u) << stage;
    // One message from the request and one from the background load, so both entries check the
    // number.
    EXPECT_EQ(Mentions(log, "has no row in the stage table"), 2u) << stage;
  }
  EffectStageRequest(0);
  EffectStageRequest(kStageWithoutFileD);  // closes the first request's four
  // Four requests were open and three were added; only if the first four are closed does the count
  // come to 3.
  EXPECT_EQ(RequestsTaken(), 3);
  EXPECT_EQ(gEffectWork->pending.stage, kStageWithoutFileD);
  EffectStageRelease();
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(StageLoadingTest, ARefusedFileALeavesTheStageUninstalledAndLetsItsFilesGo) {
  InstallStage(0);
  // A copy of the whole block, so that the comparison below also catches changes in fields that no
  // test names.
  const StageDataBlock before = gEffectWork->installed;
  LogCapture log;
  InstallStage(kStageDamaged);
  EXPECT_TRUE(log.Contains("stage 2: data file A is refused; the stage is not installed"));
  EXPECT_EQ(std::memcmp(&before, &gEffectWork->installed, sizeof before), 0);
  EXPECT_EQ(gEffectWork->pending.handles[0], 0u);
  // The counts cover both stages: the files of the refused one and those of stage 0, which stayed
  // installed until now.
  EffectSystemShutdown();
  EXPECT_EQ(HandlesTaken(), 0);
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(StageLoadingTest, ALastFileThatFailsToLoadEndsTheScriptsWaitOnTheRequest) {
  (*gStageInfo)[kStageWithoutFileD].files[3] = 99;  // an entry past the archive's end
  LogCapture log;
  // The changed row gives this stage a file D, so D and not C is the last request, and it is the
  // one that fails.
  EffectStageRequest(kStageWithoutFileD);
  LoadUntilChecked();
  ASSERT_EQ(LoadRequestAt(gEffectWork->pending.last_request).state, kLoadFailed);
  // A failed load counts as finished for this answer; if it stayed at 0, whoever waits for the
  // files would wait forever.
  EXPECT_EQ(EffectStageRequestState(), 1) << "a script waiting for the stage's files goes on";
  EffectStageRelease();
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(StageLoadingTest, StopRestartReleaseAndShutdownLeaveTheirFields) {
  struct Case {
    const char* name;
    void (*operation)();
    bool tasks, installed, pending, active;
  };
  // From row to row more is taken away. Stop ends only the tasks, restart has them running again,
  // release also drops the installed stage, and shutdown clears the pending request and the active
  // mark as well.
  const Case cases[] = {
      {"stop", &EffectSystemStop, false, true, true, true},
      {"restart", &EffectSystemRestart, true, true, true, true},
      {"release", &EffectSystemRelease, false, false, true, true},
      {"shutdown", &EffectSystemShutdown, false, false, false, false},
  };
  for (const Case& c : cases) {
    EffectSystemShutdown();
    InstallStage(0);
    EffectSystemStart(0);
    // Leaves a request open beside the installed stage, without which release and shutdown could
    // not be told apart in the pending column.
    EffectStageRequest(kStageWithoutFileD);
    c.operation();
    const EffectWork& work = *gEffectWork;
    // The last of the seven task words stands for all of them; the next line counts the tasks that
    // really live.
    EXPECT_EQ(work.manager_tasks[6] != 0, c.tasks) << c.name;
    EXPECT_EQ(LivePriorities().size(), c.tasks ? 7u : 0u) << c.name;
    EXPECT_EQ(work.installed.files[0] != 0, c.installed) << c.name;
    EXPECT_EQ(work.installed.entries != 0, c.installed) << c.name;
    EXPECT_EQ(work.pending.requests[0] != 0, c.pending) << c.name;
    EXPECT_EQ(work.stage_active != 0, c.active) << c.name;
    EXPECT_EQ(gEffectTaskList->live_count, c.tasks ? 1u + kStageSceneryModels : 0u) << c.name;  // restart respawns
  }
  EffectSystemShutdown();
  EXPECT_EQ(HandlesTaken(), 0);
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(StageLoadingTest, TheBattleLoadRequestsItsFilesIntoTheBattleWork) {
  *gBattleWork = gBattleWorkBlock.address();
  EffectStageFilesLoad(0);
  const SoundBankSet& set = gBattleWorkBlock->sound_bank_sets[0];
  for (const auto& word : set.files) EXPECT_NE(word, 0u);
  EXPECT_EQ(gEffectWork->pending.stage, 0);
  LoadUntilChecked();
  EffectStageInstall();
  EXPECT_EQ(gEffectWork->installed.stage, 0);
  // The install deals with the stage's own files only. These requests are kept in the battle work,
  // so the test closes them itself.
  for (auto& word : gBattleWorkBlock->sound_bank_sets[0].files) LoaderClose(word, 0);
  *gBattleWork = 0;
}

TEST_F(StageLoadingTest, TheStageQueriesAnswerByStage) {
  rex::GuestLocal<std::array<Vec4, 3>> points;
  (*points)[0] = Vec4{0.0f, 0.0f, 40.0f, 1.0f};
  (*points)[1] = Vec4{10.0f, 0.0f, 0.0f, 1.0f};
  (*points)[2] = Vec4{-10.0f, 0.0f, 0.0f, 1.0f};
  // Rows are 16 bytes long, so stage 3's starts at byte 48. Variant 1 has its count of points at
  // offset 4 and their address at offset 12.
  const uint32_t entry = qvr1::stage::kStageVectorTable + 16 * 3;
  rex::Store<int32_t>(entry + 4, 3);  // variant 1's points
  rex::Store<uint32_t>(entry + 12, points.address());
  rex::GuestLocal<Vec4> position;
  *position = Vec4{8.0f, 100.0f, 1.0f, 1.0f};
  rex::GuestLocal<std::array<uint8_t, 32>> out;
  gEffectWork->installed.stage = 3;
  gEffectWork->current_index = 1;
  // On the ground the position is (8, 0, 1). The squared distances to the three points are 64 +
  // 1521 = 1585, 4 + 1 = 5 and 324 + 1 = 325, so the second point, with x = 10, is the answer.
  EffectStageVectorGet(out.address(), position.address());
  EXPECT_EQ(rex::Load<float>(out.address()), 10.0f);  // the nearest to the position brought to the ground
  gEffectWork->current_index = 0;                     // no points: the origin
  EffectStageVectorGet(out.address(), position.address());
  EXPECT_EQ(rex::Load<float>(out.address() + 12), 1.0f);
  // Stage 6 answers with the position itself, put on the ground: x stays 8 and the height of 100
  // becomes 0.
  gEffectWork->installed.stage = 6;
  EffectStageVectorGet(out.address(), position.address());
  EXPECT_EQ(rex::Load<float>(out.address() + 4), 0.0f);
  EXPECT_EQ(rex::Load<float>(out.address()), 8.0f);

  rex::Store<uint32_t>(qvr1::stage::kStageParamSeven + 16, 77);
  // A fill that is neither 0 nor 77 shows which bytes the call writes and which it leaves alone.
  out->fill(0xEE);
  gEffectWork->installed.stage = 7;
  EffectStageParamGet(out.address());
  EXPECT_EQ(rex::Load<uint32_t>(out.address() + 16), 77u);
  out->fill(0xEE);
  gEffectWork->installed.stage = 0;
  EffectStageParamGet(out.address());
  // A stage without parameters of its own gets zeros. Offset 16 is the last of the five words
  // written, and offset 20 the first one left alone.
  EXPECT_EQ(rex::Load<uint32_t>(out.address() + 16), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(out.address() + 20), 0xEEEEEEEEu);  // only the first 20 bytes
}

}  // namespace
}  // namespace qvr1::testing

namespace qvr1::testing {
namespace {

TEST_F(StageLoadingTest, ADerivedFogIsKeptByTheVariantWhileTheTableKeepsItsPreset) {
  InstallStage(0);
  EffectSystemStart(0);
  const uint32_t preset = EffectFogPresetGet();
  // Presets are 20 bytes each, so preset 3 lies 60 bytes into the table.
  ASSERT_EQ(preset, qvr1::stage::kFogPresets + 20 * kStageFogPreset[0]);
  rex::GuestLocal<FogPreset> derived;
  *derived = *rex::GuestPtr<FogPreset>(preset);
  derived->colour = 0x00112233u;
  derived->end = 42.0f;
  // Applying sets the device's fog and also stores the values in the current variant, here variant
  // 0.
  EffectFogApply(derived.address());
  EXPECT_EQ(*gFogColor, 0x00112233u);
  EXPECT_EQ(VariantEntry(0).fog.end, 42.0f);
  EXPECT_EQ(rex::GuestPtr<FogPreset>(preset)->colour, 0x03ABCDEFu);  // the table keeps its own
  gEffectWork->flags = gEffectWork->flags & ~0x20u;                  // stage fog off: the frame begin turns the fog off
  // The frame task is called directly, so a single frame begin is tested without running the other
  // tasks.
  EffectManagerFrameTask(0);
  EXPECT_EQ(*gFogEnable, 0u);
  gEffectWork->flags = gEffectWork->flags | 0x20u;  // on: the frame begin applies the variant's kept fog again
  EffectManagerFrameTask(0);
  // The colour is the derived one and not the preset's 0x03ABCDEF, so the frame begin reads the
  // variant and not the table.
  EXPECT_EQ(*gFogColor, 0x00112233u);
  EXPECT_NE(*gFogEnable, 0u);
  gEffectWork->installed.stage = 25;  // no row: no preset
  EXPECT_EQ(EffectFogPresetGet(), 0u);
  // Stage 0 is the one really installed, so its number is put back before the teardown.
  gEffectWork->installed.stage = 0;
}

}  // namespace
}  // namespace qvr1::testing
