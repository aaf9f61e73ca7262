// One frame of the front-end resource-set screen on its selection with variant
// 3's three animated models, on the test game data's files: the set's six
// files and the variant's models, motions and packages (the synthetic
// fighter's) handed over as the loader leaves them, prepared by this program's
// own preparers, the packages' images decoded by the renderer's texture
// workers, the set's sound bank loaded into a started sound driver. The
// screen runs as the game runs it, from its load and start through its bank,
// its sprites, entries and view to the selection, the model chain bringing the
// variant's models in. A frame is the task pass: the selection reading the
// pads, the model task moving, posing and posting the models, the twenty
// elements' tasks animating and posting their draws, and the draw list's pass
// drawing the elements and the models, into the recording renderer of the
// batch tests. The time of a frame is printed as its share of a 60 Hz frame
// (goal: under 5 %). Before the timing the first frames are checked: the
// models' parts and the elements' batches drawn, and the frames' commands as
// they were verified.
//
// Measured on an 8-core machine shared with other builds (load about 22),
// median of five repetitions, before the screen ran on the test game data:
// 76 us, 0.46 % of a frame (68 us of processor time), 96 parts drawn a frame;
// 267 us (1.60 %) in a busier moment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/batch_frame_check.h"
#include "bench/loaded_files.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_select.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/loader.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/screens/resource_set_files.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::LoaderPools;

constexpr int32_t kResourceSetVariant = 3;  // the variant with three models
constexpr double kGoalShare = 0.05;
constexpr uint32_t kResourceSetPoolBytes = 0x2000000;
constexpr uint32_t kResourceSetArenaBytes = 0x40000;
constexpr int32_t kResourceSetSetUpFrameLimit = 600;
constexpr int32_t kResourceSetWarmFrames = 8;  // the elements' openings under way
// The frames checked before the timing, and the digest of their commands.
constexpr int32_t kResourceSetCheckedFrames = 4;
constexpr uint64_t kResourceSetFramesDigest = 0x7AC69827C45AA801ull;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "resource set bench: %s\n", why);
  std::exit(1);
}

// The screen's files come from the test game data's archive, handed over as the loader leaves them.
class ResourceSetBenchFiles : public StepWatcher {
 public:
  explicit ResourceSetBenchFiles(const std::vector<std::vector<uint8_t>>& entries) : entries_(entries) {}
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name != "LoaderRequest") return std::nullopt;
    return StepValue{LoaderPools::FinishedEntry(entries_, std::get<int32_t>(step.arguments[0]),
                                                std::get<int32_t>(step.arguments[2]))};
  }

 private:
  const std::vector<std::vector<uint8_t>>& entries_;
};

// The render tests' fixture with a game pool, the loader's pools and a sound driver, the screen run to its
// selection once for the whole run.
class ResourceSetFrameStage : public qvr1::testing::BatchTest {
 public:
  // The timed frames' device records go undecoded; a frame after them is counted.
  using BatchTest::DropFrameCommands;
  void Start() {
    SetUp();
    files_set_up_.emplace(qvr1::bench::LoadedFiles::Sizes{.pool_bytes = kResourceSetPoolBytes}, pool(), renderer_);
    sound_.emplace(std::initializer_list<int32_t>{0});
    for (const qvr1::testing::ImageWord& word : qvr1::testing::ResourceSetImageWords()) {
      rex::Store<uint32_t>(word.address, word.value);
    }
    const uint32_t arena = MemAlloc(kResourceSetArenaBytes);
    arena_ = {arena, kResourceSetArenaBytes, arena};
    // Every variant listed, variant 3 the last one confirmed.
    gGameState->stage_count = kFrontSetMaxLevel;
    *gFrontResourceSet = FrontResourceSet{};
    *gFrontSetLastVariant = kResourceSetVariant;
    const StepWatchScope watch(files_);
    const qvr1::testing::SoundCallsNoted sound_calls(files_);
    const qvr1::testing::ScreenCallsNoted screen_calls(files_);
    FrontResourceSetLoad();
    ResourceSetScreenStart();
    const uint32_t select = rex::GuestAddressOfFunction<&FrontSetStateSelect>();
    const uint32_t models = rex::GuestAddressOfFunction<&FrontSetStateModels>();
    const auto in = [](int32_t task, uint32_t state) {
      const uint32_t record = gFrontResourceSet->tasks[task];
      return record != 0 && rex::GuestPtr<TaskRecord>(record)->update == state;
    };
    for (int32_t f = 0; f < kResourceSetSetUpFrameLimit; ++f) {
      if (in(kFrontSetScreenTask, select) && in(kFrontSetModelTask, models)) break;
      Frame();
      sound_->Tick(1);
      Count();
    }
    if (!in(kFrontSetScreenTask, select)) Die("the screen did not reach its selection");
    if (!in(kFrontSetModelTask, models)) Die("the variant's models did not start");
    for (int32_t f = 0; f < kResourceSetWarmFrames; ++f) {
      Frame();
      Count();
    }
  }
  void Stop() {
    FrontResourceSetRelease();
    sound_.reset();
    files_set_up_.reset();
    TearDown();
  }
  void TestBody() override {}

  // The first frames: the variant's three models built, their parts and the elements' batches drawn, and the
  // frames' commands as they were verified.
  void Check() {
    for (const FrontSetModelSlot& slot : gFrontResourceSet->slots) {
      if (slot.model == 0) Die("a model of the variant was not built");
    }
    qvr1::bench::CheckBatchFrames("resource set bench", "the checked frames' commands", device_,
                                  kResourceSetCheckedFrames, qvr1::bench::ModelParts::kDrawn, kResourceSetFramesDigest,
                                  [this] { Frame(); });
  }
  // A frame of the screen's tasks on a new frame's vertex arena.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    TaskRunAll();
  }
  // The frame's batches counted.
  void Count() { drawn_ = TakeDrawnBatches().size(); }
  size_t drawn() const { return drawn_; }

 private:
  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  ResourceSetBenchFiles files_{entries_};
  std::optional<qvr1::bench::LoadedFiles> files_set_up_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  RenderFrameArena arena_{};
  size_t drawn_ = 0;
};

ResourceSetFrameStage* g_stage = nullptr;

void BM_ResourceSetScreenFrame(benchmark::State& state) {
  for (auto _ : state) {
    g_stage->Frame();
    g_stage->DropFrameCommands();
  }
  g_stage->Frame();
  g_stage->Count();
  state.counters["batches"] = static_cast<double>(g_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_ResourceSetScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  ResourceSetFrameStage stage;
  stage.Start();
  stage.Check();
  g_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_ResourceSetScreenFrame"); share >= 0.0) {
    std::printf("the resource-set screen with three models: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n",
                share * 100.0, kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
