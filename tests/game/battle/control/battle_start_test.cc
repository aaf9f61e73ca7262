// The battle's start chain over the real resource loader and an archive of the
// battle's files: it waits for every file of the set-up, loads the sound banks
// one at a time while the sound driver is idle, installs the files, starts the
// services in their order and leaves the four frame tasks; the wait covers the
// camera files; a missing motion table ends the start; the teardown, before
// the install as after it, leaves no request, handle, light or task behind,
// and a second one does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/aura/aura_files.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/control/battle_load.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/battle/after_battle_report.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/control/battle_test_archive.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/drive_until.h"

// A preparation function of the run-once registry that accepts every file it is given.
void BattleStartTestPrepare(uint32_t file) { PreparedBlockRecord(file); }
REX_FUNC(BattleStartTestPrepare);

namespace {

using qvr1::testing::kSkip;
using qvr1::testing::LoaderRig;

using qvr1::testing::HoldsBattleArchiveEntry;
using qvr1::testing::kBattleArchiveMotionTable;
using qvr1::testing::kBattleArchiveScriptBank;

constexpr int32_t kDriverFrames = 4;
// An entry of the archive that no file word of the set-up asks for.
constexpr int32_t kBattleArchiveUnusedFile = 400;
// An entry no file word asks for whose bytes begin as a stored file: '#' and a tag.
constexpr int32_t kBattleArchiveDataFile = 35;

// The services of the start, in the order they must start.
const qvr1::testing::Steps kServices = {"FighterStartTasks",        "BattleFxCameraStart",
                                        "EffectSystemStart",        "HudStart",
                                        "CameraStartTasks",         "FighterAuraTasksCreate",
                                        "FighterObjectPoolsCreate", "FxStart",
                                        "AttachPartsCreateBoth",    "ComAiStart",
                                        "BattleSetupViewParams",    "RoundEnterCurrentPhase"};

class BattleStartTest : public qvr1::testing::BattleArchiveTest {
 protected:
  struct BankLoad {
    int32_t frame;
    uint32_t cue;
    uint32_t driver_state;
    bool common_files;  // the cue's three files hold the common bank's archive entries as it loads
  };

  void SetUp() override {
    BattleArchiveTest::SetUp();
    qvr1::testing::RowOfBattleArchiveFiles(0, kBattleArchiveMotionTable);
    qvr1::testing::RowOfBattleArchiveFiles(1, qvr1::testing::kBattleArchiveMissingFile);
    recorder_.stand_ins.IfAsked("RoundEnterCurrentPhase") = kSkip;
    recorder_.stand_ins.IfAsked("ScreenFadeSet") = kSkip;  // the HUD pass's, without a renderer
    recorder_.stand_ins.IfAsked("SoundCommandLoadBank") = [this](qvr1::testing::StepArguments arguments) {
      const uint32_t cue = std::get<uint32_t>(arguments[0]);
      const SoundBankSet& set = *rex::GuestPtr<SoundBankSet>(cue);
      const bool common = HoldsBattleArchiveEntry(set.cue.bank_address, kCommonBankFiles[0]) &&
                          HoldsBattleArchiveEntry(set.cue.key_map_or_sound, kCommonBankFiles[1]) &&
                          HoldsBattleArchiveEntry(set.cue2_address, kCommonBankFiles[2]);
      bank_loads_.push_back({frame_, cue, *gSoundLoadState, common});
      *gSoundLoadState = 3;
      return std::optional<StepValue>(std::monostate{});
    };
  }

