// One frame of screen K, the top menu, with seven items while the player
// keeps turning the ring: the task pass over the menu's main task (a turn
// starts on every sixteenth frame), the seven item tasks placing their items
// in perspective (turning 15 frames of 16), the opening, template and detail
// sprites' animation and draw tasks, the label's fade-out and its overlay's
// fade-in, the draw-list pass and the preview picture fading out and in,
// drawn into the recording renderer of the render tests. The screen's files
// are handed to it as finished loads (the screen tests' fixture), and the
// intro is run through before the frames are timed. The time of a frame is
// printed as its share of a 60 Hz frame (goal: under 2 %); the counters give
// the batches drawn and the live tasks of the last frame. Before the timing
// the first frames are checked: a turn starts, and the frames' commands have
// the digest they were verified with.
//
// Measured on a 15-core machine shared with other builds (load 6-13), pinned to
// one core, median of five repetitions: 18.6-23.7 us, 0.11-0.14 % of a frame,
// 34-35 tasks drawing 17 batches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/batch_frame_check.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "rex/guest_runtime.h"
#include "tests/game/frontend/screen_k/screen_k_fixture.h"

namespace {

constexpr double kScreenKGoalShare = 0.02;
constexpr uint32_t kScreenKArenaBytes = 0x40000;
// The frames checked before the timing (a whole turn of 16 frames and the next one's start), and the digest of their
// commands.
constexpr int32_t kScreenKCheckedFrames = 17;
constexpr uint64_t kScreenKFramesDigest = 0x6538A797F1172C55ull;

[[noreturn]] void ScreenKBenchDie(const char* why) {
  std::fprintf(stderr, "screen K bench: %s\n", why);
  std::exit(1);
}

class ScreenKFrameStage : public qvr1::testing::ScreenKTest {
 public:
  // The timed frames' device records go undecoded; a frame after them is counted.
  using BatchTest::DropFrameCommands;
  void Start() {
    SetUp();
    const uint32_t arena = MemAlloc(kScreenKArenaBytes);
    arena_ = {arena, kScreenKArenaBytes, arena};
    Visit(1, 3);
    RunToMenu();
  }
  void Stop() { TearDown(); }
  void TestBody() override {}

  // The first frames: every one draws, the ring turns, and the frames' commands are as they were verified.
  void Check() {
    const int32_t selection = Main(main_).selection;
    qvr1::bench::CheckBatchFrames("screen K bench", "the checked frames' commands", device_, kScreenKCheckedFrames,
                                  qvr1::bench::ModelParts::kNone, kScreenKFramesDigest, [this] { Frame(); });
    if (Main(main_).selection == selection) ScreenKBenchDie("the ring did not turn");
  }
  // Player 0 holds the next-item direction: the menu turns whenever the last turn is over.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    gPadBlock->records[0].repeat = screen_k::kNextDirection;
    TaskRunAll();
  }
  // The frame's batches counted.
  void Count() { drawn_ = TakeDrawnBatches().size(); }
  size_t drawn() const { return drawn_; }

 private:
  RenderFrameArena arena_{};
};

ScreenKFrameStage* g_screen_k_stage = nullptr;

void BM_ScreenKFrame(benchmark::State& state) {
  for (auto _ : state) {
    g_screen_k_stage->Frame();
    g_screen_k_stage->DropFrameCommands();
  }
  g_screen_k_stage->Frame();
  g_screen_k_stage->Count();
  state.counters["batches"] = static_cast<double>(g_screen_k_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_ScreenKFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  ScreenKFrameStage stage;
  stage.Start();
  stage.Check();
  g_screen_k_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_ScreenKFrame");
  if (share >= 0.0) {
    std::printf("a frame of screen K: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kScreenKGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
