// The run the effect frame benches share: a stage (the batch tests' fixture
// with its nodes set up by Start) is timed frame by frame beside the stage's
// peer, the models' hierarchy draws heard by a step watcher and not drawn (the
// model bench measures them); the two frames' shares of a 60 Hz frame come
// back for the bench to print against its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/effect/fx_life.h"
#include "game/battle/effect/fx_node.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/guest_runtime.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::bench {

// Takes over the models' hierarchy draws. While it records, it keeps with each
// draw the model and the state the draw would read: the current matrix, the
// global colour, the texture scroll, the draw flags and the blend word.
class EffectBenchModelSink : public StepWatcher {
 public:
  struct HeardDraw {
    uint32_t model;
    std::vector<uint8_t> state;
    bool operator==(const HeardDraw&) const = default;
  };
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name != "HierDrawB") return std::nullopt;
    if (recording_) {
      HeardDraw heard{std::get<uint32_t>(step.arguments[0]), {}};
      const auto keep = [&heard](const auto& global) {
        const uint8_t* bytes = rex::GuestPtr<uint8_t>(global.address());
        heard.state.insert(heard.state.end(), bytes, bytes + sizeof(*global));
      };
      keep(gMatrixCurrent);
      keep(gDrawGlobalColor);
      keep(gTextureScrollU);
      keep(gTextureScrollV);
      keep(gDrawFlagMask);
      keep(gDrawFlagValues);
      keep(gDrawStateFlag);
      keep(gDrawModeQwords);
      heard_.push_back(std::move(heard));
    }
    return StepValue{std::monostate{}};
  }
  void Record(bool on) { recording_ = on; }
  // The draws heard since the last take.
  std::vector<HeardDraw> Take() { return std::exchange(heard_, {}); }

 private:
  bool recording_ = false;
  std::vector<HeardDraw> heard_;
};

// What the benches' stages share over the batch tests' fixture, set up once for
// the whole run: the live nodes taken once they are set up, the node runner's
// frame and the counts. A stage adds Start(), which sets the nodes up and ends
// with TakeNodes(), and PeerFrame(), its peer's frame.
class EffectFrameStage : public qvr1::testing::BatchTest {
 public:
  void Stop() {
    FxListsReset();
    TearDown();
  }
  void TestBody() override {}

  // A frame of the node runner.
  void Frame() { static_cast<void>(FrameCommands(&FxNodeRunAll)); }
  size_t nodes() const { return nodes_.size(); }
  size_t batches() const { return batches_; }

 protected:
  // A frame of `run`, the renderer's frame arena empty at its start as a new
  // frame has it; the device's record of the frame is taken as a frame's end
  // would and handed back (decoding it is the tests' business).
  template <typename Run>
  std::vector<sdk::gpu::GpuCommand> FrameCommands(Run run) {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    run();
    return sdk::gpu::GpuTakeFrameCommands(device_);
  }
  // Takes the live nodes and runs one frame, answering whether it drew.
  bool TakeNodes() {
    const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
    for (uint32_t n = gFxNodeList->head.next; n != tail; n = FxNodeAt(n).next) nodes_.push_back(n);
    batches_ = qvr1::testing::DrawnBatches(FrameCommands(&FxNodeRunAll)).size();
    return batches_ != 0;
  }
  const std::vector<uint32_t>& node_addresses() const { return nodes_; }

 private:
  std::vector<uint32_t> nodes_;
  size_t batches_ = 0;
};

// The shares of a 60 Hz frame the stage's frame and its peer's took (below 0 when not timed).
struct EffectFrameShares {
  double frame;
  double peer;
};

// Stage: Start(), Stop(), Frame(), PeerFrame(), nodes(), batches().
// check(stage, sink) runs after Start, before the timing; report(stage, shares) after it.
template <typename Stage, typename Check, typename Report>
int EffectFrameBenchMain(int argc, char** argv, const std::string& frame_name, const std::string& peer_name,
                         Check check, Report report) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  Stage stage;
  EffectBenchModelSink sink;
  StepWatchScope watch(sink);
  stage.Start();
  check(stage, sink);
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
  report(stage, EffectFrameShares{FrameShare(reporter, frame_name), FrameShare(reporter, peer_name)});
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvr1::bench
