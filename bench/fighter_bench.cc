// One battle frame of both fighters: the fighter core's update, pose and draw
// tasks over the battle suites' two synthetic fighters of 64 nodes
// (tests/support/fighter/fighter_builder.h), each node with a one-batch mesh, drawn
// into the recording renderer of the model drawing tests; beside it, in the
// same run, the model benchmark's frame (bench/model_frame.h) over the same two
// models: their clips advanced, posed and drawn by the model code alone. Each
// time is printed as its share of a 60 Hz frame (goal for the fighters' frame:
// under 10 %); their difference is the fighter core's own cost. The pose task
// runs every step: the look-at with its weight up, body and stage collision,
// and the ground contact of all five limbs (the hands and toes their ends),
// once with the limbs free and once with all ten held on the floor at full
// weight, so that every limb is solved every frame. The stage is the test
// game data's demo battle stage, installed as the battle installs it once its
// files are loaded and joined to the scene flow as the program joins it: the
// fighters stand on its ground, which their ground and contact queries walk,
// their parts meet its collision shapes, their effect ids go to it and their
// parts are drawn under its haze. Before the timing the first frames are
// checked: the fighters stand at the ground's height, and the parts drawn
// (their batches, world matrices and draw state) have the digest they were
// verified with.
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

#include "bench/frame_digest.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_draw.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/pose/fighter_pose.h"
#include "game/battle/fighter/tasks/fighter_tasks.h"
#include "game/battle/state/stage_answers.h"
#include "game/core/memory/mem_heap.h"
#include "game/model/light/scene_lights.h"
#include "game/model/motion/motion_playback.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/scene_join.h"
#include "rex/guest_runtime.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/battle/demo_battle_stage_files.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/image_tables/stage_image_tables.h"

namespace {

constexpr int32_t kFighterBenchNodes = 64;
constexpr double kFighterGoalShare = 0.10;
constexpr uint32_t kFighterBenchBatchIds = 1000;
// Where the fighters stand: on the stage's ground, facing each other across its middle.
constexpr float kFighterBenchStartX = 50.0f;
// The demo battle's stage (every stage of the random battle names it).
constexpr int32_t kFighterBenchStage = kStageOrder[0];
// The frames checked before the timing, with the limbs free and then held, and the digest of their parts.
constexpr int32_t kFighterCheckedFrames = 4;
constexpr uint64_t kFighterFramesDigest = 0xB47F0E5F0451A6EBull;

[[noreturn]] void FighterBenchDie(const char* why) {
  std::fprintf(stderr, "fighter bench: %s\n", why);
  std::exit(1);
}

// The fighter tests' fixture, set up once for the whole run, with both
// fighters loaded on the demo battle's stage, and their battle light and eye in place.
class FighterFrameStage : public qvr1::testing::FighterCoreTest {
 public:
  void Start() {
    SetUp();
    HierDrawDataInit();
    InstallStage();
    scratch_.emplace(0x200);
    const uint32_t eye = scratch_->Take(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(eye) = Vec4{0.0f, 150.0f, 400.0f, 1.0f};
    Work().shown_camera = eye;
    Work().scene_light1 = scratch_->Take(sizeof(SceneLight));
    Fighter(0).flash_level = 0.5f;
    Fighter(0).flash_color = 0x00FF8040u;

    qvr1::testing::FighterPlan plans[2];
    for (int32_t p = 0; p < 2; ++p) {
      plans[p].nodes = kFighterBenchNodes;
      plans[p].mesh_geometry = geometry();
      plans[p].batch_ids = kFighterBenchBatchIds * static_cast<uint32_t>(p + 1);
      Work().params.fighter_params[p].start_position =
          Vec4{p == 0 ? -kFighterBenchStartX : kFighterBenchStartX, 0.0f, 0.0f, 1.0f};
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
  }
  void Stop() {
    FighterTerm();
    EffectSystemShutdown();
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    scratch_.reset();
    TearDown();
  }
  void TestBody() override {}

  // The first frames, with the limbs free and then held: every node drawn every frame under the stage's haze,
  // the fighters on the stage's ground, and the parts drawn as they were verified.
  void Check() {
    qvr1::bench::Digest digest;
    for (const bool held : {false, true}) {
      HoldLimbs(held);
      for (int32_t frame = 0; frame < kFighterCheckedFrames; ++frame) {
        FullFrame();
        if (drawn_.size() != 2 * kFighterBenchNodes) FighterBenchDie("the fighters' frame did not draw every node");
        const uint32_t haze = rex::Load<uint32_t>(BattleStageFogPreset());
        for (const qvr1::testing::DrawnPart& part : drawn_) {
          if (part.fog_colour != haze) FighterBenchDie("a part is not drawn under the stage's haze");
        }
        qvr1::bench::AddDrawnParts(digest, drawn_);
      }
      for (int32_t p = 0; p < 2; ++p) {
        if (static_cast<float>(Fighter(p).floor_height) != qvr1::testing::kStageGroundHeight[0]) {
          FighterBenchDie("a fighter does not stand on the stage's ground");
        }
      }
    }
    qvr1::bench::CheckDigest("fighter bench", "the checked frames' parts", digest.value(), kFighterFramesDigest);
  }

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
    drawn_ = TakeDrawn();
  }
  // The model code's frame over the fighters' two models.
  void PoseAndDrawModels() {
    models_->Pose();
    models_->Draw();
    drawn_ = TakeDrawn();
  }
  size_t drawn() const { return drawn_.size(); }

 private:
  // The demo battle's stage as a background load prepares and switches it in
  // once the loader has its files (files A to D in blocks of the game pool,
  // held by finished requests; the screen's post effects, which the fighters'
  // frame does not draw, are not made), then started as the battle scene
  // starts it.
  void InstallStage() {
    // The stage's textures and effect targets join the renderer's registry.
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    for (const auto& words : {qvr1::testing::StageImageWords(), qvr1::testing::DemoBattleStageImageWords()}) {
      for (const qvr1::testing::ImageWord& word : words) rex::Store<uint32_t>(word.address, word.value);
    }
    RunOnceTableFill();
    StageJoinSceneFlow();
    const qvr1::testing::StageFiles files = qvr1::testing::WriteSyntheticStage(qvr1::testing::DemoStageScenery());
    StageDataBlock& pending = gEffectWork->pending;
    pending.stage = kFighterBenchStage;
    const std::vector<uint8_t>* const file_bytes[4] = {&files.a, &files.b, &files.c, &files.d};
    for (uint32_t f = 0; f < 4; ++f) {
      const auto size = static_cast<uint32_t>(file_bytes[f]->size());
      const uint32_t block = PoolAlloc(size, 0, 0, 0);
      if (block == 0) FighterBenchDie("no pool block for a stage file");
      std::memcpy(rex::GuestPtr<uint8_t>(block), file_bytes[f]->data(), size);
      pending.requests[f] = qvr1::testing::LoaderPools::Finished(block, size, true);
    }
    pending.last_request = pending.requests[3];
    gEffectWork->stage_active = 1;
    StageDataPrepare();
    StageDataSwitch();
    if (gEffectWork->installed.stage != kFighterBenchStage) FighterBenchDie("the stage was not installed");
    EffectSystemStart(1);
  }

  std::optional<qvr1::testing::GuestFile> scratch_;  // the eye and the battle light
  std::optional<qvr1::bench::ModelFrame> models_;
  std::vector<qvr1::testing::DrawnPart> drawn_;
  uint32_t registry_ = 0;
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
  qvr1::bench::TimesReporter reporter;
  FighterFrameStage stage;
  stage.Start();
  stage.Check();
  g_fighter_stage = &stage;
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
