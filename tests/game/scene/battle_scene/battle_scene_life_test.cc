// The battle-scene module's life cycle frame by frame over a real task
// manager: load, the wait for its files (a failed one does not hold it back),
// begin, the sound banks, the start delay, start, retry, stop and release, with
// the neighbours heard as steps. Its files are finished requests of the
// loader's pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_tasks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::StepArguments;
using qvr1::testing::Steps;

class BattleSceneLifeTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    loader_.emplace(32, 32);
    // Each file request is answered with a new finished request from the pools that carries the
    // asked file id. request_ is overwritten every time, so after a load it names the last file
    // asked for, which is the one Loaded and Failed change.
    recorder_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
      request_ = qvr1::testing::LoaderPools::Finished();
      LoadRequestAt(request_).file_id = std::get<int32_t>(arguments[0]);
      return request_;
    };
    // The battle set-up's step takes the scene's files over and makes the sound-bank task.
    recorder_.stand_ins.IfAsked("BattleSceneStep") = [](StepArguments) -> std::optional<StepValue> {
      for (BattleSceneFileEntry& entry : *gBattleSceneFiles) {
        // Only words that still hold a request are exchanged for their handle. Other words, such
        // as an empty entry, stay as they are.
        for (auto& word : entry.handles) {
          if (FileWordIsRequest(word)) word = LoaderTakeHandle(word);
        }
      }
      // The bank task is created inside the step, while the task manager is already running the
      // frame, so it gets its first run in that same frame. The frame count of the start test
      // depends on this.
      BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneSoundBankTask>(), kBattleSceneLoaderPriority,
                            "bank");
      return std::monostate{};
    };
    recorder_.stand_ins.IfAsked("SoundCommandLoadBank") = [](StepArguments) -> std::optional<StepValue> {
      return std::monostate{};
    };
    qvr1::testing::TakeOverBattleSceneParts(recorder_);
    SceneLightPoolInit();
    BattleSceneReset();
  }
  void TearDown() override {
    // The pools are given up before the base fixture is taken down, the reverse of the order in
    // SetUp.
    loader_.reset();
    SceneTest::TearDown();
  }

  // Runs one frame; the names of the steps heard during it.
  Steps Frame() {
    // Cleared before the tasks run, so the names returned belong to this frame alone. Steps heard
    // between two frames, for example during a load, are lost here.
    recorder_.heard.clear();
    TaskRunAll();
    return recorder_.Names();
  }
  static bool Has(const Steps& steps, const std::string& name) {
    return std::find(steps.begin(), steps.end(), name) != steps.end();
  }
  // The last file's load: still running, or over.
  void Loaded(bool loaded) { LoadRequestAt(request_).state = loaded ? kLoadDone : kLoadBusy; }
  // The last file's load failed, as the loader leaves it: the handle dropped.
  void Failed() {
    LoadRequest& request = LoadRequestAt(request_);
    // The release needs the handle, so it comes before the word is overwritten with
    // kLoaderHandleWanted.
    LoaderReleaseData(request.handle.address());
    request.handle = kLoaderHandleWanted;
    request.state = kLoadFailed;
  }

  std::optional<qvr1::testing::LoaderPools> loader_;
  uint32_t request_ = 0;  // the last file requested
  qvr1::testing::StepRecorder recorder_;
  // Holds a reference to recorder_, so it must be declared after it: members are built in this
  // order and destroyed in reverse.
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// The argument is not the variant itself: -2 loads variant 0 and -1 loads variant 1. The variant
// decides the first fighter, 0 or 6, while the second is 9 in both cases.
TEST_F(BattleSceneLifeTest, LoadingAVariantPreparesItsPartsInterfaceAndFiles) {
  struct Case {
    int32_t argument, variant;
    int32_t fighter;
  };
  for (const Case c : {Case{-2, 0, 0}, Case{-1, 1, 6}}) {
    BattleSceneReset();
    recorder_.heard.clear();
    BattleSceneLoadFromBattle(c.argument);
    const BattleSceneWork& work = *gBattleSceneWork;
    EXPECT_EQ(work.variant, c.variant);
    EXPECT_EQ(gBattleSceneActive->address(), gBattleSceneWork.address());
    EXPECT_EQ(gGameState->fighters[0], c.fighter);
    EXPECT_EQ(gGameState->fighters[1], 9);
    EXPECT_EQ(work.interface_record.time_display, 900);
    EXPECT_EQ(work.interface_record.parts[0].fighter_id, c.fighter);
    EXPECT_EQ(work.interface_record.parts[1].fighter_id, 9);
    EXPECT_EQ(work.interface_record.parts[1].gauge, 100);
    EXPECT_EQ(work.interface_record.word_144, -1);
    const Steps steps = recorder_.Names();
    // Only the first seven steps are compared, up to the first file request. Their order is part
    // of the check; the further file requests after them are not.
    const Steps head(steps.begin(), steps.begin() + 7);
    EXPECT_EQ(head, (Steps{"SceneSlotsLoad", "BattleSceneStageLoad", "BattleSceneCameraLoad", "SceneObjectSetLoad",
                           "BattleSceneLoadCommon", "BattleInterfaceInit", "LoaderRequest"}));
    EXPECT_EQ(recorder_.ArgumentsOf("BattleSceneCameraLoad"), (std::vector<StepValue>{c.variant}));
    // request_ holds the latest request, so this is equal only if the module waits for the very
    // last file it asked for.
    EXPECT_EQ(work.last_file_request, request_);
  }
}

