// The post-effect chain through the GL back end at 1280x720 on llvmpipe (a
// headless context; llvmpipe with its own thread count, one a core, unless
// LP_NUM_THREADS sets another): PrimGroupRun over a frame of the screen
// target with the effect kinds the battle enables (the depth pass, which the
// stage install enables for every stage, and the layer, which the effect data
// of a stage's variant enables, here with a layer routine that draws a
// picture), then each kind alone and all five together. Each run waits for
// the rasteriser (glFinish), so its real time is what the chain costs the
// frame; it is printed as a share of a 60 Hz frame beside the issuing
// thread's processor time. Then the back end's CPU cost: the battle's chain is
// recorded once (the device record at each draw, and the GL state and vertices
// the back end left at its glDrawArrays) and its draws issued again 600 times
// through the back end and through the plain GL loop of bench/plain_gl_loop.h,
// in turns which goes first, each waited for (glFinish); the issuing thread's
// processor time of the two is compared (goal: at most 1.3x) as the ratio of
// the sums and as the median and spread of the turns' paired ratios.
//
// Measured on a 15-core machine shared with other builds and tests (load
// average 31 to 33), median of five repetitions, real time as a share of a
// 60 Hz frame (the issuing thread's processor time beside it): the battle's
// chain (the layer with its picture, the depth pass, the copy back: 9 draws
// in all, the device's own screen passes counted) 250 % (26 %); alone: the layer
// 147 % (21 %), the depth pass 167 % (18 %), the glow 285 % (27 %), the
// selective glow 215 % (25 %), the colour filter 96 % (18 %); all five 885 %
// (59 %). With two llvmpipe threads (LP_NUM_THREADS=2), load 29 to 31: the
// battle's chain 399 %, the depth pass 279 %, the glow 429 %. The rasteriser's
// threads wait for cores on that load, so the real times are upper bounds; the
// issuing thread's share is what the game, the back end and the driver do on it.
//
// Where the time goes (load 110 to 230): with LP_NUM_THREADS=0 llvmpipe draws
// on the issuing thread, so its processor time is the whole chain's work, and
// the load hardly moves it: the battle's chain 100 ms (604 % of a frame), the
// layer alone 44 ms, the depth pass alone 75 ms. Each back-end call bracketed
// with glFinish gives the battle's chain's draws at 1280x720 as the passes'
// texture reads: the depth pass (10 bilinear reads of the image and one of the
// depth) 53 to 57 ms, the layer's pass (a read of the layer, then a read of
// the image it moves) 20 ms, the depth picture drawn back into its surface
// when the copy back binds the depth 9.5 ms, the copy back (one read) 6.3 ms;
// everything at the layer's 640x360 under 3 ms, each copy between targets
// (resolve) 0.1 to 0.5 ms, the clear under 0.1 ms. No texture, framebuffer or
// program is made, resized, uploaded or linked once the first chain has run.
// The chain's cost is its pixels, about 5 to 6 ns a bilinear read a pixel on
// one thread: 100 ms of work is 7 ms on 15 free cores, and the real time above
// is what is left of 15 rasteriser threads on a machine with 31 others busy.
//
// Issuing (load average 27 to 29, 15 cores, llvmpipe's own 15 threads): the
// battle's chain is 9 draws, all reaching GL as glDrawArrays; the back end
// 0.667 ms a chain against the plain loop's 0.493 ms, ratio of the sums 1.35,
// the turns' paired ratios a median of 1.34 (10th-90th percentile 1.04-1.73):
// a little over the 1.3x goal. The back end's turns spread further (median
// 0.626 ms, slowest 2.53 ms; the plain loop's 0.469 and 0.978 ms), so a run's
// figures move with the machine: four earlier runs of 200 turns each (load 20
// to 31) gave sums of 1.05 to 1.63 and paired medians of 0.99 to 1.31. In the
// same run the battle's chain took 183 % of a 60 Hz frame (issuing thread 31 %).
//
// Before the battle's chain and all five kinds are timed, each runs once over
// a frame that holds a scene's picture, and the screen target it leaves is
// read back and compared with the bench's reference picture of it
// (bench/picture_check.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/decode_turns.h"
#include "bench/model_frame.h"
#include "bench/picture_check.h"
#include "bench/plain_gl_loop.h"
#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/effect/prim_create.h"
#include "game/model/effect/selective_glow_kind3.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/screen_passes.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "tests/game/model/effect/effect_resources_rig.h"
#include "tests/game/platform/device_fixture.h"

