// One battle frame of the attached parts at their fullest: 32 parts (both
// fighters, four slots of four parts each, every slot on the shown model) of
// 16 nodes each in the floor chain state, with four collision spheres on the
// body and the floor, updated and written back into the models' poses. The
// time is printed as its share of a 60 Hz frame (goal: under 3 %). Before the
// timing, 120 frames from the start are digested (every byte of the parts'
// blocks: positions, motion history and rotation matrices) and compared with
// the digest the chain gave when it was written, so a faster path that
// changes any bit of a result stops the bench.
//
// Measured (medians of runs pinned to one core on a shared, loaded machine):
// 6.2 % at first; 5.3 % with the fighter's base taken once per chain; 3.9 to
// 4.3 % (649 to 715 us) with the sphere centres shared among a chain's links,
// the node matrices formed by the record kernel and one scratch record a turn;
// 3.4 to 3.8 % (570 us against 622 us for the build before over eight
// interleaved pairs at a load of 11 to 13, 641 against 698 us over ten at 12
// to 14) with the guarded sine, cosine and arc tangent and the table of the
// 16-bit angles' sines; 3.7 % (610 against 680 us for the build before all
// of it, eight pairs at a load of 6 to 10) with two arc tangents in two lanes;
// 6 % less time with a chain update's guest records taken once for all its
// turns and its last hierarchy path kept from walk to walk (34 interleaved
// pairs, each run the median of five repetitions, at a load of 3 to 5: the
// median paired ratio 0.943, faster in 26; medians 538 against 524 us, 3.2 %
// against 3.15 %, under 3 % in some sets at the lowest load, above 3.3 % in
// others); 7.4 % less time with the walk's rigid levels taken as three
// products and sums, the kernels' reads forwarded from the stores just made,
// the links' frames formed without the current matrix and a link's frame
// inverted once (16 interleaved pairs against the build before, pinned to one
// core, each run the median of five repetitions, at a load of 5: the median
// paired ratio 0.926, faster in 15; medians 465 against 428 us, 2.8 % against
// 2.6 %); with a turn's steps on host values, the three arc tangents of an
// Euler decomposition side by side, the four spheres' distances at once and
// no locked step in the angle table, 3 to 7 % less time than the build before
// the walk's round (three sets of 8 to 16 pairs pinned to one core, at a load
// of 4 to 6: paired ratios 0.973, 0.934 and 0.922) but only 0 to 2.5 % on top
// of it (three sets of ten pairs at a load of 4 to 6: 0.975, 0.979, 1.001;
// fastest runs 404 to 425 us, 2.4 to 2.6 %). A rotation's three sines and
// cosines taken side by side in two pairs of double lanes (same bits) gave no
// gain and were dropped: five sets of 12 to 20 pairs against the build
// before, pinned to one core, each run the median of five repetitions, at a
// load of 2 to 20: paired ratios 0.953, 0.974, 1.021, 1.000 and 1.014
// (medians 418 to 476 us, 2.5 to 2.9 %). With a link's motion steps, its
// tip delta and its child's position after a turn on host values (that
// position through the record product, which takes fewer instructions than
// the host one), the root link's base and sphere centres kept for the later
// links, the centres kept as host values and answered without a call, and the
// identity check kept with the walk path: 5.5 % fewer instructions a frame
// (callgrind over the 120 digested frames: 3.57 to 3.37 million) and 4 to
// 5 % less time (two sets of 16 interleaved pairs against the build before,
// pinned to one core, each run the median of five repetitions, at a load of
// 25 to 35 on 15 cores: paired ratios 0.957 and 0.954, faster in 11 and 12;
// fastest runs 522 against 497 us and 546 against 524 us, 3.1 % against
// 3.0 % at that load). Tried and dropped: the parent's matrix under the base
// formed on host values and handed to the tip delta (0.7 % more
// instructions: the host product costs more than the record kernel's).
// Measured again before the next round, on an idle machine (load 1.6),
// pinned to one core, five runs: 3.96 (the first, cold), 3.14, 3.25, 3.03 and
// 3.10 %. With a turn's walk forming the child's model matrix in the same
// pass (the child's link takes it instead of walking again, and the kept path
// moves on to the child: the two walks share every level's loads and layout
// test, and their two chains of products run side by side), the quaternion
// turn's zero column (the tip delta's) taken as a single product and sum, the
// vector difference inline and the pose entry's matrix and translation copied
// from the record's bytes: 4.0 % fewer instructions a frame (callgrind over
// the 120 digested frames: 3.37 to 3.24 million; the walk alone 1.6 %) and
// 5 % less time (eight interleaved pairs against the build before, pinned to
// one core, each run the median of five repetitions, at a load of 75 to 115
// on 15 cores: paired ratios of the processor times 0.944 to 0.956, median
// 0.948; medians 477 against 453 us; the wall clock's 0.953 over another
// eight pairs before the pose copies and the path's move), which from the
// idle 3.14 % gives about 2.98 %.
// Tried and not kept: the turn's math and the parts' code built for AVX2
// and FMA (the four core math files and the chain and operation files):
// the same digest and 5 % less time (477 against 452 us, three pairs at a
// load of 15), but the game code must run on baseline x86-64, and a build
// chosen at run time for code of that size is a question of the
// distribution's baseline, not of this bench.
// With the tip delta one record kernel (the moved frame, both turns and both
// tips in registers, built for each instruction set as the walk is), the
// spheres a record tests by their mean and their radii resolved once for the
// links that share its slots (and the push taken only for a sphere that holds
// the point), the child moved to its offset on the model matrix's record and
// the three turns of an Euler rotation inlined where their axes are known:
// 11.8 % fewer instructions a frame (callgrind over the 120 digested frames:
// 3.22 to 2.84 million; the tip delta 0.40 to 0.15 million, the sphere test
// without its turns 0.21 to 0.12 million) and 8 % less time (14 interleaved
// pairs against the build before, pinned to one core, each run the median of
// five repetitions, at a load of 28 to 30 on 15 cores: the median paired
// ratio of the processor times 0.920, faster in 13; medians 436 against
// 400 us, 2.6 % against 2.4 %), which from the idle 3.15 % gives about 2.9 %.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/parts/attach_parts_chain.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/core/tasks/task_manager.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/attach_parts_fixture.h"

