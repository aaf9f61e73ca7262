// One stage frame of a battle on the test game data's demo battle stage, over
// the stage tests' fixture: the stage's files come from the archive through
// the real loader, the stage is installed and started as the battle installs
// and starts it, and its scenery (the floor's slabs, the backdrop, the pillars
// and the crates, each a model of its own in file A) is prepared with the
// game's preparation functions, its texture package decoded by the renderer's
// texture workers. A frame is what the battle scene's two stage
// tasks do: the scene's lights evaluated for the stage, the effect records'
// update pass, the frame's start (the fog and the screen's clear), the main
// draw pass (the stage's base record and its four scenery models, drawn into
// the recording renderer of the batch tests) and the two layer passes; and two
// fighters, each ask the ground height and the three hit queries beside the
// stage's sphere and capsule. The time of a frame is printed as its share of a
// 60 Hz frame (goal: under 3 %). Before the timing the first frames are
// checked: the fighters find the ground and their hits, the scenery is drawn,
// and the frames' commands have the digest they were verified with.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "bench/frame_digest.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/render/resources/relocators.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/records/stage_hits.h"
#include "game/stage/scene_join.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/battle/demo_battle_stage_files.h"

namespace {

constexpr double kGoalShare = 0.03;
// The demo battle's stage (every stage of the random battle names it).
constexpr int32_t kStageFrameStage = kStageOrder[0];
constexpr int32_t kStageCheckedFrames = 3;
constexpr uint64_t kStageFramesDigest = 0x2A1E9B3F351554D8ull;

[[noreturn]] void StageFrameDie(const char* why) {
  std::fprintf(stderr, "stage frame bench: %s\n", why);
  std::exit(1);
}

// The fighters' inputs: a probe sphere and a swept segment each, and what the queries answered.
struct FighterQuery {
  StageHitProbe probe;
  Vec4 start, end;
  StageHitResult result;
};
struct FighterAnswers {
  float ground = 0;
  int32_t point_hits = 0, nearest_hits = 0, segment_hits = 0;
};

class StageFrameStage : public qvr1::testing::StageTest {
 public:
  StageFrameStage() { with_test_game_data_ = true; }

  void Start() {
    SetUp();
    RunOnceTableFill();
    TextureWorkerPoolStart(pool(), renderer_);  // the scenery's package becomes textures
    for (const qvr1::testing::ImageWord& word : qvr1::testing::DemoBattleStageImageWords()) {
      rex::Store<uint32_t>(word.address, word.value);
    }
    StageJoinSceneFlow();
    InstallStage(kStageFrameStage);
    BattleSceneStageStart();
    const uint32_t scenery = static_cast<uint32_t>(qvr1::testing::DemoStageScenery().models.size());
    if (gEffectWork->installed.stage != kStageFrameStage || gEffectTaskList->live_count != 1 + scenery) {
      StageFrameDie("the stage and its scenery are not running");
    }
    queries_ = sdk::crt::calloc(2, sizeof(FighterQuery));
    for (uint32_t f = 0; f < 2; ++f) {
      FighterQuery& q = Query(f);
      const float x = f == 0 ? 28.0f : -28.0f;
      q.probe = StageHitProbe{Vec4{x, 10.0f, 0.0f, 1.0f}, 6.0f, 36.0f};
      q.start = Vec4{x, 10.0f, -10.0f, 1.0f};
      q.end = Vec4{x, 10.0f, 10.0f, 1.0f};
    }
  }
  void Stop() {
    EffectSystemShutdown();
    sdk::crt::free(queries_);
    TearDown();
  }
  void TestBody() override {}

  // The first frames: both fighters on the ground, each beside a shape its probe and segments meet, the
  // scenery drawn, and the frames' commands as they were verified.
  void Check() {
    qvr1::bench::Digest digest;
    qvr1::bench::FrameObjects objects;
    for (int32_t frame = 0; frame < kStageCheckedFrames; ++frame) {
      Frame();
      const std::vector<sdk::gpu::GpuCommand> commands = sdk::gpu::GpuTakeFrameCommands(device_);
      size_t indexed = 0;
      for (const sdk::gpu::GpuCommand& command : commands) {
        indexed += command.kind == sdk::gpu::GpuCommand::Kind::kDrawIndexed ? 1 : 0;
      }
      if (indexed == 0) StageFrameDie("the frame drew no scenery");
      qvr1::bench::AddFrameCommands(digest, objects, commands);
      for (const FighterAnswers& a : answers_) {
        if (a.ground != qvr1::testing::kStageGroundHeight[0]) StageFrameDie("a fighter finds no ground");
        if (a.point_hits == 0 || a.nearest_hits == 0 || a.segment_hits == 0) StageFrameDie("a fighter hits nothing");
        digest.Add(a.ground);
        for (const int32_t hits : {a.point_hits, a.nearest_hits, a.segment_hits}) digest.Add(hits);
      }
    }
    qvr1::bench::CheckDigest("stage frame bench", "the checked frames", digest.value(), kStageFramesDigest);
  }

  // A new frame's vertex arena, the battle scene's stage tasks, then the fighters' queries; the device's record
  // of the frame is kept.
  void Frame() {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    BattleSceneStageDrawTask(0);
    BattleSceneStageLayersTask(0);
    for (uint32_t f = 0; f < 2; ++f) {
      FighterQuery& q = Query(f);
      const uint32_t at = queries_ + f * static_cast<uint32_t>(sizeof(FighterQuery));
      FighterAnswers& a = answers_[f];
      a.ground = EffectStageFighterUpdate(q.probe.position.x, q.probe.position.z, 0);
      a.point_hits = StageHitPoint(at, 0, 0);
      a.nearest_hits = StageHitSegmentNearest(at + offsetof(FighterQuery, result), at + offsetof(FighterQuery, start),
                                              at + offsetof(FighterQuery, end));
      a.segment_hits = StageHitSegment(at + offsetof(FighterQuery, start), at + offsetof(FighterQuery, end));
    }
  }
  // The frame, its record let go.
  void TimedFrame() {
    Frame();
    sdk::gpu::GpuClearFrameCommands(device_);
  }

 private:
  FighterQuery& Query(uint32_t f) { return rex::GuestPtr<FighterQuery>(queries_)[f]; }
  uint32_t queries_ = 0;
  FighterAnswers answers_[2];
};

StageFrameStage* g_stage = nullptr;

void BM_StageFrame(benchmark::State& state) {
  for (auto _ : state) g_stage->TimedFrame();
  benchmark::DoNotOptimize(g_stage);
  state.counters["records"] = static_cast<double>(gEffectTaskList->live_count);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  StageFrameStage stage;
  stage.Start();
  stage.Check();
  g_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_StageFrame"); share >= 0.0) {
    std::printf(
        "a frame of the demo battle's stage and two fighters' queries: %.2f %% of a 60 Hz frame (goal: under %.0f "
        "%%)\n",
        share * 100.0, kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
