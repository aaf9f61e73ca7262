// One battle frame of both fighters: the fighter core's update, pose and draw
// tasks over the battle suites' two synthetic fighters of 64 nodes
// (tests/support/fighter_builder.h), each node with a one-batch mesh, drawn
// into the recording renderer of the model drawing tests; beside it, in the
// same run, the model benchmark's frame (bench/model_frame.h) over the same two
// models: their clips advanced, posed and drawn by the model code alone. Each
// time is printed as its share of a 60 Hz frame (goal for the fighters' frame:
// under 10 %); their difference is the fighter core's own cost. The pose task
// runs every step: the look-at with its weight up, body and stage collision,
// and the ground contact of all five limbs (the hands and toes their ends),
// once with the limbs free and once with all ten held on the floor at full
// weight, so that every limb is solved every frame.
//
// Measured on an 8-core machine shared with other builds, pinned to one core,
// median of five interleaved repetitions. Before the pose steps of flight,
// placement, collision, look-at and ground contact: the fighters' frame 0.56 %
// to 1.00 % of a frame in four runs (load 16 to 20), the model code's 0.38 % to
// 0.71 %, the fighter core's own 0.18 % to 0.36 %. With them (load 5 to 8):
// the fighters' frame 1.71 % (1.10 % with the ground contact off), the model
// code's 0.72 %, the fighter core's own 0.99 %; with all ten limbs solved onto
// the floor 3.68 %.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/fighter/action_motion.h"
#include "game/battle/fighter/fighter_draw.h"
#include "game/battle/fighter/fighter_life.h"
#include "game/battle/fighter/fighter_pose.h"
#include "game/battle/fighter/fighter_tasks.h"
#include "game/model/light/scene_lights.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/guest_runtime.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/sound_calls_noted.h"
#include "tests/support/step_recorder.h"

namespace {

constexpr int32_t kFighterBenchNodes = 64;
constexpr double kFighterGoalShare = 0.10;
constexpr uint32_t kFighterBenchBatchIds = 1000;

// The stage's fog preset the fighters' fog starts from.
uint32_t g_fighter_bench_fog = 0;

[[noreturn]] void FighterBenchDie(const char* why) {
  std::fprintf(stderr, "fighter bench: %s\n", why);
  std::exit(1);
}

}  // namespace

uint32_t FighterBenchFogPreset() { return g_fighter_bench_fog; }
REX_FUNC(FighterBenchFogPreset);