namespace {

constexpr uint32_t kPictureSize = 64;
constexpr uint32_t kSceneWidth = 1280, kSceneHeight = 720;
constexpr int kIssuingTurns = 600;
constexpr uint32_t kLayerKind = 0, kDepthKind = 1, kGlowKind = 2, kSelectiveGlowKind = 3, kColourFilterKind = 4;

uint32_t g_renderer = 0;
uint32_t g_picture = 0;

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "post effects bench: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

// The layer's and the selective glow's routines: a picture into their targets.
void PostEffectsBenchDrawLayer() { RenderBlitTexture(g_renderer, g_picture, kFilterLinear, 100, 60); }
REX_FUNC(PostEffectsBenchDrawLayer);
uint32_t PostEffectsBenchDrawGlow() {
  RenderBlitTexture(g_renderer, g_picture, kFilterLinear, 40, 30);
  return 1;
}
REX_FUNC(PostEffectsBenchDrawGlow);

namespace {

// The GL back end, the draws of a chain recorded (the device record at each,
// and the GL draws it made of them) while recording is on.
class RecordingBackend final : public sdk::gpu::GpuBackend {
 public:
  explicit RecordingBackend(std::unique_ptr<sdk::gpu::GpuBackend> inner) : inner_(std::move(inner)) {}
  const std::string& name() const override { return inner_->name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    if (recording_) {
      recorded_.push_back(qvr1::bench::RecordDraw(device, primitive, count, data, stride));
      qvr1::bench::CapturePlainDraws(&plain_draws_);
    }
    inner_->DrawVertices(device, primitive, count, data, stride);
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    if (recording_) ++unrecorded_;
    inner_->DrawIndexed(device, primitive, start, base, count);
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    inner_->Clear(device, flags, colour, depth, stencil);
  }
  void Resolve(uint32_t device, uint32_t flags, const sdk::gpu::GpuResolveRegion& region, uint32_t texture) override {
    inner_->Resolve(device, flags, region, texture);
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override { inner_->ClearColourTarget(device, colour); }
  void ProgramLinked(uint32_t vertex_shader) override { inner_->ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { inner_->ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { inner_->FrameSurfaceMarked(surface); }
  void FinishHeldWork(uint32_t object) override { inner_->FinishHeldWork(object); }
  void FinishFrame(uint32_t device) override { inner_->FinishFrame(device); }
  bool ShowFrame(uint32_t device) override { return inner_->ShowFrame(device); }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return inner_->LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return inner_->ReadBack(object); }
  sdk::gpu::GpuBackendFrameStats LastFrameStats() const override { return inner_->LastFrameStats(); }

  void Record(bool on) { recording_ = on; }
  sdk::gpu::GpuBackend& inner() { return *inner_; }
  const std::vector<qvr1::bench::RecordedDraw>& recorded() const { return recorded_; }
  std::vector<qvr1::bench::PlainDraw>& plain_draws() { return plain_draws_; }
  int unrecorded() const { return unrecorded_; }  // indexed draws, which the plain loop does not issue

 private:
  std::unique_ptr<sdk::gpu::GpuBackend> inner_;
  bool recording_ = false;
  std::vector<qvr1::bench::RecordedDraw> recorded_;
  std::vector<qvr1::bench::PlainDraw> plain_draws_;
  int unrecorded_ = 0;
};

// The device fixture at 1280x720 on a GL back end, with the start-up render resources and their effect group.
class PostEffectsStage : public qvr1::testing::RenderDeviceTest {
 public:
  void Start() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SetUp();
    std::string error;
    std::unique_ptr<rex::ui::GuestGlContext> headless = rex::ui::CreateHeadlessGuestGlContext(&error);
    if (!headless) Die("no GL context: " + error);
    context_ = std::make_shared<qvr1::bench::DrawReadingContext>(std::move(headless));
    finish_ = reinterpret_cast<void (*)()>(context_->ProcAddress("glFinish"));
    if (finish_ == nullptr) Die("no glFinish");
    sdk::gpu::GpuSetBackendFactory([this] {
      std::string made_error;
      std::unique_ptr<sdk::gpu::GpuBackend> backend = sdk::gpu::CreateGlBackend(context_, &made_error);
      if (!backend) Die("no GL back end: " + made_error);
      auto recording = std::make_unique<RecordingBackend>(std::move(backend));
      backend_ = recording.get();
      return std::unique_ptr<sdk::gpu::GpuBackend>(std::move(recording));
    });
    sdk::gpu::GpuChooseBackend(sdk::gpu::GpuBackendChoice::kOpenGl);
    RegisterHostPrograms();  // as the device set-up does
    if (InitDevice("1280x720", 3) != 1u) Die("the device refused 1280x720");
    if (!resources_.Build(renderer_made_)) Die("the render resources were refused");
    g_renderer = renderer_made_;
    picture_ = Picture(kPictureSize, kPictureSize, 4);
    scene_ = Picture(kSceneWidth, kSceneHeight, 32);
    g_picture = rex::GuestPtr<SharedRef>(picture_)->object;
    gViewCurrent->near_depth = 0.2f;
    const PrimGroup& group = Group();
    std::printf("screen target %ux%u\n", TargetWidth(group.target_a.object), TargetHeight(group.target_a.object));
  }
  void Stop() {
    DestroyAll();
    for (const uint32_t picture : {picture_, scene_}) StdSharedRelease(rex::GuestPtr<SharedRef>(picture)->control);
    resources_.Release();
    TearDown();
    sdk::gpu::GpuChooseBackend(sdk::gpu::GpuBackendChoice::kNull);
    sdk::gpu::GpuSetBackendFactory({});
  }
  void TestBody() override {}

  // The kinds enabled, the others destroyed; made as the stage and its effect data make them.
  void Enable(const std::vector<uint32_t>& kinds) {
    DestroyAll();
    for (const uint32_t kind : kinds) {
      PrimCreate(group(), kind);
      PrimSetParam(group(), kind, 1);
      const uint32_t effect = Group().slots[kind];
      if (kind == kLayerKind) IdListPush(effect, rex::GuestAddressOfFunction<&PostEffectsBenchDrawLayer>());
      if (kind == kDepthKind) rex::GuestPtr<PrimObjectKind1>(effect)->depth_param_b = 1.0f;
      if (kind == kSelectiveGlowKind) {
        rex::GuestPtr<PrimObjectKind3>(effect)->draw_callback =
            rex::GuestAddressOfFunction<&PostEffectsBenchDrawGlow>();
      }
    }
  }
  // The frame's screen target with its depth, then the chain, to the end of the rasteriser's work.
  void RunChain() {
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    PrimGroupRun(group());
    finish_();
    sdk::gpu::GpuClearFrameCommands(render().device);
  }
  // The chain over a frame whose screen target holds the scene's picture (the scene is drawn before the chain, as
  // the game draws its frame), the screen target then read back.
  rex::ui::FrameImage ChainOverScene() {
    const uint32_t frame = RenderFrameSlot(renderer_made_);
    RenderSetTarget(renderer_made_, frame, depth_slot(), 0);
    RenderBlitTexture(renderer_made_, rex::GuestPtr<SharedRef>(scene_)->object, kFilterNearest, 0, 0);
    RunChain();
    return sdk::gpu::GpuActiveBackend().ReadBack(target(frame).surface);
  }
  // The draws of one chain, in a frame of its own (the frame's end, the present pass, is not timed).
  uint32_t CountDraws() {
    sdk::gpu::GpuActiveBackend().FinishFrame(render().device);
    RunChain();
    sdk::gpu::GpuActiveBackend().FinishFrame(render().device);
    return sdk::gpu::GpuActiveBackend().LastFrameStats().draws;
  }

  // The battle chain's draws recorded once, then issued again through the back
  // end and through the plain loop, in turns which goes first, each waited for
  // before the next; the issuing thread's processor time of the two compared.
  void CompareIssuing() {
    Enable({kLayerKind, kDepthKind});
    CountDraws();
    backend_->Record(true);
    RunChain();
    backend_->Record(false);
    auto& record = sdk::gpu::DeviceRecord(render().device);
    std::vector<uint8_t> end(sizeof(sdk::gpu::GpuDevice));
    std::memcpy(end.data(), &record, end.size());
    qvr1::bench::PlainGlLoop plain;
    plain.Init();
    for (qvr1::bench::PlainDraw& draw : backend_->plain_draws()) plain.Prepare(draw);
    finish_();
    std::vector<double> backend_ms, plain_ms;
    const auto timed = [this](std::vector<double>& times, const auto& issue) {
      const double start = qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread);
      issue();
      times.push_back(qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread) - start);
      finish_();
    };
    const auto through_backend = [&] {
      qvr1::bench::IssueThroughBackend(backend_->inner(), render().device, backend_->recorded());
    };
    const auto through_plain_loop = [&] { plain.Issue(backend_->plain_draws()); };
    for (int turn = 0; turn < kIssuingTurns; ++turn) {
      if (turn % 2 == 0) {
        timed(backend_ms, through_backend);
        timed(plain_ms, through_plain_loop);
      } else {
        timed(plain_ms, through_plain_loop);
        timed(backend_ms, through_backend);
      }
    }
    std::memcpy(&record, end.data(), end.size());
    sdk::gpu::GpuClearFrameCommands(render().device);
    std::printf(
        "issuing the battle chain's recorded draws (%d turns, %zu draws, %zu reached GL, %d indexed left out): %s\n",
        kIssuingTurns, backend_->recorded().size(), backend_->plain_draws().size(), backend_->unrecorded(),
        qvr1::bench::IssuingComparison(backend_ms, plain_ms, "the turns'").c_str());
    // The sums follow the slowest turns, the paired median the usual ones.
    for (const auto& [side, times] : {std::pair{"back end", &backend_ms}, std::pair{"plain GL loop", &plain_ms}}) {
      std::printf("  %s turns: median %.3f ms, 90th percentile %.3f ms, slowest %.3f ms\n", side,
                  qvr1::bench::Percentile(*times, 0.5), qvr1::bench::Percentile(*times, 0.9),
                  qvr1::bench::Percentile(*times, 1.0));
    }
  }

