// One frame of two animated 256-node models: each instance plays a 60-frame
// clip that turns, moves and scales every node, is posed, and is drawn with
// HierDrawC into the recording renderer of the model drawing tests (a
// constructed renderer over the stand-in's graphics device whose indexed draw
// only records the batch); every node has a one-batch mesh, one mesh in eight
// is deferred, and the part queue is flushed at the end of the frame. The time
// of a frame is printed as its share of a 60 Hz frame (goal: under 5 %).
//
// Measured on an 8-core machine shared with other builds (load 10 to 13),
// pinned to one core, median of five interleaved repetitions: 2.8 % to 4.4 %
// of a frame in four runs, 5.2 % to 6.3 % in the busiest moments; posing is a
// quarter of it, and most of the drawing is the render core's part drawing
// and the graphics stand-in behind it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/motion/motion_playback.h"
#include "rex/guest_runtime.h"
#include "tests/game/model/draw_fixture.h"

namespace {

using qvr1::testing::MeshPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::WriteModelData;
using qvr1::testing::WriteMotionSet;

constexpr int kNodes = 256;
constexpr int kInstances = 2;
constexpr int kClipFrames = 60;
constexpr int kDeferredEvery = 8;
constexpr int kTreeWidth = 4;
constexpr int kTreeDepth = 5;
constexpr double kGoalShare = 0.05;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "model bench: %s\n", why);
  std::exit(1);
}

// The drawing tests' fixture, set up once for the whole run.
class ModelFrameStage : public qvr1::testing::ModelDrawTest {
 public:
  void Start() {
    SetUp();
    HierDrawDataInit();
    const uint32_t model = WriteModelData(file(), Nodes());
    const uint32_t motion = WriteMotionSet(file(), qvr1::testing::NodeSweepMotion(kNodes, kClipFrames));
    std::vector<uint32_t> instances;
    for (int i = 0; i < kInstances; ++i) {
      const uint32_t instance = ModelInstanceCreate(model, 0, 0);
      if (instance == 0) Die("the bench model was refused");
      MotionBind(instance, 0, motion);
      InstanceAt(instance).players[kPlayerA].motion_id = 1u << 16;
      instances.push_back(instance);
    }
    frame_.emplace(instances, kClipFrames);
  }
  void Stop() { TearDown(); }
  void TestBody() override {}

  void Pose() { frame_->Pose(); }
  void Draw() {
    frame_->Draw();
    drawn_ = TakeDrawn().size();
  }
  size_t drawn() const { return drawn_; }

 private:
  // A tree four children wide and five levels deep, in depth-first order,
  // each node a little in front of its parent, all in view.
  std::vector<NodePlan> Nodes() {
    std::vector<NodePlan> nodes;
    AddSubtree(nodes, -1, 0);
    return nodes;
  }
  void AddSubtree(std::vector<NodePlan>& nodes, int parent, int depth) {
    if (static_cast<int>(nodes.size()) == kNodes) return;
    const int index = static_cast<int>(nodes.size());
    MeshPlan mesh;
    mesh.batches = {{.id = static_cast<uint32_t>(index)}};
    mesh.geometry = geometry();
    if (index % kDeferredEvery == 0) mesh.part_draw_flags = {kDrawFlagDeferred};
    nodes.push_back({.name = "n" + std::to_string(index),
                     .parent = parent,
                     .translation = {parent < 0 ? 0.0f : 0.05f, 0.0f, parent < 0 ? -40.0f : 0.1f},
                     .mesh = mesh});
    if (depth == kTreeDepth - 1) return;
    for (int child = 0; child < kTreeWidth; ++child) AddSubtree(nodes, index, depth + 1);
  }

  std::optional<qvr1::bench::ModelFrame> frame_;
  size_t drawn_ = 0;
};

ModelFrameStage* g_stage = nullptr;

void BM_TwoModelsPosedAndDrawn(benchmark::State& state) {
  for (auto _ : state) {
    g_stage->Pose();
    g_stage->Draw();
  }
  state.counters["parts_drawn"] = static_cast<double>(g_stage->drawn());
}
BENCHMARK(BM_TwoModelsPosedAndDrawn)->Unit(benchmark::kMicrosecond);

// The two halves of a frame apart.
void BM_TwoModelsPosed(benchmark::State& state) {
  for (auto _ : state) g_stage->Pose();
}
BENCHMARK(BM_TwoModelsPosed)->Unit(benchmark::kMicrosecond);

void BM_TwoModelsDrawn(benchmark::State& state) {
  for (auto _ : state) g_stage->Draw();
}
BENCHMARK(BM_TwoModelsDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  ModelFrameStage stage;
  stage.Start();
  g_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_TwoModelsPosedAndDrawn"); share >= 0.0) {
    std::printf("two 256-node models posed and drawn: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
