// One battle frame of the effect manager's sub-effects at their fullest: all
// 128 blocks of the node pool live as sub-effect nodes of the seven kinds in
// turn (sprite bursts of four sprites, straight and spinning streak pairs, the
// three model sub-effects and anchored sprites at a fixed point), run, moved
// and drawn by the node runner into the recording renderer of the batch
// tests. The models are one-mesh model files walked and drawn by the model
// code as far as the renderer, which records their parts (the model drawing
// tests' renderer) and draws none. Beside it, in the same run, its peer does
// the same nodes' work the plain host way (bench/effect_host_list.h: a
// host-side list, host floats, the same render-core calls into the same
// batches); before the timing both run three frames and the bench stops
// unless the peer's device records (every draw, its bindings and vertices),
// model parts (batch, world matrix and draw state, with the current matrix,
// colour, scroll and blend word at each part), node count and draws from the
// C runtime's generator equal the runner's (bench/effect_frame_bench.h). The
// goal is the runner's frame within 1.5 times the peer's; the frame's share
// of a 60 Hz frame is printed beside it.
//
// Measured on a 15-core machine shared with other builds (load 11 to 19),
// pinned to one core (taskset -c 7), medians of 12 randomly interleaved
// repetitions (--benchmark_repetitions=12
// --benchmark_enable_random_interleaving=true), three runs: the runner 170,
// 188 and 180 us a frame (1.02, 1.13 and 1.08 % of a 60 Hz frame), the peer
// 156, 157 and 167 us, ratio 1.09x, 1.20x and 1.08x, for 111 batches; by
// instruction count (callgrind, the checked frames) 1.57 million against 1.42
// million a frame, 1.10x. So the guest form of the nodes (their big-endian
// records, the calls by guest address, the guest locals and the matrix stack)
// costs about a tenth on top of the work itself, most of which is the render
// core's batch and vertex path that both share. Runs of five repetitions, one
// benchmark after the other, gave 1.01x to 1.64x at a load of 25 to 29: the
// load moves between the two halves of such a run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/effect_frame_bench.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "rex/guest_runtime.h"
#include "tests/support/guest/guest_region.h"

namespace {

// The node runner's frame may take at most this many times the host list's.
constexpr double kEffectNodesGoalRatio = 1.5;
constexpr uint32_t kEffectBenchArenaBytes = 0x100000;
// Long enough that no node ends or fades during the run.
constexpr float kEffectBenchLifetime = 1.0e9f;
constexpr int32_t kEffectBenchKinds = 7;

[[noreturn]] void EffectBenchDie(const char* why) {
  std::fprintf(stderr, "effect nodes bench: %s\n", why);
  std::exit(1);
}

// The batch tests' fixture, set up once for the whole run, with the pool filled
// with sub-effect nodes.
class EffectNodesStage : public qvr1::bench::EffectFrameStage {
 public:
  void Start() {
    SetUp();
    rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, 0.017453292f);
    rex::Store<float>(qvr1::fx::kStdSpread, 30.0f);
    for (int32_t i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    NodePoolInit();
    FxContextClear();
    FxListsReset();
    gFxSpawnContext->time_step = 1.0f;
    gFxSpawnContext->view_position = Vec4{0.0f, 50.0f, 300.0f, 1.0f};
    const uint32_t model = MakeModel();
    for (int32_t k : {2, 4, 6}) gFxSpawnContext->common.models[k] = model;
    // A frame of 128 nodes needs more vertex room than the batch tests' arena has.
    const uint32_t arena = MemAlloc(kEffectBenchArenaBytes);
    if (arena == 0u) EffectBenchDie("no room for the frame arena");
    render().frame_arena[render().frame_index & 1] = {arena, kEffectBenchArenaBytes, arena};
    for (int32_t i = 0; gFxNodeList->count < static_cast<uint32_t>(kNodePoolBlocks); ++i) {
      const uint32_t before = gFxNodeList->count;
      Spawn(i % kEffectBenchKinds, static_cast<float>(i));
      if (gFxNodeList->count == before) EffectBenchDie("a spawner made no node");
    }
    if (!TakeNodes()) EffectBenchDie("the frame drew nothing");
  }