 private:
  uint32_t group() const { return resources_.group(); }
  PrimGroup& Group() { return *rex::GuestPtr<PrimGroup>(group()); }
  void DestroyAll() { PrimDestroyAll(group()); }
  static uint32_t TargetWidth(uint32_t texture) {
    return static_cast<uint16_t>(rex::GuestPtr<TextureDescription>(RenderTextureGetDesc(texture))->width);
  }
  static uint32_t TargetHeight(uint32_t texture) {
    return static_cast<uint16_t>(rex::GuestPtr<TextureDescription>(RenderTextureGetDesc(texture))->height);
  }

  // A texture of `width` x `height` texels (a shared reference's address): red and green gradients over x and y,
  // and in blue a checkerboard of squares of `step` texels, whose edges every filter of the chain moves.
  uint32_t Picture(uint32_t width, uint32_t height, uint32_t step) {
    const uint32_t picture = MemAlloc(sizeof(SharedRef));
    *rex::GuestPtr<SharedRef>(picture) = {};
    RenderCreateTexture(picture, renderer_made_, 0, width, height, 0, 0);
    const auto* texels = rex::GuestPtr<sdk::gpu::GpuTexture>(target(picture).texture);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t r = x * 255 / width, g = y * 255 / height, b = ((x / step) ^ (y / step)) % 2 * 255;
        rex::Store<uint32_t>(texels->header.data + y * texels->pitch + x * 4, 0xFF000000u | r << 16 | g << 8 | b);
      }
    }
    return picture;
  }

  std::shared_ptr<rex::ui::GuestGlContext> context_;
  RecordingBackend* backend_ = nullptr;  // the active back end, made by the factory
  void (*finish_)() = nullptr;
  qvr1::testing::EffectResourcesRig resources_;
  uint32_t picture_ = 0;  // the layer's and the selective glow's picture
  uint32_t scene_ = 0;    // the scene's picture, which the checked chains run over
};