namespace {

constexpr double kAttachPartsGoalShare = 0.03;
constexpr int32_t kBenchStrands = 4;
constexpr int32_t kBenchStrandNodes = 16;
constexpr int32_t kDigestFrames = 120;
constexpr uint64_t kChainDigest = 0x15ffcc9c730bc078ull;

[[noreturn]] void AttachBenchDie(const char* why) {
  std::fprintf(stderr, "attached parts bench: %s\n", why);
  std::exit(1);
}

// A body of hips and chest with four strands of 16 nodes hanging from the chest.
std::vector<qvr1::testing::NodePlan> BenchModel() {
  std::vector<qvr1::testing::NodePlan> nodes{{.name = "Hips"},
                                             {.name = "Chest", .parent = 0, .translation = {0, 10, 0}}};
  for (int32_t s = 0; s < kBenchStrands; ++s) {
    for (int32_t i = 0; i < kBenchStrandNodes; ++i) {
      const float side = static_cast<float>(s) - 1.5f;
      nodes.push_back({.name = std::string(1, static_cast<char>('a' + s)) + std::to_string(i),
                       .parent = i == 0 ? 1 : static_cast<int>(nodes.size()) - 1,
                       .translation = {i == 0 ? side : 0.0f, 0.0f, -1.0f}});
    }
  }
  return nodes;
}

class AttachPartsStage : public qvr1::testing::AttachPartsTest {
 public:
  void Start() {
    SetUp();
    AttachPartsInit(0u);
    for (int32_t s = 0; s < kBenchStrands; ++s) {
      const std::string root = std::string(1, static_cast<char>('a' + s)) + "0";
      AttachPartDef& def = Def(s, root.c_str(), rex::GuestAddressOfFunction<&AttachPartChainFloorState>());
      def.gains = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
      def.upper = def.lower = Vec4{0.8f, 0.8f, 0.8f, 0.0f};
      def.tip = Vec4{0.0f, 0.0f, -1.0f, 0.0f};
      def.restoring = 0.05f;
      def.blend = 0.1f;
      def.sphere_count = kAttachPartSphereMax;
      for (int32_t k = 0; k < kAttachPartSphereMax; ++k) {
        std::snprintf(def.spheres[k].node, sizeof(def.spheres[k].node), "%s", k % 2 == 0 ? "Chest" : "Hips");
        def.spheres[k].centre = Vec4{static_cast<float>(k) - 1.5f, -2.0f, -3.0f, 1.0f};
        def.spheres[k].radius = 2.0f;
      }
    }
    for (int32_t p = 0; p < 2; ++p) {
      const uint32_t instance = Model(p, BenchModel());
      Fighter(p).floor_height = 3.0f;
      for (int32_t slot = 0; slot < kAttachPartSlots; ++slot) {
        Fighter(p).slot_instances[slot] = instance;
        Give(p, static_cast<int16_t>(p), 0, slot, {0, 1, 2, 3});
      }
    }
    AttachPartsCreateBoth();
    if (Created() != kAttachPartMax) AttachBenchDie("not all 32 parts were created");
    for (int32_t k = 0; k < kAttachPartMax; ++k) {
      if (Block(k).count != kBenchStrandNodes) AttachBenchDie("a part's chain is not 16 nodes long");
    }
  }
  void Stop() { TearDown(); }
  void TestBody() override {}

  // A frame: the fighters sway, and every part task runs.
  void Frame() {
    phase_ = phase_ > 6.0f ? 0.0f : phase_ + 0.1f;
    Fighter(0).position.x = phase_;
    Fighter(1).position.x = -phase_;
    TaskRunAll();
  }

 private:
  float phase_ = 0.0f;
};

// FNV-1a over every byte of the parts' blocks.
uint64_t BlocksDigest() {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(gAttachPartWork.address());
  uint64_t digest = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < sizeof(AttachPartBlocks); ++i) digest = (digest ^ bytes[i]) * 0x100000001b3ull;
  return digest;
}

AttachPartsStage* g_attach_parts_stage = nullptr;

void BM_AttachPartsFrame(benchmark::State& state) {
  for (auto _ : state) g_attach_parts_stage->Frame();
}
BENCHMARK(BM_AttachPartsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  AttachPartsStage stage;
  stage.Start();
  for (int32_t i = 0; i < kDigestFrames; ++i) stage.Frame();
  const uint64_t digest = BlocksDigest();
  std::printf("digest of the blocks after %d frames: %016llx\n", kDigestFrames,
              static_cast<unsigned long long>(digest));
  if (digest != kChainDigest) AttachBenchDie("the chains' results differ from the reference digest");
  g_attach_parts_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_AttachPartsFrame");
  if (share >= 0.0) {
    std::printf(
        "32 attached parts of 16 nodes swung and written back: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n",
        share * 100.0, kAttachPartsGoalShare * 100.0);
  }
  if (reporter.Has("BM_AttachPartsFrame_median")) {
    const double cpu = reporter.CpuTime("BM_AttachPartsFrame_median") * 1e3 / qvr1::bench::kFrameNanoseconds;
    std::printf("  in processor time (the median's): %.2f %% of a 60 Hz frame\n", cpu * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
