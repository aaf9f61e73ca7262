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
//
// The same frame then draws through the GL back end (Mesa's llvmpipe on a
// headless context): the renderer's own indexed draw, the start-up programs
// and declarations, a 1280x720 target with depth, and every batch a triangle
// of one small static mesh. Its share of a 60 Hz frame counts the issuing
// thread's processor time (the rasteriser's threads work beside it): 11.2 %
// (median of five, pinned to one core, load average 18) against 3.0 % for the
// recording renderer in the same run, about 2.8 us of GL work per part.
//
// Before the timing the first frames are checked: on the recording renderer
// every node is drawn and the parts drawn (their batches, world matrices and
// draw state) have the digest they were verified with; through the GL back
// end every part reaches GL as a draw. (Its triangles carry no colour: the
// target stays as clear as it began, so there is no picture to read back.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/frame_digest.h"
#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/create/instance_create.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/motion/motion_playback.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/prim_group.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "rex/guest_runtime.h"
#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/model/draw/draw_fixture.h"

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
constexpr uint32_t kHostWidth = 1280, kHostHeight = 720;
// The mesh of every batch on GL: a triangle of three vertices past the batch's base (3), read with the
// test meshes' stride of 32 from a buffer long enough for the last one's 44 bytes of declaration 5.
constexpr uint32_t kHostVertices = 6, kHostStride = 32, kHostBufferBytes = 5 * kHostStride + 44;
// The frames checked before the timing, and the digest of their parts on the recording renderer.
constexpr int kCheckedFrames = 4;
constexpr uint64_t kModelFramesDigest = 0x98D58B8478744499ull;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "model bench: %s\n", why);
  std::exit(1);
}