  // Builds the battle work of kind 1 with fighter 1 of `character1` and starts the battle.
  static void LoadAndStart(uint8_t character1) {
    rex::GuestLocal<BattleParams> params;
    *params = BattleParamsDefaults();
    (*params).battle_kind = 1;
    (*params).fighter_params[1].character = character1;
    BattleWorkSetup(params.address(), 0);
    BattleStart();
  }
  static bool StartTaskAlive() { return qvr1::testing::BattleTaskAlive(kBattleStartTask); }
  static std::vector<BattleTaskKind> LiveTasks() { return qvr1::testing::LiveBattleTasks(); }
  // One frame: the loader, the task list, and the sound driver, which finishes a
  // bank load four frames after it began (longer than a set's two steps).
  void Frame() {
    LoaderRig::Frame();
    TaskRunAll();
    ++frame_;
    if (*gSoundLoadState != 0 && ++driver_busy_ >= kDriverFrames) {
      *gSoundLoadState = 0;
      driver_busy_ = 0;
    }
  }
  void RunStart() {
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return !StartTaskAlive(); }, "the battle's start");
  }
  qvr1::testing::Steps Heard(const qvr1::testing::Steps& names) const {
    qvr1::testing::Steps heard;
    for (const std::string& name : recorder_.Names()) {
      if (std::find(names.begin(), names.end(), name) != names.end()) heard.push_back(name);
    }
    return heard;
  }
  std::vector<BankLoad> bank_loads_;
  int32_t frame_ = 0;
  int32_t driver_busy_ = 0;
};

TEST_F(BattleStartTest, LoadsTheBanksOneAtATimeInstallsTheFilesAndStartsTheServicesInOrder) {
  LoadAndStart(0);
  RunStart();
  BattleWork& work = *gBattleWorkBlock;
  // Set 0 (the stage's) has no files and is passed over; sets 1 to 3 load, each while the driver is idle.
  ASSERT_EQ(bank_loads_.size(), 3u);
  for (size_t k = 0; k < bank_loads_.size(); ++k) {
    EXPECT_EQ(bank_loads_[k].cue, rex::GuestAddressOf(&work.sound_bank_sets[k + 1].cue)) << k;
    EXPECT_EQ(bank_loads_[k].driver_state, 0u) << "bank load " << k << " while the driver was busy";
    if (k > 0) {
      EXPECT_GT(bank_loads_[k].frame, bank_loads_[k - 1].frame) << "two bank loads in one frame";
    }
  }
  const SoundBankSet& common = work.sound_bank_sets[1];
  EXPECT_TRUE(bank_loads_[0].common_files) << "the common bank's files as its load began";
  EXPECT_GE(common.cue.bank_size, qvr1::testing::kBattleArchiveEntryBytes) << "the loaded size, whole sectors";
  EXPECT_EQ(common.files[0], 0u) << "the bank files are released once loaded";

  EXPECT_EQ(Heard(kServices), kServices);
  const qvr1::testing::Steps stage_first = {"EffectStageInstall", "EffectSystemStart"};
  EXPECT_EQ(Heard(stage_first), stage_first) << "the stage is installed before the effect system starts over it";
  for (int32_t p = 0; p < 2; ++p) {
    const FighterWork& f = work.fighters[p];
    EXPECT_TRUE(HoldsBattleArchiveEntry(f.motion_table, kBattleArchiveMotionTable)) << p;
    EXPECT_TRUE(HoldsBattleArchiveEntry(LoadedDataAt(f.slot_files_a[0]).data, qvr1::testing::kBattleArchiveModelA[p]))
        << p;
    const LoadedData& script = LoadedDataAt(f.file_c);
    EXPECT_EQ(rex::Load<uint8_t>(script.data), kBattleArchiveScriptBank) << p;
    EXPECT_EQ(rex::Load<int32_t>(script.data + 28), script.bytes_done) << "the bank's size word, fighter " << p;
  }
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "every request is closed";
  EXPECT_EQ(work.files_ready, 1);
  EXPECT_EQ(work.last_request, 0u);
  EXPECT_NE(work.scene_light0, 0u);
  EXPECT_NE(work.scene_light1, 0u);

  const std::vector<BattleTaskKind> live = qvr1::testing::LiveBattleTasks();
  for (const BattleTaskKind& kind : {kBattleViewTask, kBattleDrawFlushTask, kBattleRoundTask, kBattleFlashTask}) {
    const auto found = std::find_if(live.begin(), live.end(), [&](const BattleTaskKind& task) {
      return task.priority == kind.priority && task.group_bits == kind.group_bits && task.class_bits == kind.class_bits;
    });
    EXPECT_NE(found, live.end()) << std::hex << kind.priority;
  }
  EXPECT_TRUE(std::is_sorted(live.begin(), live.end(),
                             [](const BattleTaskKind& a, const BattleTaskKind& b) { return a.priority < b.priority; }));

  BattleTeardown();
  qvr1::testing::ExpectBattleLeftNothing();
  recorder_.heard.clear();
  BattleTeardown();
  EXPECT_TRUE(recorder_.heard.empty()) << "a second teardown only reaches the scene dispatcher";
  qvr1::testing::ExpectBattleLeftNothing();
}

