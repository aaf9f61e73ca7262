// One frame of sub-screen B, the loadout editor, as the player sees it after
// the opening, on the test game data's files (B's sheets and packages, the
// character's model, package and motion, and the skill table), handed over as
// the loader leaves them: the task pass over every task its set-up made from
// its element table (element and animation tasks, the character image and the
// information panel), the slot panel of seven filled slots with the cursor on
// one, the capacity gauge, the model viewer animating, posing and drawing the
// character (its view pass, the silhouette pass and the part queue's flush),
// the scene set-up, both draw-list passes and the fade, drawn into the
// recording renderer of the render tests. The packages' images are made
// textures by the renderer's texture workers.
// The time of a frame is printed as its share of a 60 Hz frame (goal: under 3 %),
// and beside it the game's own share: the frame without the stand-in device's
// clears and resolves (bench/timed_null_device.h), which a GPU does. The timed
// frames' device records are dropped undecoded; the batches counted are a
// frame's after the timing.
// Before the timing the first frames are checked: each draws the character's
// parts and B's batches, and their commands have the digest they were
// verified with.
//
// Measured on an 8-core machine shared with other builds (load about 50),
// pinned to one core, before the editor had its files: 341 us, 2.05 % of a
// frame, 79 tasks drawing 37 batches; on the same machine at the same time the
// frame without the model's two passes took 65 us. With the files, about four
// fifths of the frame's processor time is the stand-in device's clear of the
// silhouette pass's target and its resolve (copies of the whole target in
// memory, which the GL back end leaves to the GPU): the game's own share is
// printed apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/batch_frame_check.h"
#include "bench/loaded_files.h"
#include "bench/model_frame.h"
#include "bench/timed_null_device.h"
#include "bench/times_reporter.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_setup.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow/records/save_record.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/hub/hub_files.h"
#include "tests/support/shared_screens/shared_screen_files.h"

namespace {

using qvr1::testing::LoaderPools;

constexpr double kLoadoutGoalShare = 0.03;
constexpr int32_t kLoadoutWarmFrames = 8;
constexpr uint32_t kLoadoutPoolBytes = 0x2000000;
constexpr uint32_t kLoadoutScratchBytes = 128 * 112;
constexpr uint32_t kLoadoutArenaBytes = 0x40000;
constexpr int32_t kLoadoutSetUpFrameLimit = 600;
// The frames checked before the timing, and the digest of their commands.
constexpr int32_t kLoadoutCheckedFrames = 4;
constexpr uint64_t kLoadoutFramesDigest = 0x087CBD600CCB7949ull;

[[noreturn]] void LoadoutBenchDie(const char* why) {
  std::fprintf(stderr, "loadout bench: %s\n", why);
  std::exit(1);
}

// B's files come from the test game data's archive, handed over as the
// loader leaves them; the screen transitions of the set-up are not part of B's
// frame.
class LoadoutBenchFiles : public StepWatcher {
 public:
  explicit LoadoutBenchFiles(const std::vector<std::vector<uint8_t>>& entries) : entries_(entries) {}
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "LoaderRequest") {
      return StepValue{LoaderPools::FinishedEntry(entries_, std::get<int32_t>(step.arguments[0]),
                                                  std::get<int32_t>(step.arguments[2]))};
    }
    if (!step.name.starts_with("Transition")) return std::nullopt;
    return StepValue{};
  }

 private:
  const std::vector<std::vector<uint8_t>>& entries_;
};

// The render tests' fixture with a game pool, the loader's pools and B set up
// on them once for the whole run over the test game data's files.
class LoadoutFrameStage : public qvr1::testing::BatchTest {
 public:
  void Start() {
    SetUp();
    auto device = std::make_unique<qvr1::bench::TimedNullDevice>();
    timed_device_ = device.get();
    sdk::gpu::GpuInstallBackend(std::move(device));
    files_set_up_.emplace(qvr1::bench::LoadedFiles::Sizes{.pool_bytes = kLoadoutPoolBytes}, pool(), renderer_);
    // A frame's scratch area and vertex arena as large as a whole frame of B needs.
    const uint32_t scratch = MemAlloc(kLoadoutScratchBytes);
    *gDrawScratch = {scratch, scratch + kLoadoutScratchBytes, scratch, scratch + kLoadoutScratchBytes};
    const uint32_t arena = MemAlloc(kLoadoutArenaBytes);
    arena_ = {arena, kLoadoutArenaBytes, arena};
    MatrixStackInit();
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    gDialog->kind = kDialogNone;
    SkillsAndRecord();
    const StepWatchScope watch(files_);
    const qvr1::testing::SoundCallsNoted sound_calls(files_);
    const qvr1::testing::ScreenCallsNoted screen_calls(files_);
    ScreenBLoad();
    ScreenBStart();
    Frame();
    if ((*ScreenBTasks)[loadout::kTaskLoader] == 0) LoadoutBenchDie("the set-up did not run");
    for (int32_t f = 0; f < kLoadoutSetUpFrameLimit && *ScreenBModelInstance == 0; ++f) Frame();
    if (*ScreenBModelInstance == 0) LoadoutBenchDie("the character was not built");
    for (int f = 0; f < kLoadoutWarmFrames; ++f) Frame();
    *ScreenBSlotCursor = 2;
    tasks_ = gTaskList->live_count;
  }
  void Stop() {
    ScreenBRelease();
    files_set_up_.reset();
    sdk::gpu::GpuInstallBackend(nullptr);
    TearDown();
  }
  void TestBody() override {}

