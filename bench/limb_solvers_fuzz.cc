// libFuzzer target for the model hierarchies the fighters' limb tools walk:
// the first byte chooses whether the two-joint solver keeps the upper turn
// (bit 0), the next twelve are the model-space target's x, y and z (host
// floats), and the rest is model data, copied to the start of a block of the
// game memory pool and zero-filled behind. A model the model code accepts
// gets an instance and its world matrices; then for every node number from
// -1 to one past the last (at most 65) the solver, the aim of the joint two
// levels up and the subtree recompute run toward the target. The loaded
// file's links to parents are not checked on loading: the tools must follow
// only those that name the model's own nodes. The file's bytes must come out
// unchanged, and host memory outside guest memory is never touched
// (AddressSanitizer).
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seed files made by the
// model tests' builder: their addresses are those of this program's block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/battle/fighter/pose/limb_solvers.h"
#include "game/battle/fighter_core/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::NodePlan;

constexpr uint32_t kFileBytes = 0x10000;  // run with -max_len no larger than this plus 13
constexpr size_t kHeadBytes = 13;
constexpr int32_t kMostNodes = 64;

// An arm of two joints with a twist node between and a wrist: a root, the
// upper joint, its twist, the lower joint, the wrist and the hand, and a
// second branch beside it.
std::vector<NodePlan> ArmNodes() {
  return {{.name = "Root", .translation = {0, 10, 0}},
          {.name = "Upper", .parent = 0, .translation = {1, 0, 0}},
          {.name = "Twist", .parent = 1, .translation = {0, -2, 0}},
          {.name = "Lower", .parent = 2, .translation = {0, -2, 0.5f}},
          {.name = "Wrist", .parent = 3, .translation = {0, -2, 0}},
          {.name = "Hand", .parent = 4, .translation = {0, -1, 0}},
          {.name = "Side", .parent = 0, .translation = {-1, 0, 0}}};
}

// The model tests' fixture, set up once: the fuzzed file's block is the
// first of the pool, so it lies at the same address in every run.
class LimbFuzzStage : public qvr1::testing::ModelTest {
 public:
  LimbFuzzStage() {
    SetUp();
    rex::Store<float>(qvr1::fighter::kLimbStepThreshold, 0.7f);
    input_.emplace(kFileBytes);
  }
  void TestBody() override {}

  void Run(uint8_t choice, const uint8_t* target_bytes, const uint8_t* file, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, file, size);
    std::fill(block + size, block + kFileBytes, uint8_t{0});
    const uint32_t instance = ModelInstanceCreate(input_->address(), 0, 0);
    if (instance != 0) {
      ModelComputeWorld(instance);
      rex::GuestLocal<Vec4> target;
      float xyz[3];
      std::memcpy(xyz, target_bytes, sizeof(xyz));
      *target = Vec4{xyz[0], xyz[1], xyz[2], 1.0f};
      const int32_t count = std::min<int32_t>(InstanceAt(instance).node_count, kMostNodes);
      for (int32_t node = -1; node <= count; ++node) {
        PoseSolveLimb(instance, node, target.address(), choice & 1);
        PoseAimGrandparent(instance, node, target.address());
        PoseRecomputeSubtree(instance, node);
      }
      PoolFree(instance);
    }
    if (std::memcmp(block, file, size) != 0) __builtin_trap();  // a limb tool wrote into the file
  }

  // The seeds: the arm with targets within reach and far out, kept and shared.
  void WriteSeeds(const std::string& folder) {
    const float targets[][3] = {{1.5f, 5.0f, 1.0f}, {40.0f, -3.0f, 2.0f}};
    for (int k = 0; k < 2; ++k) {
      const uint32_t block = input_->address();
      input_.emplace(kFileBytes);
      if (input_->address() != block) std::abort();
      WriteModelData(*input_, ArmNodes());
      std::ofstream out(folder + "/arm_" + std::to_string(k), std::ios::binary);
      out.put(static_cast<char>(k));
      out.write(reinterpret_cast<const char*>(targets[k]), sizeof(targets[k]));
      out.write(rex::GuestPtr<char>(input_->address()), input_->used());
    }
  }

 private:
  std::optional<GuestFile> input_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<LimbFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeadBytes || size - kHeadBytes > kFileBytes) return 0;
  GuestFuzzHarness<LimbFuzzStage>()->Run(data[0], data + 1, data + kHeadBytes, size - kHeadBytes);
  return 0;
}