TEST_F(BattleStartTest, TheWaitHoldsUntilTheCameraAndAuraFilesHaveLoaded) {
  for (rex::be<uint32_t>* word : {&gCameraFiles->file, &gAuraFiles->particle_package_file}) {
    SCOPED_TRACE(word == &gCameraFiles->file ? "camera file" : "aura file");
    LoadAndStart(0);
    // The file's request queued behind every other file of the set-up.
    BattleFileDrop(*word);
    BattleFileRequest(kBattleArchiveUnusedFile, *word);
    ASSERT_TRUE(FileWordLoading(*word));
    const BattleWork& work = *gBattleWorkBlock;
    qvr1::testing::DriveUntil([this] { Frame(); }, [&] { return work.last_request == 0u; }, "the end of the wait");
    EXPECT_FALSE(FileWordLoading(*word));
    RunStart();
    BattleTeardown();
    qvr1::testing::ExpectBattleLeftNothing();
  }
}

// The battle's data file goes to the run-once registry of every file, by its
// type tag: entry 35 of the archive starts with '#' and the tag "$%&".
TEST_F(BattleStartTest, TheDataFileIsPreparedByTheRunOnceRegistry) {
  RunOnceTable& table = *gRunOnceTable;
  table = RunOnceTable{};
  table.count = -1;
  table.entries[0].function = rex::GuestAddressOfFunction<&BattleStartTestPrepare>();
  std::copy_n("$%&", 3, table.entries[0].tag);
  LoadAndStart(0);
  BattleWork& work = *gBattleWorkBlock;
  BattleFileRequest(kBattleArchiveDataFile, work.data_file);
  RunStart();
  ASSERT_NE(work.data_file_data, 0u);
  EXPECT_EQ(rex::Load<uint8_t>(work.data_file_data + 1), '$') << "the file's own bytes";
  EXPECT_EQ(rex::Load<uint8_t>(work.data_file_data), kFilePrepared);
  EXPECT_TRUE(PreparedBlockKnown(work.data_file_data));
  BattleTeardown();
  qvr1::testing::ExpectBattleLeftNothing();
}

TEST_F(BattleStartTest, AFailedMotionTableIsLeftOutAndEndsTheStart) {
  LoadAndStart(1);
  qvr1::testing::ExpectAfterBattleReport();
  RunStart();
  EXPECT_EQ(bank_loads_.size(), 3u) << "the banks load before the install finds the table missing";
  EXPECT_EQ(qvr1::testing::AfterBattleReports(), std::vector<int32_t>{2}) << "the start's failure";
  EXPECT_TRUE(Heard({"FighterStartTasks"}).empty()) << "no service starts";
  TaskRunAll();
  EXPECT_TRUE(qvr1::testing::LiveBattleTasks().empty()) << "no frame task is made";
  BattleTeardown();
  qvr1::testing::ExpectBattleLeftNothing();
}

TEST_F(BattleStartTest, ATeardownBeforeTheInstallClosesEveryRequest) {
  for (const int32_t frames : {0, 2, 12}) {
    LoadAndStart(0);
    for (int32_t k = 0; k < frames; ++k) Frame();
    EXPECT_GT(qvr1::testing::RequestsTaken() + qvr1::testing::HandlesTaken(), 0) << frames;
    BattleTeardown();
    qvr1::testing::ExpectBattleLeftNothing();
    *gSoundLoadState = 0;
  }
}

}  // namespace