TEST_F(BattleSceneLifeTest, FilesThenSoundBanksThenThirtyFramesLeadToTheStart) {
  // The installed stage's variant names the lighting record the scene's lights take.
  constexpr int32_t kStage = 2, kVariant = 1, kRecord = 3;
  // The image's tables outlive the test: they get their words back at its end.
  struct RestoredAtEnd {
    // The references are declared before the copies because members are initialised in that order
    // and the copies read through them. The destructor writes the words back even when a failed
    // ASSERT leaves the test early.
    StageInfo& info;
    StageLightRecord& lighting;
    const StageInfo saved_info = info;
    const StageLightRecord saved_lighting = lighting;
    ~RestoredAtEnd() { info = saved_info, lighting = saved_lighting; }
  } const restored{(*gStageInfo)[kStage], (*gStageLightRecords)[kRecord]};
  // The lookup goes through three tables: installed stage 2, its variant 1, and the light record 3
  // named there. The direction and colour written to that record must reach both scene lights at
  // the begin.
  gEffectWork->installed.stage = kStage;
  gEffectWork->current_index = kVariant;
  (*gStageInfo)[kStage].variants[kVariant].light_record = kRecord;
  StageLightRecord& lighting = (*gStageLightRecords)[kRecord];
  lighting.direction = {0.0f, -1.0f, 0.0f, 0.0f};
  lighting.colour = {0.25f, 0.5f, 0.75f, 1.0f};
  BattleSceneLoadFromBattle(-1);
  // Set before the battle start, since the pool's request is born finished and the module would
  // otherwise begin in the first frame.
  Loaded(false);
  BattleSceneOnBattleStart();
  EXPECT_FALSE(Has(Frame(), "TransitionStartUncover")) << "the file is still loading";
  Loaded(true);
  const Steps begin = Frame();
  EXPECT_TRUE(Has(begin, "TransitionStartUncover"));
  EXPECT_TRUE(Has(begin, "SpinGaugeBind"));
  // These are assertions that end the test, because both addresses are dereferenced just below.
  ASSERT_NE(gBattleSceneWork->light_a, 0u);
  ASSERT_NE(gBattleSceneWork->light_b, 0u);
  const SceneLight& a = *rex::GuestPtr<SceneLight>(gBattleSceneWork->light_a);
  const SceneLight& b = *rex::GuestPtr<SceneLight>(gBattleSceneWork->light_b);
  EXPECT_EQ(a.direction.y.Get(), -1.0f);
  for (const SceneLight* light : {&a, &b}) {
    EXPECT_EQ(light->colour.x.Get(), 0.25f);
    EXPECT_EQ(light->colour.y.Get(), 0.5f);
    EXPECT_EQ(light->colour.z.Get(), 0.75f);
  }
  // The bank task made at the begin has run its first state in that frame; then
  // four loads, four settling frames and the release.
  int32_t loads = 0;
  int32_t frames = 0;
  // The limit of 20 frames ends the loop if the module never becomes ready. The expected 9 frames
  // are 4 loads, 4 settling frames and 1 for the release.
  while (gBattleSceneWork->ready == 0 && frames < 20) {
    const Steps steps = Frame();
    loads += static_cast<int32_t>(std::count(steps.begin(), steps.end(), "SoundCommandLoadBank"));
    ++frames;
  }
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(frames, 9);
  // Frames 1 to kBattleSceneStartDelay - 1 must pass without a start. The call to Frame after the
  // loop is the one that completes the delay.
  for (int32_t frame = 1; frame < kBattleSceneStartDelay; ++frame) {
    ASSERT_FALSE(Has(Frame(), "SpinGaugeStart")) << "frame " << frame;
  }
  const Steps start = Frame();
  EXPECT_TRUE(Has(start, "SpinGaugeStart"));
  EXPECT_TRUE(Has(start, "StreamPlay"));
  EXPECT_EQ(gBattleSceneWork->cue.tag, 0x10840010u);
  EXPECT_EQ(gBattleSceneWork->cue.sound, -1);
  // The start also leaves the view task and the model flush task running, which are looked up by
  // their priorities.
  const std::vector<uint32_t> live = LivePriorities();
  EXPECT_NE(std::find(live.begin(), live.end(), kBattleSceneViewPriority), live.end());
  EXPECT_NE(std::find(live.begin(), live.end(), kBattleSceneModelFlushPriority), live.end());
}