  // The first frames: the character's parts and B's batches drawn, and the frames' commands as they were verified.
  void Check() {
    qvr1::bench::CheckBatchFrames("loadout bench", "the checked frames' commands", device_, kLoadoutCheckedFrames,
                                  qvr1::bench::ModelParts::kDrawn, kLoadoutFramesDigest, [this] { Frame(); });
  }
  // A frame of B's tasks on a new frame's vertex arena and draw scratch.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
  }
  // A timed frame: its device record dropped undecoded.
  void TimedFrame() {
    Frame();
    DropFrameCommands();
  }
  // A frame's batches counted.
  void Count() {
    Frame();
    drawn_ = TakeDrawnBatches().size();
  }
  size_t drawn() const { return drawn_; }
  const qvr1::bench::TimedNullDevice& timed_device() const { return *timed_device_; }
  uint32_t tasks() const { return tasks_; }

 private:
  uint32_t Block(uint32_t size) {
    const uint32_t block = PoolAlloc(size, 0, 0, 0);
    if (block == 0) LoadoutBenchDie("no pool block");
    std::memset(rex::GuestPtr<uint8_t>(block), 0, size);
    return block;
  }
  // The test game data's skill table, as screen J leaves it, and a record whose character 0 has seven of its
  // skills in its slots.
  void SkillsAndRecord() {
    const std::vector<uint8_t>& table = entries_[qvr1::testing::kSkillTableFile];
    const uint32_t skills = Block(static_cast<uint32_t>(table.size()));
    std::memcpy(rex::GuestPtr<uint8_t>(skills), table.data(), table.size());
    *gSkillTable = skills;
    const uint32_t record = Block(kSaveRecordSize);
    for (int32_t k = 0; k < kLoadoutSlots; ++k) {
      PlayerLoadoutsOf(record).loadouts[0][k] = static_cast<int16_t>(qvr1::testing::kHubFirstSkill + k);
    }
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record;
  }

  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  LoadoutBenchFiles files_{entries_};
  std::optional<qvr1::bench::LoadedFiles> files_set_up_;
  RenderFrameArena arena_{};
  qvr1::bench::TimedNullDevice* timed_device_ = nullptr;
  size_t drawn_ = 0;
  uint32_t tasks_ = 0;
};

LoadoutFrameStage* g_loadout_stage = nullptr;

void BM_LoadoutFrame(benchmark::State& state) {
  for (auto _ : state) g_loadout_stage->TimedFrame();
  g_loadout_stage->Count();
  state.counters["parts_drawn"] = static_cast<double>(g_loadout_stage->drawn());
  state.counters["tasks"] = static_cast<double>(g_loadout_stage->tasks());
  state.counters["list_entries"] = static_cast<double>(gDrawList->count);
}
BENCHMARK(BM_LoadoutFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadoutFrameWithoutDeviceCopies(benchmark::State& state) {
  qvr1::bench::TimeWithoutDeviceCopies(state, g_loadout_stage->timed_device(), [] { g_loadout_stage->TimedFrame(); });
}
BENCHMARK(BM_LoadoutFrameWithoutDeviceCopies)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  LoadoutFrameStage stage;
  stage.Start();
  stage.Check();
  g_loadout_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_LoadoutFrame");
  if (share >= 0.0) {
    std::printf("a frame of the loadout editor: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kLoadoutGoalShare * 100.0);
  }
  const double own = qvr1::bench::FrameShare(reporter, "BM_LoadoutFrameWithoutDeviceCopies/manual_time");
  if (share > 0.0 && own >= 0.0) {
    std::printf(
        "  the game's own, without the stand-in device's clears and resolves (a GPU's work): %.2f %% (%.0f %% of it)\n",
        own * 100.0, own / share * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
