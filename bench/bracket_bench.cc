// One frame of the tournament bracket screen with 20 entrants while the
// player browses: the task pass over the state task, the bracket's draw task
// (the frame's layout, every match's portraits by its state and the lines'
// draw-list entry), the element tasks of both sprite groups (the screen's
// frame and arrows, the 20 entrants' portraits) and the draw-list pass that
// draws the elements and the bracket's lines, into the recording renderer of
// the render tests. The screen's files are the test game data's, through the
// real loader (prepared by this program's own preparers, the packages' images
// decoded by the renderer's texture workers), its announcer's streams go
// through the game's stream channels, and the front end's transition models
// are loaded and built first, as before a tournament; the screen runs its
// first visit up to the browse before the frames are timed.
// The time of a frame is printed as its share of a 60 Hz frame (goal: under 2 %).
// Then one frame of the stage ceremony's dolly on 20 entrants: the state task
// moving the camera and fading the bracket, the stage's pass task (stage 8's
// effects updated and drawn through the direct entries, the model queue's
// flush), the transition models' fade task and the bracket still drawn under
// it (goal: under 5 %). Stage 8 is the test game data's demo battle stage,
// served from its archive through the real loader; the ceremony's load state
// checks, installs and starts it itself, and the set-up stops when the
// install leaves the stage's base record and its scenery's records alive.
// Before each is timed, its first frames are checked from a set-up of its
// own: each draws the screen's batches (the dolly's the stage's models too),
// and their commands have the digest they were verified with.
//
// Measured on an 8-core machine shared with other builds (load 8-9), pinned
// to one core, median of five repetitions, before the screen ran on the test
// game data: 116 us, 0.70 % of a frame, 42 tasks drawing 38 batches. The
// ceremony's dolly on the stage tests' synthetic stage (six effect records
// whose scenery had no model data), on a 15-core machine shared with other
// builds (load 10), pinned to one core, the middle of three medians of five
// repetitions: 86 us, 0.52 % of a frame, 43 tasks drawing 39 batches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/batch_frame_check.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/render/resources/relocators.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/file_words.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/battle/demo_battle_stage_files.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/image_tables/stage_image_tables.h"
#include "tests/support/sound/stream_channels_rig.h"

