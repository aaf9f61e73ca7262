// The run the effect frame benches share: a stage (the batch tests' fixture
// with its nodes set up by Start) is timed frame by frame beside its peer, the
// same nodes in the host list (bench/effect_host_list.h), once a few frames of
// both have drawn the same. The stage's models are real model files whose
// parts the renderer records rather than draws (the model drawing tests'
// recording renderer), so a frame walks and draws its models as far as the
// renderer; the two frames' shares of a 60 Hz frame come back for the bench to
// print against its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/effect_host_list.h"
#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/guest_runtime.h"
#include "sdk/crt/runtime.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::bench {

// The models' drawn parts, kept while it records with the state each draw
// read: the current matrix, the global colour, the texture scroll, the draw
// flags and the blend word.
class EffectBenchModelDraws {
 public:
  struct Draw {
    qvr1::testing::DrawnPart part;
    std::vector<uint8_t> state;
    bool operator==(const Draw&) const = default;
  };
  EffectBenchModelDraws() {
    qvr1::testing::SetAtPartDraw([this] {
      if (recording_) states_.push_back(State());
    });
  }
  ~EffectBenchModelDraws() { qvr1::testing::SetAtPartDraw(nullptr); }
  EffectBenchModelDraws(const EffectBenchModelDraws&) = delete;
  EffectBenchModelDraws& operator=(const EffectBenchModelDraws&) = delete;

  void Record(bool on) {
    recording_ = on;
    states_.clear();
    static_cast<void>(qvr1::testing::TakeDrawnParts());
  }
  // The draws since the last take.
  std::vector<Draw> Take() {
    std::vector<Draw> draws;
    std::vector<qvr1::testing::DrawnPart> parts = qvr1::testing::TakeDrawnParts();
    for (size_t i = 0; i < parts.size(); ++i)
      draws.push_back({parts[i], i < states_.size() ? states_[i] : std::vector<uint8_t>{}});
    states_.clear();
    return draws;
  }

 private:
  static std::vector<uint8_t> State() {
    std::vector<uint8_t> state;
    const auto keep = [&state](const auto& global) {
      const uint8_t* bytes = rex::GuestPtr<uint8_t>(global.address());
      state.insert(state.end(), bytes, bytes + sizeof(*global));
    };
    keep(gMatrixCurrent);
    keep(gDrawGlobalColor);
    keep(gTextureScrollU);
    keep(gTextureScrollV);
    keep(gDrawFlagMask);
    keep(gDrawFlagValues);
    keep(gDrawStateFlag);
    keep(gDrawModeQwords);
    return state;
  }

  bool recording_ = false;
  std::vector<std::vector<uint8_t>> states_;
};

