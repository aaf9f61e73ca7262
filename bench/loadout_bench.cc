// One frame of sub-screen B, the loadout editor, as the player sees it after
// the opening: the task pass over every task its set-up made from its 39-row
// element table (element and animation tasks, the character image and the
// information panel), the slot panel of seven filled slots with the cursor on
// one, the capacity gauge, the model viewer animating and posing a 16-node
// character, the scene set-up, both draw-list passes and the fade, drawn into
// the recording renderer of the render tests. The model's view pass and
// hierarchy draw run (its nodes have no meshes, so they draw no batches); the
// part queue's flush is heard, not run. B's files
// are handed to its set-up as finished loads (one sprite sheet of 40 images
// for its four sets, one package of 70 images of 32 x 16 for every package and
// picture).
// The time of a frame is printed as its share of a 60 Hz frame (goal: under 3 %).
//
// Measured on an 8-core machine shared with other builds (load about 50),
// pinned to one core: 341 us, 2.05 % of a frame, 79 tasks drawing 37 batches;
// on the same machine at the same time the frame without the model's two
// passes took 65 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_frame.h"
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
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/screen_calls_noted.h"
#include "tests/support/sound_calls_noted.h"

namespace {

using qvr1::testing::ClipPlan;
using qvr1::testing::LoaderPools;
using qvr1::testing::MotionPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::TrackPlan;

constexpr double kLoadoutGoalShare = 0.03;
constexpr int32_t kLoadoutSheetImages = 40;
constexpr int32_t kLoadoutNodes = 16;
constexpr int32_t kLoadoutClipFrames = 60;
constexpr int32_t kLoadoutWarmFrames = 8;
constexpr uint32_t kLoadoutPoolBytes = 0x400000;
constexpr uint32_t kLoadoutFileBytes = 0x10000;
constexpr uint32_t kLoadoutScratchBytes = 128 * 112;
constexpr uint32_t kLoadoutArenaBytes = 0x40000;

[[noreturn]] void LoadoutBenchDie(const char* why) {
  std::fprintf(stderr, "loadout bench: %s\n", why);
  std::exit(1);
}

// B's set-up asks the loader for its character's files, which this bench
// hands over itself; the screen transitions are not part of B's frame.
class LoadoutBenchSetupSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "LoaderRequest") return StepValue{kLoaderNoRecord};
    if (!step.name.starts_with("Transition")) return std::nullopt;
    return StepValue{};
  }
};

// The part queue's flush, heard and not run: the model's nodes have no meshes, so it would flush nothing.
class LoadoutBenchModelPassSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "ModelQueueFlush") return StepValue{};
    return std::nullopt;
  }
};

// The render tests' fixture with a game pool, the loader's pools and B set up
// on them once for the whole run.
class LoadoutFrameStage : public qvr1::testing::BatchTest {
 public:
  void Start() {
    SetUp();
    PoolCreate(kLoadoutPoolBytes);
    loader_.emplace();
    file_.emplace(kLoadoutFileBytes);
    TaskSystemInit(128, 64);
    // A frame's scratch area and vertex arena as large as a whole frame of B needs.
    const uint32_t scratch = MemAlloc(kLoadoutScratchBytes);
    *gDrawScratch = {scratch, scratch + kLoadoutScratchBytes, scratch, scratch + kLoadoutScratchBytes};
    const uint32_t arena = MemAlloc(kLoadoutArenaBytes);
    arena_ = {arena, kLoadoutArenaBytes, arena};
    MatrixStackInit();
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    gDialog->kind = kDialogNone;
    SkillsAndRecord();
    sheet_ = Sheet();
    package_ = Package();
    for (const int32_t slot : loadout::kSheetFileSlots) (*ScreenBFiles)[slot] = LoaderPools::Finished(sheet_);
    for (const int32_t slot : loadout::kPackageFileSlots) (*ScreenBFiles)[slot] = LoaderPools::Finished(package_);
    (*ScreenBFiles)[loadout::kDialogFileSlot] = LoaderPools::Finished(package_);
    ScreenBStart();
    {
      LoadoutBenchSetupSink sink;
      const StepWatchScope watch(sink);
      const qvr1::testing::SoundCallsNoted sound_calls(sink);
      const qvr1::testing::ScreenCallsNoted screen_calls(sink);
      TaskRunAll();
    }
    if ((*ScreenBTasks)[loadout::kTaskLoader] == 0) LoadoutBenchDie("the set-up did not run");
    CharacterFiles();
    for (int f = 0; f < kLoadoutWarmFrames; ++f) Frame();
    if (*ScreenBModelInstance == 0) LoadoutBenchDie("the character was not built");
    *ScreenBSlotCursor = 2;
    tasks_ = gTaskList->live_count;
  }
  void Stop() {
    ScreenBRelease();
    file_.reset();
    loader_.reset();
    TearDown();
  }
  void TestBody() override {}