 private:
  // One node of kind k (0 = A .. 6 = G) at x = at, lasting the whole run.
  void Spawn(int32_t k, float at) {
    std::memset(rex::GuestPtr<uint8_t>(params_.address()), 0, kParamBytes);
    const Vec4 origin{at, 0.0f, 0.0f, 1.0f};
    const Vec4 colour{1.0f, 0.5f, 0.25f, 1.0f};
    const uint16_t flags = kFxSubEffectColourBlend | kFxSubEffectClearDrawMode;
    if (k == 0) {
      auto& p = Params<FxSpawnAParams>();
      p.origin = origin;
      p.lifetime = kEffectBenchLifetime;
      p.speed = 0.01f;
      p.acceleration = 0.001f;
      p.gravity = 0.001f;
      p.size = 2.0f;
      p.size_speed = 0.001f;
      p.colour_a = p.colour_b = colour;
      p.life = kEffectBenchLifetime;
      p.flags = flags;
      FxSpawnA(kFxBurstSpritesPerNode, params_.address(), 0u, 30.0f);
    } else if (k == 1) {
      auto& p = Params<FxSpawnBParams>();
      p.origin = origin;
      p.lifetime = kEffectBenchLifetime;
      p.near_distance = 1.0f;
      p.far_distance = 4.0f;
      p.near_speed = 0.001f;
      p.far_speed = 0.002f;
      p.near_half_width = 0.5f;
      p.far_half_width = 1.0f;
      p.colour_a = p.colour_b = colour;
      p.life = kEffectBenchLifetime;
      p.flags = flags;
      FxSpawnB(kFxStreaksPerNode, params_.address(), 0u, 30.0f);
    } else if (k == 2) {
      auto& p = Params<FxSpawnCParams>();
      p.origin = origin;
      p.lifetime = kEffectBenchLifetime;
      p.spin_speed = 3.0f;
      p.length = 4.0f;
      p.length_speed = 0.001f;
      p.near_half_width = 0.5f;
      p.far_half_width = 1.0f;
      p.colour_a = p.colour_b = colour;
      p.life = kEffectBenchLifetime;
      p.flags = flags;
      FxSpawnC(kFxStreaksPerNode, params_.address(), 0u, 30.0f);
    } else if (k <= 5) {
      auto& p = Params<FxModelParams>();
      p.position = origin;
      p.direction = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
      p.lifetime = kEffectBenchLifetime;
      p.spin_speed = 3.0f;
      p.scale = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
      p.scale_speed = Vec4{0.001f, 0.001f, 0.001f, 0.0f};
      p.colour_a = p.colour_b = colour;
      p.life = kEffectBenchLifetime;
      p.flags = p.flags_f = flags;
      if (k == 3) FxSpawnD(1, params_.address(), 0);
      if (k == 4) FxSpawnE(params_.address());
      if (k == 5) FxSpawnF(params_.address());
    } else {
      auto& p = Params<FxSpawnGBlock>();
      p.fixed_point = origin;
      p.size = 2.0f;
      p.size_speed = 0.001f;
      p.pull = 1.0f;
      p.colour_a = p.colour_b = colour;
      p.life = kEffectBenchLifetime;
      p.texture_rect = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
      p.flags = flags;
      FxSpawnG(0u, params_.address(), kEffectBenchLifetime);
    }
  }
  template <typename Block>
  Block& Params() {
    return *rex::GuestPtr<Block>(params_.address());
  }

  static constexpr uint32_t kParamBytes = 144;
  qvr1::testing::GuestRegion params_{kParamBytes};
};

}  // namespace

int main(int argc, char** argv) {
  return qvr1::bench::EffectFrameBenchMain<EffectNodesStage>(
      argc, argv, "effect nodes bench", "BM_EffectNodesFrame", "BM_EffectHostListFrame",
      [](const EffectNodesStage& stage, const qvr1::bench::EffectFrameShares& shares) {
        if (shares.frame < 0.0 || shares.peer <= 0.0) return;
        std::printf(
            "%zu nodes of sub-effects run and drawn: %.2f %% of a 60 Hz frame; the same work in a host-side list: "
            "%.2f %%; ratio %.2fx (goal: at most %.1fx)\n",
            stage.nodes(), shares.frame * 100.0, shares.peer * 100.0, shares.frame / shares.peer,
            kEffectNodesGoalRatio);
      });
}
