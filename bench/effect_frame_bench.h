// The run the effect frame benches share: a stage (the batch tests' fixture
// with its nodes set up by Start) is timed frame by frame beside a peer that
// calls an empty node function by guest address for every node, the models'
// hierarchy draws heard by a step watcher and not drawn (the model bench
// measures them); the frame's share of a 60 Hz frame is printed against the
// goal with the peer's share and the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/core/steps/step_watch.h"
#include "rex/guest_runtime.h"

namespace qvr1::bench {

// Takes over the models' hierarchy draws.
class EffectBenchModelSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "HierDrawB") return StepValue{std::monostate{}};
    return std::nullopt;
  }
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