TEST_F(BattleSceneLifeTest, AFailedLastFileIsLoggedAndTheModuleBeginsWithoutIt) {
  qvr1::testing::LogCapture log;
  BattleSceneLoadFromBattle(-2);
  // The id is kept because the log line has to name the file that failed.
  const int32_t file = LoadRequestAt(request_).file_id;
  Failed();
  BattleSceneOnBattleStart();
  EXPECT_TRUE(Has(Frame(), "TransitionStartUncover")) << "the module begins";
  EXPECT_TRUE(
      log.Contains("battle scene: file " + std::to_string(file) + " failed to load; the scene begins without it"));
}

TEST_F(BattleSceneLifeTest, WithoutAFileToWaitForTheModuleBeginsAtOnce) {
  BattleSceneLoad(0);
  // Zero in this word means there is nothing to wait for, so the first frame after the battle
  // start already sets the scene up.
  gBattleSceneWork->last_file_request = 0u;
  BattleSceneOnBattleStart();
  const Steps steps = Frame();
  EXPECT_TRUE(Has(steps, "SceneSteerSetup"));
}

TEST_F(BattleSceneLifeTest, ARetryRestoresTheGameAndCountsToFive) {
  BattleSceneLoad(1);
  // The count stops at 5: the sixth retry still restores the game but leaves the number unchanged.
  for (int32_t expected : {1, 2, 3, 4, 5, 5}) {
    // The gauge and the time are spoiled before each retry, so the 100 and 900 read afterwards can
    // only come from the retry itself.
    gBattleSceneWork->interface_record.parts[0].gauge = 3;
    gBattleSceneWork->interface_record.time_display = 1;
    BattleSceneRetry();
    EXPECT_EQ(gBattleSceneWork->retry_count, expected);
    EXPECT_EQ(gBattleSceneWork->interface_record.parts[0].gauge, 100);
    EXPECT_EQ(gBattleSceneWork->interface_record.time_display, 900);
  }
}

TEST_F(BattleSceneLifeTest, TheTeardownStopsAndReleasesOnlyALoadedModule) {
  recorder_.heard.clear();
  // With no module loaded, both the dispatch and the battle start must do nothing: no step is
  // heard and no task is made.
  SceneDispatchIfActive();
  BattleSceneOnBattleStart();
  EXPECT_TRUE(recorder_.heard.empty());
  EXPECT_TRUE(LivePriorities().empty());
  BattleSceneLoad(1);
  BattleSceneStart();
  // Without live tasks at this point the empty list after the teardown would prove nothing.
  ASSERT_FALSE(LivePriorities().empty());
  SceneDispatchIfActive();
  // The list of tasks is looked at after one more frame, which lets the tasks that were told to
  // end leave the manager.
  TaskRunAll();
  EXPECT_TRUE(LivePriorities().empty()) << "every task of the module ended";
  EXPECT_EQ(gBattleSceneWork->variant, -1);
  EXPECT_EQ(gBattleSceneActive->address(), gBattleSceneWork.address()) << "until the next reset";
}

}  // namespace