namespace {

// The fighter tests' fixture, set up once for the whole run, with both
// fighters loaded and their battle light, eye and stage fog in place.
class FighterFrameStage : public qvr1::testing::FighterCoreTest {
 public:
  void Start() {
    SetUp();
    HierDrawDataInit();
    scratch_.emplace(0x200);
    const uint32_t eye = scratch_->Take(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(eye) = Vec4{0.0f, 150.0f, 400.0f, 1.0f};
    Work().shown_camera = eye;
    Work().scene_light1 = scratch_->Take(sizeof(SceneLight));
    g_fighter_bench_fog = scratch_->Take(sizeof(FogPreset));
    FogPreset& fog = *rex::GuestPtr<FogPreset>(g_fighter_bench_fog);
    const uint8_t colour[4] = {0, 90, 100, 120};
    std::memcpy(fog.colour, colour, sizeof(colour));
    fog.near_distance = 100.0f;
    fog.far_distance = 2000.0f;
    rex::WriteOperationSlots(gSceneModules->slots, {rex::Operation<&FighterBenchFogPreset>(kModuleEffectFogPresetGet)});
    Fighter(0).flash_level = 0.5f;
    Fighter(0).flash_color = 0x00FF8040u;

    qvr1::testing::FighterPlan plans[2];
    for (int32_t p = 0; p < 2; ++p) {
      plans[p].nodes = kFighterBenchNodes;
      plans[p].mesh_geometry = geometry();
      plans[p].batch_ids = kFighterBenchBatchIds * static_cast<uint32_t>(p + 1);
    }
    {
      // Loading stops the streams, which the bench has none of.
      qvr1::testing::StepRecorder loading;
      const StepWatchScope watch(loading);
      const qvr1::testing::SoundCallsNoted sound_calls(loading);
      if (!LoadFighters(loading, plans[0], plans[1])) FighterBenchDie("the fighters were refused");
      FighterStartTasks();
    }
    // Every pose step at work: the look-at's weight up, body and stage
    // collision on, the hands and toes the ends of the ground contact's limbs.
    Work().fighters_engaged = 1;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.look_on = 1;
      f.stage_collide = 1;
      GiveLimbsFourJoints(p, plans[p]);
    }
    // Both stand: action 0 plays the first clip of the fighter's motion bank,
    // which the model code alone poses too.
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).action_word = 0u;
      FighterPlayActionMotion(FighterAt(p));
      ModelSetMotion(Fighter(p).model_instance, 0, Fighter(p).action_motion);
    }
    std::vector<uint32_t> models;
    for (int32_t p = 0; p < 2; ++p) models.push_back(Fighter(p).model_instance);
    models_.emplace(models, qvr1::testing::kFighterClipFrames[0]);
    FullFrame();
    if (drawn_ != 2 * kFighterBenchNodes) FighterBenchDie("the fighters' frame did not draw every node");
  }
  void Stop() {
    FighterTerm();
    scratch_.reset();
    TearDown();
  }
  void TestBody() override {}

  // All five limbs of both fighters held on the floor with their whole weight
  // (every limb solved every frame), or all of them free (none solved).
  void HoldLimbs(bool held) {
    for (int32_t p = 0; p < 2; ++p) {
      for (int32_t k = 0; k < kFighterContactLimbs; ++k) {
        Fighter(p).contact_weight_on[k] = held ? 1 : 0;
        Fighter(p).contact_weights[k] = held ? 1.0f : 0.0f;
      }
    }
  }
  // Both fighters' frame: the update, pose and draw tasks, the part queue flushed.
  void FullFrame() {
    FighterUpdateTask(0);
    FighterPoseTask(0);
    DrawFrameReset();
    FighterDrawTask(0);
    ModelQueueFlush();
    drawn_ = TakeDrawn().size();
  }
  // The model code's frame over the fighters' two models.
  void PoseAndDrawModels() {
    models_->Pose();
    models_->Draw();
    drawn_ = TakeDrawn().size();
  }
  size_t drawn() const { return drawn_; }

 private:
  std::optional<qvr1::testing::GuestFile> scratch_;  // the eye, the battle light and the stage's fog preset
  std::optional<qvr1::bench::ModelFrame> models_;
  size_t drawn_ = 0;
};

FighterFrameStage* g_fighter_stage = nullptr;

void BM_TwoFightersFrame(benchmark::State& state) {
  g_fighter_stage->HoldLimbs(false);
  for (auto _ : state) g_fighter_stage->FullFrame();
  state.counters["parts_drawn"] = static_cast<double>(g_fighter_stage->drawn());
}
BENCHMARK(BM_TwoFightersFrame)->Unit(benchmark::kMicrosecond);

void BM_TwoFightersFrameLimbsOnTheFloor(benchmark::State& state) {
  g_fighter_stage->HoldLimbs(true);
  for (auto _ : state) g_fighter_stage->FullFrame();
  state.counters["parts_drawn"] = static_cast<double>(g_fighter_stage->drawn());
}
BENCHMARK(BM_TwoFightersFrameLimbsOnTheFloor)->Unit(benchmark::kMicrosecond);

void BM_TwoFighterModelsPosedAndDrawn(benchmark::State& state) {
  for (auto _ : state) g_fighter_stage->PoseAndDrawModels();
  state.counters["parts_drawn"] = static_cast<double>(g_fighter_stage->drawn());
}
BENCHMARK(BM_TwoFighterModelsPosedAndDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  FighterFrameStage stage;
  stage.Start();
  g_fighter_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double fighters = qvr1::bench::FrameShare(reporter, "BM_TwoFightersFrame");
  const double held = qvr1::bench::FrameShare(reporter, "BM_TwoFightersFrameLimbsOnTheFloor");
  const double models = qvr1::bench::FrameShare(reporter, "BM_TwoFighterModelsPosedAndDrawn");
  if (fighters >= 0.0) {
    std::printf("two 64-node fighters' frame: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", fighters * 100.0,
                kFighterGoalShare * 100.0);
  }
  if (held >= 0.0) std::printf("the same with all ten limbs solved onto the floor: %.2f %%\n", held * 100.0);
  if (fighters >= 0.0 && models > 0.0) {
    std::printf(
        "the model code's pose and draw of the same two models: %.2f %%; the fighter core's own: %.2f %% (%.2fx)\n",
        models * 100.0, (fighters - models) * 100.0, fighters / models);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