// Whether two frames' device records hold the same commands with the same bindings and vertices.
inline bool SameFrameCommands(const std::vector<sdk::gpu::GpuCommand>& a, const std::vector<sdk::gpu::GpuCommand>& b) {
  const auto same = [](const sdk::gpu::GpuCommand& p, const sdk::gpu::GpuCommand& q) {
    return p.kind == q.kind && p.primitive == q.primitive && p.count == q.count && p.flags == q.flags &&
           p.vertex_shader == q.vertex_shader && p.pixel_shader == q.pixel_shader && p.target == q.target &&
           p.has_rect == q.has_rect && std::equal(p.rect, p.rect + 4, q.rect) &&
           std::equal(p.point, p.point + 2, q.point) && p.textures == q.textures &&
           std::memcmp(p.streams.data(), q.streams.data(), sizeof(p.streams)) == 0 && p.stride == q.stride &&
           p.vertices == q.vertices;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// What the benches' stages share over the batch tests' fixture, set up once for
// the whole run: the live nodes taken once they are set up, in the guest list
// and in the host list, the node runner's frame, the host list's frame, the
// check of one against the other and the counts. A stage adds Start(), which
// sets the nodes up and ends with TakeNodes().
class EffectFrameStage : public qvr1::testing::BatchTest {
 public:
  void Stop() {
    FxListsReset();
    file_.reset();
    files_.reset();
    TearDown();
  }
  void TestBody() override {}

  // A frame of the node runner.
  void Frame() { static_cast<void>(FrameCommands(&FxNodeRunAll)); }
  // A frame of the peer.
  void PeerFrame() {
    static_cast<void>(FrameCommands([this] { host_list_.Run(); }));
  }
  // Runs both a few frames from the same state of the C runtime's generator,
  // ending the bench (named `bench`) unless the host list's device records
  // (every draw, its bindings and vertices), model parts (batch, world matrix
  // and draw state, with the current matrix, colour, scroll and blend word at
  // each part), node count and draws from the generator equal the runner's.
  void CheckPeer(const char* bench, EffectBenchModelDraws& model_draws) {
    const auto fail = [bench](const char* why) {
      std::fprintf(stderr, "%s: the host list's %s differ from the node runner's\n", bench, why);
      std::exit(1);
    };
    // The generator's next values after a frame show whether the frame drew from it as often as the other.
    const auto draws_after = [](auto run) {
      sdk::crt::srand(kCheckSeed);
      run();
      return std::array<int32_t, 3>{sdk::crt::rand(), sdk::crt::rand(), sdk::crt::rand()};
    };
    KeepParts(true);
    model_draws.Record(true);
    for (int32_t frame = 0; frame < kCheckedFrames; ++frame) {
      std::vector<sdk::gpu::GpuCommand> runner, peer;
      const auto runner_draws = draws_after([&] { runner = FrameCommands(&FxNodeRunAll); });
      const auto runner_models = model_draws.Take();
      const auto peer_draws = draws_after([&] { peer = FrameCommands([this] { host_list_.Run(); }); });
      const auto peer_models = model_draws.Take();
      if (runner_models.empty()) {
        std::fprintf(stderr, "%s: the node runner drew no model\n", bench);
        std::exit(1);
      }
      if (!SameFrameCommands(runner, peer)) fail("batches");
      if (runner_models != peer_models) fail("models");
      if (host_list_.size() != gFxNodeList->count) fail("nodes");
      if (runner_draws != peer_draws) fail("draws from the random generator");
    }
    model_draws.Record(false);
    KeepParts(false);
  }
  size_t nodes() const { return nodes_.size(); }
  size_t batches() const { return batches_; }

 protected:
  // A frame of `run`, the renderer's frame arena empty at its start as a new
  // frame has it; the device's record of the frame is taken as a frame's end
  // would and handed back (decoding it is the tests' business), the models'
  // recorded parts are let go unless the model draws are recording.
  template <typename Run>
  std::vector<sdk::gpu::GpuCommand> FrameCommands(Run run) {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    run();
    if (!keeps_parts_) static_cast<void>(qvr1::testing::TakeDrawnParts());
    return sdk::gpu::GpuTakeFrameCommands(device_);
  }
  // A model file of one switch node whose kModelFrames alternatives (the
  // frames the sub-effects hand their model, 0 to 2 here) each carry a mesh
  // drawn as kModelBatch, in a game memory pool of the stage's own; from now
  // on the renderer records the models' parts and draws none of them. Returns
  // the file's selection.
  uint32_t MakeModel() {
    files_.emplace(qvr1::testing::ModelFilePool::KeepingSystemWork{});
    file_.emplace(kModelFileBytes);
    qvr1::testing::RecordPartDraws(renderer_);
    const uint32_t geometry = MemAlloc(sizeof(ModelGeometry));
    std::fill_n(rex::GuestPtr(geometry), sizeof(ModelGeometry), uint8_t{0});
    for (uint32_t holder_at : {offsetof(ModelGeometry, vertex_buffer), offsetof(ModelGeometry, index_buffer)}) {
      const uint32_t holder = MemAlloc(8);
      std::fill_n(rex::GuestPtr(holder), 8, uint8_t{0});
      rex::Store<uint32_t>(geometry + holder_at, holder);
    }
    return qvr1::testing::WriteDrawnSelection(*file_, geometry, std::vector<uint32_t>(kModelFrames, kModelBatch));
  }
  // Whether a frame keeps the models' parts for the model draws' record.
  void KeepParts(bool on) { keeps_parts_ = on; }

  static constexpr uint32_t kModelBatch = 1;
  static constexpr size_t kModelFrames = 3;
  // Takes the live nodes, runs one frame and takes its nodes into the host list, answering whether the frame drew.
  bool TakeNodes() {
    const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
    for (uint32_t n = gFxNodeList->head.next; n != tail; n = FxNodeAt(n).next) nodes_.push_back(n);
    batches_ = qvr1::testing::DrawnBatches(FrameCommands(&FxNodeRunAll)).size();
    host_list_.Take();
    return batches_ != 0;
  }

 private:
  static constexpr uint32_t kModelFileBytes = 0x1000;
  // Frames of the runner and the host list compared draw by draw before the timing.
  static constexpr int32_t kCheckedFrames = 3;
  static constexpr uint32_t kCheckSeed = 12345;
  std::vector<uint32_t> nodes_;
  EffectHostList host_list_;
  size_t batches_ = 0;
  bool keeps_parts_ = false;
  std::optional<qvr1::testing::ModelFilePool> files_;
  std::optional<qvr1::testing::GuestFile> file_;
};

// The shares of a 60 Hz frame the stage's frame and its peer's took (below 0 when not timed).
struct EffectFrameShares {
  double frame;
  double peer;
};

// Stage: an EffectFrameStage with Start(). The check of the peer runs after
// Start, before the timing; report(stage, shares) after it. `bench` names the
// bench in what a failed check prints.
template <typename Stage, typename Report>
int EffectFrameBenchMain(int argc, char** argv, const char* bench, const std::string& frame_name,
                         const std::string& peer_name, Report report) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter;
  Stage stage;
  EffectBenchModelDraws model_draws;
  stage.Start();
  stage.CheckPeer(bench, model_draws);
  benchmark::RegisterBenchmark(frame_name.c_str(), [&stage](benchmark::State& state) {
    for (auto _ : state) stage.Frame();
    state.counters["nodes"] = static_cast<double>(stage.nodes());
    state.counters["batches"] = static_cast<double>(stage.batches());
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(peer_name.c_str(), [&stage](benchmark::State& state) {
    for (auto _ : state) stage.PeerFrame();
    state.counters["nodes"] = static_cast<double>(stage.nodes());
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(stage, EffectFrameShares{FrameShare(reporter, frame_name), FrameShare(reporter, peer_name)});
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvr1::bench