namespace {

constexpr double kBracketGoalShare = 0.02;
constexpr double kCeremonyGoalShare = 0.05;
constexpr int32_t kDollyFrame = 10;
constexpr uint32_t kBracketArenaBytes = 0x40000;
constexpr std::string_view kBracketBenchOwner = "bracket bench";
constexpr int32_t kStreamArchive = 1;
// The frames of each benchmark checked before its timing, and the digests of their commands.
constexpr int32_t kBracketCheckedFrames = 4;
constexpr uint64_t kBrowseFramesDigest = 0xF60F905BD22537F5ull;
constexpr uint64_t kCeremonyFramesDigest = 0x09B8AA627EDB8291ull;

class BracketFrameStage : public qvr1::testing::BracketScreenTest {
 public:
  // The timed frames' device records go undecoded; a frame after them is counted.
  using BatchTest::DropFrameCommands;
  void Start() {
    SetUp();
    RandomSeedInit();
    // The test game data's files through the real loader, prepared by this program's own preparers, the packages'
    // images decoded by the texture workers; the game's stream channels for the announcer.
    rig_.OpenArchive(0, "data.afs", qvr1::testing::TestArchiveEntries("us"));
    archive_open_ = true;
    RunOnceTableFill();
    TextureWorkerPoolStart(pool(), renderer_);
    const std::vector<std::vector<uint8_t>> streams =
        qvr1::testing::TestSharedArchiveEntries(qvr1::testing::kTestStreamArchive);
    rig_.OpenArchive(kStreamArchive, "streams.afs", streams);
    streams_.emplace(rig_, qvr1::testing::StreamChannelsRig::kChannels, static_cast<int32_t>(streams.size()));
    for (const auto& words : {qvr1::testing::StageImageWords(), qvr1::testing::DemoBattleStageImageWords()}) {
      for (const qvr1::testing::ImageWord& word : words) rex::Store<uint32_t>(word.address, word.value);
    }
    arena_ = MemAlloc(kBracketArenaBytes);
    LoadTransitionModels();
    for (uint8_t& flag : gSceneParams->fighters) flag = 1;
    BracketWork& w = *gBracketWork;
    w.size_index = 2;
    w.player_character = 5;
    Visit(0, 0);
    // The front-end menu hands its portraits and their sheet over with the tournament: here they are loaded as on
    // a later visit.
    w.bracket_data_request = FileWordRequest(tournament::kBracketDataFile, 0, kBracketBenchOwner);
    w.bracket_sheet_request = FileWordRequest(tournament::kBracketSheetFile, 0, kBracketBenchOwner);
    RunLoad();
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return In<&BracketStateBrowse>(); }, "the browse");
  }
  // Leaves the browse for the ceremony's dolly once stage 8 is loaded, installed and running, and checks the dolly.
  void EnterCeremony() {
    // The stage's effects hand their render targets to the renderer's registry.
    for (const char* name : {"EffectStageLoadCheck", "EffectSystemStart"})
      steps_.stand_ins[name] = [](qvr1::testing::StepArguments) { return std::optional<StepValue>{}; };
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
    const auto scenery = static_cast<uint32_t>(qvr1::testing::DemoStageScenery().models.size());
    if (gEffectWork->installed.stage != tournament::kCeremonyStage || records != 1 + scenery) {
      std::fprintf(stderr, "the ceremony's stage is not running (installed stage %d, %u effect records)\n",
                   static_cast<int32_t>(gEffectWork->installed.stage), records);
      std::abort();
    }
    Check("the dolly's checked frames", kCeremonyFramesDigest, qvr1::bench::ModelParts::kDrawn, [this] { RunDolly(); });
  }
  void Stop() {
    streams_.reset();
    TearDown();
  }
  void TestBody() override {}

  // The first frames of the browse or of the dolly, as `frame` makes them: the screen's batches drawn, the stage's
  // models too where `models` says so, and their commands as they were verified.
  template <typename Frame>
  void Check(const char* what, uint64_t expected, qvr1::bench::ModelParts models, Frame frame) {
    qvr1::bench::CheckBatchFrames("bracket bench", what, device_, kBracketCheckedFrames, models, expected, frame);
  }
  // A frame of the screen's tasks on a new frame's vertex arena and draw scratch.
  void Run() {
    render().frame_arena[render().frame_index & 1] = {arena_, kBracketArenaBytes, arena_};
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
  }
  // A frame of the dolly, kept at the same frame and fade level every time.
  void RunDolly() {
    BracketWord(gBracketWork->main_task, 0) = kDollyFrame;
    BracketFloatWord(gBracketWork->screen_draw_task, 0) = 0.5f;
    Run();
  }
  // The frame's batches counted.
  void Count() { drawn_ = TakeDrawnBatches().size(); }
  size_t drawn() const { return drawn_; }

 private:
  // The transition models, which the front end loads and builds before the tournament and every screen of it draws.
  void LoadTransitionModels() {
    SceneScreenCLoad();
    SceneScreenCStart();
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return gSceneScreenCWork->ready != 0; },
                              "the transition models");
  }

  std::optional<qvr1::testing::StreamChannelsRig> streams_;
  uint32_t arena_ = 0;
  size_t drawn_ = 0;
};

BracketFrameStage* g_bracket_stage = nullptr;

void BM_BracketFrame(benchmark::State& state) {
  for (auto _ : state) {
    g_bracket_stage->Run();
    g_bracket_stage->DropFrameCommands();
  }
  g_bracket_stage->Run();
  g_bracket_stage->Count();
  state.counters["batches"] = static_cast<double>(g_bracket_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_BracketFrame)->Unit(benchmark::kMicrosecond);

void BM_CeremonyFrame(benchmark::State& state) {
  // A stage of its own, set up again to the browse: the dolly's checked frames must not follow however many browse
  // frames were timed.
  static BracketFrameStage ceremony;
  if (g_bracket_stage != &ceremony) {
    g_bracket_stage->Stop();
    ceremony.Start();
    ceremony.EnterCeremony();
    g_bracket_stage = &ceremony;
  }
  for (auto _ : state) {
    g_bracket_stage->RunDolly();
    g_bracket_stage->DropFrameCommands();
  }
  g_bracket_stage->RunDolly();
  g_bracket_stage->Count();
  state.counters["batches"] = static_cast<double>(g_bracket_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
  state.counters["effects"] = static_cast<double>(gEffectTaskList->live_count);
}
BENCHMARK(BM_CeremonyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  BracketFrameStage stage;
  stage.Start();
  stage.Check("the browse's checked frames", kBrowseFramesDigest, qvr1::bench::ModelParts::kNone,
              [&stage] { stage.Run(); });
  g_bracket_stage = &stage;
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
  g_bracket_stage->Stop();
  benchmark::Shutdown();
  return 0;
}
