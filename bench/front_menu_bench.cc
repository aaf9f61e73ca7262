// One frame of the front-end menu during the selection, both sides moving:
// the task pass over the menu task, both side tasks (each moving its cursor
// again whenever its slide is over), the 24 cell tasks (highlights and
// wobbles), the 43 element tasks of the menu's group and the draw-list pass,
// drawn into the recording renderer of the render tests, with the effect
// module's two labels and two panels: each cursor move changes its slot's
// selection, so both panels keep wiping their new picture into their render
// targets. The menu's and the module's files are the test game data's, handed
// to it as the loader leaves them (the menu fixture serves them), their
// packages made textures. The time of a frame is printed as its share of a
// 60 Hz frame (goal: under 3 %), and beside it the game's own share: the
// frame without the stand-in device's clears and resolves
// (bench/timed_null_device.h), which a GPU does; the counters give the batches
// drawn, the live tasks and the panels wiping in a frame after the timing
// (the timed frames' device records are dropped undecoded). Before the timing the first
// frames are checked: the effect module is ready, a panel wipes in every
// frame and each in some, and the frames' commands have the digest they were
// verified with.
//
// Measured on an 8-core machine shared with other builds, pinned to one core,
// median of five repetitions, before the menu ran on the test game data:
// 111-112 us of processor time, 0.68-0.85 % of a frame, 65 tasks drawing 35
// batches, its panels counted as wiping in no frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/frame_digest.h"
#include "bench/model_frame.h"
#include "bench/timed_null_device.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/frontend/menu/front_fx.h"
#include "rex/guest_runtime.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/support/game_data/game_data_fixture.h"

namespace {

constexpr double kFrontMenuGoalShare = 0.03;
constexpr uint32_t kFrontMenuArenaBytes = 0x40000;
constexpr int32_t kFrontMenuCheckedFrames = 8;
constexpr uint64_t kFrontMenuFramesDigest = 0x7EAE0FF945351E74ull;

[[noreturn]] void FrontMenuDie(const char* why) {
  std::fprintf(stderr, "front menu bench: %s\n", why);
  std::exit(1);
}

// The menu fixture with the menu in its selection, both sides choosing (arrangement 0).
class FrontMenuFrameStage : public qvr1::testing::FrontMenuTest {
 public:
  void Start() {
    SetUp();
    auto device = std::make_unique<qvr1::bench::TimedNullDevice>();
    timed_device_ = device.get();
    sdk::gpu::GpuInstallBackend(std::move(device));
    ServeTestGameData(entries_);
    const uint32_t arena = MemAlloc(kFrontMenuArenaBytes);
    arena_ = {arena, kFrontMenuArenaBytes, arena};
    UnlockAll();
    LoadAndStart(2, kShowStoredChoice);
    if (!RunToSelection()) FrontMenuDie("the menu did not reach its selection");
  }
  void Stop() {
    FrontMenuRelease();
    sdk::gpu::GpuInstallBackend(nullptr);
    TearDown();
  }
  void TestBody() override {}

  // The first frames: the effects ready, one panel or both wiping in every frame and each in some, and the
  // frames' commands as they were verified.
  void Check() {
    if (gFrontFx->ready != 1) FrontMenuDie("the effect module is not ready");
    qvr1::bench::Digest digest;
    qvr1::bench::FrameObjects objects;
    int wiped[2] = {0, 0};
    for (int32_t frame = 0; frame < kFrontMenuCheckedFrames; ++frame) {
      Frame();
      qvr1::bench::AddFrameCommands(digest, objects, sdk::gpu::GpuTakeFrameCommands(device_));
      if (wiping_ == 0) FrontMenuDie("no panel wipes");
      for (int32_t slot = 0; slot < 2; ++slot) wiped[slot] += Wiping(slot) ? 1 : 0;
    }
    if (wiped[0] == 0 || wiped[1] == 0) FrontMenuDie("a panel never wipes");
    qvr1::bench::CheckDigest("front menu bench", "the checked frames' commands", digest.value(),
                             kFrontMenuFramesDigest);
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
  const qvr1::bench::TimedNullDevice& timed_device() const { return *timed_device_; }
  // Side A pushes Right on player 0's pad, side B Left on player 1's, every frame; the panels wiping counted.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->records[p] = PadRecord{};
    gPadBlock->records[gPadBlock->player_map[0]].repeat = qvr1::testing::kRight;
    gPadBlock->records[gPadBlock->player_map[1]].repeat = qvr1::testing::kLeft;
    TaskRunAll();
    wiping_ = (Wiping(0) ? 1 : 0) + (Wiping(1) ? 1 : 0);
  }
  size_t drawn() const { return drawn_; }
  int wiping() const { return wiping_; }

 private:
  static bool Wiping(int32_t slot) {
    const uint32_t panel = gFrontFx->slots[slot].panel_task;
    return panel != 0 && rex::GuestPtr<TaskRecord>(panel)->update == rex::GuestAddressOfFunction<&FrontFxPanelWipe>();
  }

  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  RenderFrameArena arena_{};
  qvr1::bench::TimedNullDevice* timed_device_ = nullptr;
  size_t drawn_ = 0;
  int wiping_ = 0;
};

FrontMenuFrameStage* g_front_menu_stage = nullptr;

void BM_FrontMenuFrame(benchmark::State& state) {
  for (auto _ : state) g_front_menu_stage->TimedFrame();
  g_front_menu_stage->Count();
  state.counters["batches"] = static_cast<double>(g_front_menu_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
  state.counters["wiping"] = static_cast<double>(g_front_menu_stage->wiping());
}
BENCHMARK(BM_FrontMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_FrontMenuFrameWithoutDeviceCopies(benchmark::State& state) {
  qvr1::bench::TimeWithoutDeviceCopies(state, g_front_menu_stage->timed_device(),
                                       [] { g_front_menu_stage->TimedFrame(); });
}
BENCHMARK(BM_FrontMenuFrameWithoutDeviceCopies)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  FrontMenuFrameStage stage;
  stage.Start();
  stage.Check();
  g_front_menu_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_FrontMenuFrame");
  if (share >= 0.0) {
    std::printf("a frame of the front-end menu: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kFrontMenuGoalShare * 100.0);
  }
  const double own = qvr1::bench::FrameShare(reporter, "BM_FrontMenuFrameWithoutDeviceCopies/manual_time");
  if (share > 0.0 && own >= 0.0) {
    std::printf(
        "  the game's own, without the stand-in device's clears and resolves (a GPU's work): %.2f %% (%.0f %% of it)\n",
        own * 100.0, own / share * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