PostEffectsStage* g_stage = nullptr;

// `picture`: the name of the reference picture the chain's screen target is checked against before its first timing,
// or none.
void RunKinds(benchmark::State& state, const std::vector<uint32_t>& kinds, const char* picture = nullptr) {
  g_stage->Enable(kinds);
  const uint32_t draws = g_stage->CountDraws();  // programs linked and targets made before the timing
  static std::set<std::string> checked;
  if (picture != nullptr && checked.insert(picture).second) {
    qvr1::bench::CheckPicture("post effects bench", QVR1_BENCH_PICTURES_DIR, QVR1_BENCH_OUTPUT_DIR, picture,
                              g_stage->ChainOverScene());
  }
  for (auto _ : state) g_stage->RunChain();
  state.counters["draws"] = static_cast<double>(draws);
}

void BM_BattleChain(benchmark::State& state) { RunKinds(state, {kLayerKind, kDepthKind}, "post_effects_battle"); }
void BM_Layer(benchmark::State& state) { RunKinds(state, {kLayerKind}); }
void BM_DepthPass(benchmark::State& state) { RunKinds(state, {kDepthKind}); }
void BM_Glow(benchmark::State& state) { RunKinds(state, {kGlowKind}); }
void BM_SelectiveGlow(benchmark::State& state) { RunKinds(state, {kSelectiveGlowKind}); }
void BM_ColourFilter(benchmark::State& state) { RunKinds(state, {kColourFilterKind}); }
void BM_AllKinds(benchmark::State& state) {
  RunKinds(state, {kLayerKind, kDepthKind, kGlowKind, kSelectiveGlowKind, kColourFilterKind}, "post_effects_all_kinds");
}
BENCHMARK(BM_BattleChain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Layer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DepthPass)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Glow)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SelectiveGlow)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ColourFilter)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AllKinds)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  PostEffectsStage stage;
  stage.Start();
  g_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("llvmpipe threads: %s\n", threads != nullptr ? threads : "its own count (one a core)");
  for (const char* kind : {"BM_BattleChain", "BM_Layer", "BM_DepthPass", "BM_Glow", "BM_SelectiveGlow",
                           "BM_ColourFilter", "BM_AllKinds"}) {
    const std::string name = std::string(kind) + "/real_time";  // the median of repetitions where they ran
    const std::string run = reporter.Has(name + "_median") ? name + "_median" : name;
    if (!reporter.Has(run)) continue;
    std::printf("%-17s %5.1f %% of a 60 Hz frame (issuing thread %4.1f %%)\n", kind,
                qvr1::bench::FrameShare(reporter, name) * 100.0,
                reporter.CpuTime(run) * 1e3 / qvr1::bench::kFrameNanoseconds * 100.0);
  }
  stage.CompareIssuing();
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