// The drawing tests' fixture, set up once for the whole run.
class ModelFrameStage : public qvr1::testing::ModelDrawTest {
 public:
  // `on_gl`: the frame draws through a GL back end into a target of its own.
  void Start(bool on_gl) {
    SetUp();
    if (on_gl) DrawOnGl();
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
  void Stop() {
    if (host_) {
      // The start-up resources go as the work block's destructor lets them go.
      SystemWork& w = SystemWorkAt(work());
      PrimOwnerRelease(rex::GuestAddressOf(&w.prim_group));
      for (SharedRef* ref : {&w.target_320x720, &w.target_640x480, &w.region.target, &w.target_display_k3f7,
                             &w.target_640x360, &w.target_display}) {
        StdSharedRelease(ref->control);
        *ref = SharedRef{};
      }
      PrimGroupDestroy(rex::GuestAddressOf(&w.prim_group));
      for (const uint32_t object : host_objects_) sdk::gpu::GpuRelease(object);
      sdk::gpu::GpuInstallBackend(nullptr);
    }
    TearDown();
  }
  void TestBody() override {}

  void DrawOnGl() {
    std::string error;
    std::shared_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(&error);
    std::unique_ptr<sdk::gpu::GpuBackend> backend =
        context ? sdk::gpu::CreateGlBackend(std::move(context), &error) : nullptr;
    if (!backend) Die(("no GL back end: " + error).c_str());
    RegisterHostPrograms();
    sdk::gpu::GpuInstallBackend(std::move(backend));
    host_ = true;
    PrimGroupInit(rex::GuestAddressOf(&SystemWorkAt(work()).prim_group));  // as the work block's construction does
    if (RenderResourcesBuild(work(), renderer_) != 1) Die("the start-up programs were refused");
    const uint32_t slot = kRenderSlotDrawIndexed * 4;
    rex::Store<uint32_t>(render().table + slot, rex::Load<uint32_t>(RendererTable() + slot));
    const uint32_t device = render().device;
    const uint32_t colour = sdk::gpu::GpuCreatePhysicalResource(kHostWidth, kHostHeight, 0x18280186, 0, 0);
    const uint32_t depth =
        sdk::gpu::GpuCreatePhysicalResource(kHostWidth, kHostHeight, sdk::gpu::kDepthFormat24S8, 0, 0);
    sdk::gpu::GpuSetRenderTarget(device, 0, colour);
    sdk::gpu::GpuSetDepthStencil(device, depth);
    const uint32_t vertices = sdk::gpu::GpuCreateSmallObjectA(kHostBufferBytes, 0, 0);
    const uint32_t vertex_data = sdk::gpu::GpuResourceOpA(vertices, 0, 0, 0);
    for (uint32_t v = 0; v < kHostVertices; ++v) {
      const float corner[3] = {0.1f * static_cast<float>(v % 3), 0.1f * static_cast<float>(v % 2), 0.0f};
      for (uint32_t k = 0; k < 3; ++k) rex::Store<float>(vertex_data + v * kHostStride + 4 * k, corner[k]);
    }
    sdk::gpu::GpuBufferUnlock(vertices);
    const uint32_t index_count = kNodes + 3;
    const uint32_t indices = sdk::gpu::GpuCreateSmallObjectB(index_count * 2, 0, sdk::gpu::kIndexFormat16, 0);
    const uint32_t index_data = sdk::gpu::GpuResourceOpB(indices, 0, 0, 0);
    for (uint32_t k = 0; k < index_count; ++k) rex::Store<uint16_t>(index_data + 2 * k, static_cast<uint16_t>(k % 3));
    sdk::gpu::GpuResourceFlush(indices, index_data, 0);
    host_objects_ = {colour, depth, vertices, indices};
    rex::Store<uint32_t>(rex::Load<uint32_t>(geometry() + offsetof(ModelGeometry, vertex_buffer)) + 4, vertices);
    rex::Store<uint32_t>(rex::Load<uint32_t>(geometry() + offsetof(ModelGeometry, index_buffer)) + 4, indices);
  }

  // The first frames: every node of both models drawn each frame, through GL each as a draw of its own, and on the
  // recording renderer the parts as they were verified.
  void Check() {
    qvr1::bench::Digest digest;
    for (int frame = 0; frame < kCheckedFrames; ++frame) {
      frame_->Pose();
      frame_->Draw();
      if (host_) {
        sdk::gpu::GpuActiveBackend().FinishFrame(render().device);
        if (sdk::gpu::GpuActiveBackend().LastFrameStats().draws != kInstances * kNodes) {
          Die("a part did not reach GL as a draw");
        }
        continue;
      }
      const std::vector<qvr1::testing::DrawnPart> parts = TakeDrawn();
      if (parts.size() != kInstances * kNodes) Die("a node was not drawn");
      qvr1::bench::AddDrawnParts(digest, parts);
    }
    if (host_) return;
    qvr1::bench::CheckDigest("model bench", "the checked frames' parts", digest.value(), kModelFramesDigest);
  }
  void Pose() { frame_->Pose(); }
  void Draw() {
    frame_->Draw();
    if (!host_) {
      drawn_ = TakeDrawn().size();
      return;
    }
    sdk::gpu::GpuActiveBackend().FinishFrame(render().device);
    drawn_ = sdk::gpu::GpuActiveBackend().LastFrameStats().draws;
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
  bool host_ = false;
  std::vector<uint32_t> host_objects_;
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

// Registered last: the stage draws through GL from its first run on.
void BM_TwoModelsPosedAndDrawnOnGl(benchmark::State& state) {
  // A stage of its own: the recording stage's programs were linked without the start-up declarations.
  static ModelFrameStage on_gl;
  if (g_stage != &on_gl) {
    g_stage->Stop();
    on_gl.Start(true);
    on_gl.Check();
    g_stage = &on_gl;
  }
  for (auto _ : state) {
    g_stage->Pose();
    g_stage->Draw();
  }
  state.counters["parts_drawn"] = static_cast<double>(g_stage->drawn());
}
BENCHMARK(BM_TwoModelsPosedAndDrawnOnGl)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  ModelFrameStage stage;
  stage.Start(false);
  stage.Check();
  g_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_TwoModelsPosedAndDrawn"); share >= 0.0) {
    std::printf("two 256-node models posed and drawn: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kGoalShare * 100.0);
  }
  // The median of repetitions where they ran, else the one run.
  const std::string on_gl = reporter.Has("BM_TwoModelsPosedAndDrawnOnGl_median")
                                ? "BM_TwoModelsPosedAndDrawnOnGl_median"
                                : "BM_TwoModelsPosedAndDrawnOnGl";
  if (reporter.Has(on_gl)) {
    std::printf(
        "the same through the GL back end: %.2f %% of a 60 Hz frame of the issuing thread's processor time "
        "(%.2f %% in real time)\n",
        reporter.CpuTime(on_gl) * 1e3 / qvr1::bench::kFrameNanoseconds * 100.0,
        reporter.Time(on_gl) * 1e3 / qvr1::bench::kFrameNanoseconds * 100.0);
  }
  g_stage->Stop();
  benchmark::Shutdown();
  return 0;
}
