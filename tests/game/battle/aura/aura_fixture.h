// The fighter auras' suites: the camera effects' fixture (renderer, pools,
// loader pools, run-once registry, tasks, battle work and camera) with the
// aura records emptied and a loader that serves the aura files a test puts
// in files_ (the layer model from model_).
#pragma once

#include <map>
#include <optional>

#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_tasks.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/camera_fx_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

class AuraTest : public CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    recorder_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      if (id == kAuraLayerModelFileId && model_) return LoaderPools::Finished(model_->address());
      const auto file = files_.find(id);
      return file == files_.end() ? kLoaderNoRecord : Requested(file->second);
    };
    gScenePlayers->players[0] = ScenePlayerRecord{};
    gScenePlayers->players[1] = ScenePlayerRecord{};
    *gFighterAuraTasks = FighterAuraTaskWords{};
  }
  void TearDown() override {
    BattleSceneCloseFiles();
    model_.reset();
    CameraFxTest::TearDown();
  }
  // Every aura file well formed: the layer model and the two packages.
  void AllFiles() {
    files_.insert_or_assign(kAuraLayerPackageFileId, TexturePackage());
    files_.insert_or_assign(kAuraParticlePackageFileId, TexturePackage());
    model_.emplace(4096);
    const NodePlan node{.name = "layer"};
    WriteModelFile(*model_, {node}, {SwitchPlan{-1, {node}}}, 1);
  }
  static AuraFiles& Files() { return *gAuraFiles; }
  static ScenePlayerRecord& Record(int32_t player) { return gScenePlayers->players[player]; }
  static uint32_t Task(const char* name) {
    return BattleTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), kBattleStartTask, name);
  }
  static bool Live(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update != kTaskDead; }

  std::map<int32_t, FileBytes> files_;
  std::optional<GuestFile> model_;
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
};

}  // namespace qvr1::testing
