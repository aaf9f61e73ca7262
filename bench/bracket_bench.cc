// One frame of the tournament bracket screen with 20 entrants while the
// player browses: the task pass over the state task, the bracket's draw task
// (the frame's layout, every match's portraits by its state and the lines'
// draw-list entry), the element tasks of both sprite groups (the screen's
// frame and arrows, the 20 entrants' portraits) and the draw-list pass that
// draws the elements and the bracket's lines, into the recording renderer of
// the render tests. The screen's files come through the real loader, and the
// screen runs its first visit up to the browse before the frames are timed.
// The time of a frame is printed as its share of a 60 Hz frame (goal: under 2 %).
// Then one frame of the stage ceremony's dolly on 20 entrants: the state task
// moving the camera and fading the bracket, the stage's pass task (stage 8's
// effects updated and drawn through the direct entries, the model queue's
// flush), the transition models' fade task and the bracket still drawn under
// it (goal: under 5 %). Stage 8 is the stage tests' synthetic stage, served
// from a second archive through the real loader; the ceremony's load state
// checks, installs and starts it itself, and the set-up stops when the
// install leaves no effect record alive.
//
// Measured on an 8-core machine shared with other builds (load 8-9), pinned
// to one core, median of five repetitions: 116 us, 0.70 % of a frame, 42
// tasks drawing 38 batches. The ceremony's dolly with stage 8's six effect
// records, on a 15-core machine shared with other builds (load 10), pinned to
// one core, the middle of three medians of five repetitions: 86 us, 0.52 % of
// a frame, 43 tasks drawing 39 batches; the synthetic scenery has no model
// data, so its records draw no batches of their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/constants.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/shapes/shape_data.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/support/stage_data_writer.h"
#include "tests/support/stage_image_tables.h"

namespace {

constexpr double kBracketGoalShare = 0.02;
constexpr double kCeremonyGoalShare = 0.05;
constexpr int32_t kDollyFrame = 10;
constexpr uint32_t kBracketArenaBytes = 0x40000;
constexpr int32_t kStageArchiveSlot = 1;

class BracketFrameStage : public qvr1::testing::BracketScreenTest {
 public:
  void Start() {
    SetUp();
    arena_ = MemAlloc(kBracketArenaBytes);
    for (uint8_t& flag : gSceneParams->fighters) flag = 1;
    BracketWork& w = *gBracketWork;
    w.size_index = 2;
    w.player_character = 5;
    w.bracket_data = qvr1::testing::PoolSheet({{0, 16, 16}});
    w.bracket_sheet = StoredLayoutSheet(kSheetImages);
    ShapeDataRelocate(w.bracket_sheet);
    Visit(0, 0);
    RunLoad();
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return In<&BracketStateBrowse>(); }, "the browse");
  }
  // Leaves the browse for the ceremony's dolly once stage 8 is loaded, installed and running.
  void EnterCeremony() {
    if (In<&BracketStageCameraState>()) return;
    for (const auto& word : qvr1::testing::StageImageWords()) rex::Store<uint32_t>(word.address, word.value);
    const qvr1::testing::StageFiles stage = qvr1::testing::WriteSyntheticStage();
    rig_.OpenArchive(kStageArchiveSlot, "stage.afs", {stage.a, stage.b, stage.c, stage.d});
    qvr1::testing::NameSyntheticStage(tournament::kCeremonyStage, kStageArchiveSlot << 16);
    for (const char* name : {"EffectStageLoadCheck", "EffectSystemStart"})
      steps_.stand_ins[name] = [](qvr1::testing::StepArguments) { return std::optional<StepValue>{}; };
    // The stage's effects hand their render targets to the renderer's registry.
    gSystem->resource_holder.object = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    steps_.stand_ins["EffectStageInstall"] = [](qvr1::testing::StepArguments) {
      EffectStageInstall();
      return std::optional<StepValue>{std::monostate{}};
    };
    steps_.stand_ins["EffectSystemRelease"] = [](qvr1::testing::StepArguments) {
      EffectSystemRelease();
      return std::optional<StepValue>{std::monostate{}};
    };
    EffectStageRequest(tournament::kCeremonyStage);
    BracketSwitch(gBracketWork->main_task, rex::GuestAddressOfFunction<&BracketStageLoadState>());
    DriveTo<&BracketStageCameraState>("stage 8's files");
    // The stage's base record and one record per scenery model, or the frame measures an empty stage.
    const uint32_t records = gEffectTaskList->live_count;
    if (gEffectWork->installed.stage != tournament::kCeremonyStage ||
        records < 1 + qvr1::testing::kStageSceneryModels) {
      std::fprintf(stderr, "the ceremony's stage is not running (installed stage %d, %u effect records)\n",
                   static_cast<int32_t>(gEffectWork->installed.stage), records);
      std::abort();
    }
  }
  // One frame of the dolly, kept at the same frame and fade level every time.
  void TimedCeremony() {
    BracketWord(gBracketWork->main_task, 0) = kDollyFrame;
    BracketFloatWord(gBracketWork->screen_draw_task, 0) = 0.5f;
    Timed();
  }
  void Stop() { TearDown(); }
  void TestBody() override {}

  void Timed() {
    render().frame_arena[render().frame_index & 1] = {arena_, kBracketArenaBytes, arena_};
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    drawn_ = TakeDrawnBatches().size();
  }
  size_t drawn() const { return drawn_; }

 private:
  uint32_t arena_ = 0;
  size_t drawn_ = 0;
};

BracketFrameStage* g_bracket_stage = nullptr;

void BM_BracketFrame(benchmark::State& state) {
  for (auto _ : state) g_bracket_stage->Timed();
  state.counters["batches"] = static_cast<double>(g_bracket_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_BracketFrame)->Unit(benchmark::kMicrosecond);

void BM_CeremonyFrame(benchmark::State& state) {
  g_bracket_stage->EnterCeremony();
  for (auto _ : state) g_bracket_stage->TimedCeremony();
  state.counters["batches"] = static_cast<double>(g_bracket_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
  state.counters["effects"] = static_cast<double>(gEffectTaskList->live_count);
}
BENCHMARK(BM_CeremonyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  BracketFrameStage stage;
  stage.Start();
  g_bracket_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_BracketFrame");
  if (share >= 0.0) {
    std::printf("a frame of the bracket screen: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kBracketGoalShare * 100.0);
  }
  const double ceremony = qvr1::bench::FrameShare(reporter, "BM_CeremonyFrame");
  if (ceremony >= 0.0) {
    std::printf("a frame of the stage ceremony: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", ceremony * 100.0,
                kCeremonyGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
