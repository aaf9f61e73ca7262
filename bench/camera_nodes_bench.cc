// One battle frame of the camera effects at their fullest: all 128 blocks of
// the node pool live as camera nodes across the three lists (43 moving sprite
// clusters of four sprites with their white copies, 43 moving streak pairs,
// 42 spinning discs), aged, moved and drawn by the node draw task into the
// recording renderer of the batch tests (214 batches a frame). Before the
// timing its first eight frames are checked: each draws, and their device
// commands have the digest they were verified with (bench/batch_frame_check.h).
// The time is printed as its share of a 60 Hz frame (goal: under 2 %).
//
// Measured on an 8-core machine shared with other builds, pinned to one
// core, median of 5, in processor time, alternately with the build before the
// change: at load 10, 0.98 % to 1.55 % of a frame (about 165 to 260 us), down
// from 1.92 % to 2.36 %; at load 9 to 13, 1.59 % to 1.70 %, down from 2.40 %
// to 2.50 %. The node pass's vertices go from the host straight
// into the frame arena when the primitive buffer is the platform's own vertex
// builder (one reservation for a box's six, no guest stack block, no guest
// calls); any other buffer, or an arena without room, still gets its calls.
// Earlier steps: colours and texture coordinates worked out on the host, one
// guest stack block for a billboard box's vectors, the stand-in device
// recording a frame into room kept from the frame before (from 666 us), a
// streak quad's vectors taken from the guest stack once a node.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "sdk/gpu/gpu_device.h"

#include "bench/batch_frame_check.h"
#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_node_draw.h"
#include "game/battle/state/node_pool.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/view/view_setup.h"
#include "rex/guest_runtime.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

constexpr double kCameraNodesGoalShare = 0.02;
constexpr uint32_t kCameraBenchArenaBytes = 0x100000;
// Long enough that no node ends during the run.
constexpr float kCameraBenchLifetime = 1.0e9f;
// The first frames, checked before the timing, and their commands' digest.
constexpr int32_t kCameraBenchCheckedFrames = 8;
constexpr uint64_t kCameraBenchFramesDigest = 0x6d520c4204fad865;

[[noreturn]] void CameraBenchDie(const char* why) {
  std::fprintf(stderr, "camera nodes bench: %s\n", why);
  std::exit(1);
}

// The camera effects' test fixture, set up once for the whole run, with the
// pool filled with camera nodes.
class CameraNodesStage : public qvr1::testing::CameraFxTest {
 public:
  void Start() {
    SetUp();
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    gCameraFiles->file_data = Load(qvr1::testing::TexturePackage());
    RunOnce(gCameraFiles->file_data);
    // A frame of 128 nodes needs more vertex room than the batch tests' arena has.
    const uint32_t arena = MemAlloc(kCameraBenchArenaBytes);
    if (arena == 0u) CameraBenchDie("no room for the frame arena");
    render().frame_arena[render().frame_index & 1] = {arena, kCameraBenchArenaBytes, arena};
    CameraNodeDrawStart();
    for (int32_t i = 0; i < kNodePoolBlocks; ++i) Fill(i);
  }
  // The first frames: every one draws, and their commands are the ones verified.
  void Check() {
    qvr1::bench::CheckBatchFrames("camera nodes bench", "the checked frames' commands", device_,
                                  kCameraBenchCheckedFrames, qvr1::bench::ModelParts::kNone, kCameraBenchFramesDigest,
                                  [this] { Draw(); });
    Draw();
    batches_ = TakeDrawnBatches().size();
  }
  void Stop() {
    CameraNodeFreeAll();
    TearDown();
  }
  void TestBody() override {}

  // A frame of the node draw task, the renderer's frame arena empty at its start as a new frame has it.
  void Frame() {
    Draw();
    // The device's record of the frame is taken as a frame's end would; decoding it is the tests' business.
    commands_ = sdk::gpu::GpuTakeFrameCommands(device_).size();
  }
  void Draw() {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    CameraNodeDrawTask(0);
  }
  // The batches of a frame (the same every frame), and the device commands of the last frame.
  size_t batches() const { return batches_; }
  size_t commands() const { return commands_; }

 private:
  // Node i of the pool, kind i mod 3; drawn untextured (the stand-in device's textures never finish loading).
  static void Fill(int32_t i) {
    const int32_t kind = i % kCameraNodeKinds;
    const uint32_t node = CameraNodeCreate(kind);
    if (node == 0u) CameraBenchDie("the node pool ran out");
    CameraNode& n = CameraNodeAt(node);
    n.texture = -1;
    n.lifetime = kCameraBenchLifetime;
    n.colour0_start = Vec4{1.0f, 0.5f, 0.25f, 1.0f};
    n.colour0_end = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
    const auto at = static_cast<float>(i);
    if (kind == kCameraSpriteKind) {
      n.flags = kCameraNodeMoveOwn | kCameraNodeWhiteCopy;
      n.count = kCameraSprites;
      for (CameraSprite& s : n.sprites) {
        s.position = Vec4{at, 0.0f, 0.0f, 1.0f};
        s.direction = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
        s.size_start = 2.0f;
        s.size_end = 1.0f;
        s.speed_start = 0.001f;
      }
    } else if (kind == kCameraStreakKind) {
      n.flags = kCameraNodeMoveShared;
      n.count = kCameraStreaks;
      n.streak.colour1_start = n.colour0_start;
      for (CameraStreak& s : n.streak.streaks) {
        s.end_a = Vec4{at, 0.0f, 0.0f, 1.0f};
        s.end_b = Vec4{at, 4.0f, 0.0f, 1.0f};
        s.axis = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
        s.width_a_start = s.width_b_start = 1.0f;
        s.speed_a_start = s.speed_b_start = 0.001f;
      }
    } else {
      n.flags = kCameraNodeSpin;
      n.disc.position = Vec4{at, 0.0f, 0.0f, 1.0f};
      n.disc.facing = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
      n.disc.width_start = n.disc.width_end = 2.0f;
      n.disc.spin_start = 0.0f;
      n.disc.spin_end = 360.0f;
      CameraNodeOrient(node);
    }
  }
  size_t batches_ = 0;
  size_t commands_ = 0;
};

CameraNodesStage* g_camera_nodes_stage = nullptr;

void BM_CameraNodesFrame(benchmark::State& state) {
  for (auto _ : state) g_camera_nodes_stage->Frame();
  state.counters["batches"] = static_cast<double>(g_camera_nodes_stage->batches());
  state.counters["commands"] = static_cast<double>(g_camera_nodes_stage->commands());
}
BENCHMARK(BM_CameraNodesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  CameraNodesStage stage;
  stage.Start();
  stage.Check();
  g_camera_nodes_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_CameraNodesFrame");
  if (share >= 0.0) {
    std::printf("128 camera nodes aged and drawn: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kCameraNodesGoalShare * 100.0);
  }
  if (reporter.Has("BM_CameraNodesFrame_median")) {
    const double cpu = reporter.CpuTime("BM_CameraNodesFrame_median") * 1e3 / qvr1::bench::kFrameNanoseconds;
    std::printf("  in processor time (the median's): %.2f %% of a 60 Hz frame\n", cpu * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
