// The run the effect frame benches share: a stage (the batch tests' fixture
// with its nodes set up by Start) is timed frame by frame beside a peer that
// calls an empty node function by guest address for every node, the models'
// hierarchy draws heard by a step watcher and not drawn (the model bench
// measures them); the frame's share of a 60 Hz frame is printed against the
// goal with the peer's share and the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/effect/fx_life.h"
#include "game/battle/effect/fx_node.h"
#include "game/core/steps/step_watch.h"
#include "rex/cpu/guest_call.h"
#include "rex/guest_runtime.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::bench {

// Takes over the models' hierarchy draws.
class EffectBenchModelSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "HierDrawB") return StepValue{std::monostate{}};
    return std::nullopt;
  }
};

// What the benches' stages share over the batch tests' fixture, set up once for
// the whole run: the live nodes taken once they are set up, the node runner's
// frame, the peer's calls of `EmptyNode` (a registered guest function that does
// nothing) for every node, and the counts. A stage adds Start(), which sets the
// nodes up and ends with TakeNodes().
template <void (*EmptyNode)(uint32_t)>
class EffectFrameStage : public qvr1::testing::BatchTest {
 public:
  void Stop() {
    FxListsReset();
    TearDown();
  }
  void TestBody() override {}

  // A frame of the node runner, the renderer's frame arena empty at its start as a new frame has it.
  void Frame() {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    FxNodeRunAll();
    // The device's record of the frame is taken as a frame's end would; decoding it is the tests' business.
    static_cast<void>(sdk::gpu::GpuTakeFrameCommands(device_));
  }
  // The peer: a call by guest address to the empty node function for every node.
  void PeerFrame() const {
    const uint32_t empty = rex::GuestAddressOfFunction<EmptyNode>();
    for (uint32_t node : nodes_) rex::GuestCall(empty, node);
  }
  size_t nodes() const { return nodes_.size(); }
  size_t batches() const { return batches_; }

 protected:
  // Takes the live nodes and runs one frame, answering whether it drew.
  bool TakeNodes() {
    const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
    for (uint32_t n = gFxNodeList->head.next; n != tail; n = FxNodeAt(n).next) nodes_.push_back(n);
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    FxNodeRunAll();
    batches_ = TakeDrawnBatches().size();
    return batches_ != 0;
  }

 private:
  std::vector<uint32_t> nodes_;
  size_t batches_ = 0;
};

// Stage: Start(), Stop(), Frame(), PeerFrame(), nodes(), batches(). `what` names the frame in the line printed.
template <typename Stage>
int EffectFrameBenchMain(int argc, char** argv, const std::string& frame_name, const std::string& peer_name,
                         const char* what, double goal_share) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  Stage stage;
  EffectBenchModelSink sink;
  StepWatchScope watch(sink);
  stage.Start();
  benchmark::RegisterBenchmark(frame_name.c_str(), [&stage](benchmark::State& state) {
    for (auto _ : state) stage.Frame();
    state.counters["nodes"] = static_cast<double>(stage.nodes());
    state.counters["batches"] = static_cast<double>(stage.batches());
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(peer_name.c_str(), [&stage](benchmark::State& state) {
    for (auto _ : state) stage.PeerFrame();
    state.counters["nodes"] = static_cast<double>(stage.nodes());
  })->Unit(benchmark::kMicrosecond);
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = FrameShare(reporter, frame_name);
  const double peer = FrameShare(reporter, peer_name);
  if (share >= 0.0 && peer > 0.0) {
    std::printf(
        "%zu nodes of %s run and drawn: %.2f %% of a 60 Hz frame (goal: under %.0f %%); "
        "the same calls to an empty node function: %.4f %% (ratio %.0fx)\n",
        stage.nodes(), what, share * 100.0, goal_share * 100.0, peer * 100.0, share / peer);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvr1::bench