  void Frame() {
    const StepWatchScope watch(model_passes_);
    const qvr1::testing::SoundCallsNoted sound_calls(model_passes_);
    const qvr1::testing::ScreenCallsNoted screen_calls(model_passes_);
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    drawn_ = TakeDrawnBatches().size();
  }
  size_t drawn() const { return drawn_; }
  uint32_t tasks() const { return tasks_; }

 private:
  uint32_t Block(uint32_t size) {
    const uint32_t block = PoolAlloc(size, 0, 0, 0);
    if (block == 0) LoadoutBenchDie("no pool block");
    std::memset(rex::GuestPtr<uint8_t>(block), 0, size);
    return block;
  }
  // Skills 0 to 6 of cost 1 with icons 0 to 4, in character 0's seven slots.
  void SkillsAndRecord() {
    const uint32_t skills = Block(kSkillTableEntries * sizeof(SkillRecord));
    for (int32_t s = 0; s < kSkillTableEntries; ++s) {
      SkillRecord& r = rex::GuestPtr<SkillRecord>(skills)[s];
      r.variant_bits = 1;
      r.card_kind = static_cast<uint8_t>(s % 5);
    }
    *gSkillTable = skills;
    const uint32_t record = Block(kSaveRecordSize);
    for (int32_t k = 0; k < kLoadoutSlots; ++k) PlayerLoadoutsOf(record).loadouts[0][k] = static_cast<int16_t>(k);
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record;
  }
  uint32_t Sheet() {
    const std::vector<uint8_t> bytes = qvr1::testing::HubTest::StoredSheet(kLoadoutSheetImages);
    const uint32_t sheet = Block(static_cast<uint32_t>(bytes.size()));
    std::memcpy(rex::GuestPtr<uint8_t>(sheet), bytes.data(), bytes.size());
    LoaderPools::Handle(0, sheet, static_cast<uint32_t>(bytes.size()));
    return sheet;
  }
  static uint32_t Package() {
    std::vector<qvr1::testing::SheetImage> images;
    for (int32_t i = 0; i < 70; ++i) images.push_back({i, 32, 16});
    const uint32_t package = qvr1::testing::PoolSheet(images);
    LoaderPools::Handle(0, package, PoolBlockSize(package));
    return package;
  }
  // The character's model file, package and motion, and a picture for each slot, as finished loads.
  void CharacterFiles() {
    std::vector<NodePlan> nodes;
    for (int32_t i = 0; i < kLoadoutNodes; ++i) {
      nodes.push_back(
          {.name = "n" + std::to_string(i), .parent = i - 1, .translation = {0.0f, 0.1f, i == 0 ? -40.0f : 0.0f}});
    }
    const NodePlan hand{.name = "hand"};
    const uint32_t model = qvr1::testing::WriteModelFile(*file_, nodes, {{.parent = 3, .alternatives = {hand}}}, 1);
    MotionPlan motion;
    ClipPlan clip;
    clip.flags = 0x1;
    clip.frames = kLoadoutClipFrames;
    for (int32_t i = 0; i < kLoadoutNodes; ++i) {
      motion.track_names.push_back("n" + std::to_string(i));
      clip.tracks.push_back(TrackPlan{.rotation = {{0, 0, 0, 0}, {kLoadoutClipFrames - 1, 4096, 0, 0}}});
    }
    motion.clips.push_back(clip);
    const uint32_t motion_file = qvr1::testing::WriteMotionSet(*file_, motion);
    (*ScreenBFiles)[loadout::kModelSlot] = LoaderPools::Finished(model);
    (*ScreenBFiles)[loadout::kPackageSlot] = LoaderPools::Finished(package_);
    (*ScreenBFiles)[loadout::kMotionSlot] = LoaderPools::Finished(motion_file);
    for (int32_t k = 0; k < kLoadoutSlots; ++k) {
      (*ScreenBFiles)[loadout::kFirstPictureSlot + k] = LoaderPools::Finished(package_);
    }
  }

  std::optional<LoaderPools> loader_;
  std::optional<qvr1::testing::GuestFile> file_;
  LoadoutBenchModelPassSink model_passes_;
  RenderFrameArena arena_{};
  uint32_t sheet_ = 0;    // every sprite set's sheet
  uint32_t package_ = 0;  // every texture package and picture
  size_t drawn_ = 0;
  uint32_t tasks_ = 0;
};

LoadoutFrameStage* g_loadout_stage = nullptr;

void BM_LoadoutFrame(benchmark::State& state) {
  for (auto _ : state) g_loadout_stage->Frame();
  state.counters["parts_drawn"] = static_cast<double>(g_loadout_stage->drawn());
  state.counters["tasks"] = static_cast<double>(g_loadout_stage->tasks());
  state.counters["list_entries"] = static_cast<double>(gDrawList->count);
}
BENCHMARK(BM_LoadoutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  LoadoutFrameStage stage;
  stage.Start();
  g_loadout_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_LoadoutFrame");
  if (share >= 0.0) {
    std::printf("a frame of the loadout editor: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kLoadoutGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
