// One battle frame of eight timeline effects live at once (A, B, C, D, E, G,
// O and P of one fighter), each spawning its bursts into the node pool until
// the pool is full, then the node runner's frame with every block in use: the
// timelines fire (C, D's sprites and O on the frame the run holds) and find no
// room, and every sub-effect (sprite bursts, straight and spinning streak
// pairs, models) is run and drawn into the recording renderer of the batch
// tests. The time step is 0, so each measured frame is the same frame. The
// models are one-mesh model files walked by the model code, whose parts the
// renderer records and draws none of (the model drawing tests' renderer).
// Every image float the tables read is 100 (1.0, 0.0 and -1.0 as they are),
// so every sub-effect lives through the run; no resource is loaded, so the
// streaks are untextured. Beside it, in the same run, its peer does the same
// nodes' work the plain host way (bench/effect_host_list.h), its timelines
// firing on the same frames into its full list; before the timing both run
// three frames and the bench stops unless the peer's device records, model
// parts, node count and draws from the C runtime's generator equal the
// runner's (bench/effect_frame_bench.h). The time is printed as its share of
// a 60 Hz frame (goal: under 3 %), with the ratio to the peer's.
//
// Measured on a 15-core machine shared with other builds (load 11 to 19),
// pinned to one core (taskset -c 7), medians of 12 randomly interleaved
// repetitions (--benchmark_repetitions=12
// --benchmark_enable_random_interleaving=true), three runs: the runner 166,
// 194 and 228 us a frame (0.99, 1.16 and 1.37 % of a 60 Hz frame), the peer
// 150, 173 and 183 us, ratio 1.11x, 1.12x and 1.25x, for 146 batches; by
// instruction count (callgrind, the checked frames) 1.52 million against 1.38
// million a frame, 1.10x. The timelines' firings take 14,000 of the runner's
// instructions (0.9 %), most of it filling the bursts' blocks before the
// spawners find no room, and 1,000 of the peer's, whose bursts look for room
// first.
#include <cstdio>
#include <cstdlib>

#include "bench/effect_frame_bench.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "game/battle/state/fighter_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "rex/guest_runtime.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr double kTimelineGoalShare = 0.03;
constexpr uint32_t kTimelineBenchArenaBytes = 0x200000;
// The image's floats the timelines' tables name lie in this range.
constexpr uint32_t kTimelineImageFirst = 0x82000000;
constexpr uint32_t kTimelineImageEnd = 0x82030000;
constexpr int32_t kTimelineBenchFillFrames = 64;

[[noreturn]] void TimelineBenchDie(const char* why) {
  std::fprintf(stderr, "timeline effects bench: %s\n", why);
  std::exit(1);
}

class TimelineEffectsStage : public qvr1::bench::EffectFrameStage {
 public:
  void Start() {
    SetUp();
    for (uint32_t at = kTimelineImageFirst; at < kTimelineImageEnd; at += 4) rex::Store<float>(at, 100.0f);
    rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
    rex::Store<float>(kTlZero, 0.0f);
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, 0.017453292f);
    for (int32_t i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    NodePoolInit();
    FxContextClear();
    FxListsReset();
    gFxSpawnContext->view_position = Vec4{0.0f, 50.0f, 300.0f, 1.0f};
    const uint32_t model = MakeModel();
    for (int32_t k = 0; k < 32; ++k) gFxSpawnContext->common.models[k] = model;
    FighterWork& f = *rex::GuestPtr<FighterWork>(fighter_.address());
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) f.ref_points[k] = Vec4{k * 2.0f, k * 3.0f, 0.0f, 1.0f};
    const uint32_t arena = MemAlloc(kTimelineBenchArenaBytes);
    if (arena == 0u) TimelineBenchDie("no room for the frame arena");
    render().frame_arena[render().frame_index & 1] = {arena, kTimelineBenchArenaBytes, arena};
    for (auto spawn : {&FxSpawnTimelineA, &FxSpawnTimelineB, &FxSpawnTimelineC, &FxSpawnTimelineD, &FxSpawnTimelineE,
                       &FxSpawnTimelineG, &FxSpawnTimelineO, &FxSpawnTimelineP}) {
      if (spawn(fighter_.address()) == 0u) TimelineBenchDie("no node for a timeline");
    }
    gFxSpawnContext->time_step = 1.0f;
    for (int32_t frame = 0; frame < kTimelineBenchFillFrames && gNodePool->count < kNodePoolBlocks; ++frame) {
      Frame();
    }
    if (gNodePool->count != kNodePoolBlocks) {
      std::fprintf(stderr, "%d blocks out\n", int32_t{gNodePool->count});
      TimelineBenchDie("the timelines did not fill the pool");
    }
    gFxSpawnContext->time_step = 0.0f;
    if (!TakeNodes()) TimelineBenchDie("the frame drew nothing");
  }

 private:
  qvr1::testing::GuestRegion fighter_{sizeof(FighterWork)};
};

}  // namespace

int main(int argc, char** argv) {
  return qvr1::bench::EffectFrameBenchMain<TimelineEffectsStage>(
      argc, argv, "timeline effects bench", "BM_TimelineEffectsFrame", "BM_TimelineHostListFrame",
      [](const TimelineEffectsStage& stage, const qvr1::bench::EffectFrameShares& shares) {
        if (shares.frame < 0.0 || shares.peer <= 0.0) return;
        std::printf(
            "%zu nodes of eight timeline effects run and drawn: %.2f %% of a 60 Hz frame (goal: under %.0f %%); "
            "the same work in a host-side list: %.2f %%; ratio %.2fx\n",
            stage.nodes(), shares.frame * 100.0, kTimelineGoalShare * 100.0, shares.peer * 100.0,
            shares.frame / shares.peer);
      });
}
