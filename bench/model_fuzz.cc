// libFuzzer target for loaded model and motion files. The first byte chooses
// what the rest is (bit 0: a model file or a motion set) and the instance
// flags (bits 1-3); the rest is the file, copied to the start of a block of
// the game memory pool and zero-filled behind. A model file is made into a
// switch selection and an instance (or, without a switch tree, read as model
// data), played with a known motion set, posed, walked and measured by the
// camera fit; a motion set is bound to instances of a known model and each of
// its first clips played by both players through the clip, its end and a loop
// wrap. The file's bytes
// must come out unchanged: the model code never writes into a loaded file.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seed files made by the
// model tests' builder: their addresses are those of this program's block.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/model/create/instance_create.h"
#include "game/model/hier/hier_fit.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"

namespace {

using qvr1::testing::ClipPlan;
using qvr1::testing::GuestFile;
using qvr1::testing::MeshPlan;
using qvr1::testing::MotionPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::SwitchPlan;
using qvr1::testing::TrackPlan;

constexpr uint32_t kFileBytes = 0x10000;  // run with -max_len no larger than this plus one
constexpr uint8_t kMotionInput = 0x1;
constexpr int kClipsPlayed = 4;
constexpr float kTimes[] = {0.0f, 0.5f, 7.25f, 29.0f, 1000.0f};

std::vector<std::string> TrackNames() { return {"Hips", "Spine", "Arm", "Hand"}; }

// A root, a spine with a meshed arm below it, a hand with a sphere.
std::vector<NodePlan> KnownNodes() {
  MeshPlan two_batches;
  two_batches.batches = {{.part = 0, .id = 1}, {.part = 1, .id = 2}};
  two_batches.part_draw_flags = {0, 0};
  MeshPlan sphere;
  sphere.batches = {{.id = 3}};
  sphere.sphere_centre = {0, 0, 0};
  sphere.sphere_radius = 1.0f;
  return {{.name = "c01_Hips", .translation = {0, 1, 0}},
          {.name = "c01_Spine", .parent = 0, .rotation = {0, 0, 0.6f, 0.8f}},
          {.name = "c01_Arm", .parent = 1, .translation = {1, 0, 0}, .mesh = two_batches},
          {.name = "c01_Hand", .parent = 2, .scale = {2, 2, 2}, .mesh = sphere},
          {.name = "c01_Tail", .parent = 0}};
}

// Two clips: every channel keyed with two interpolations, and rotation only.
MotionPlan KnownMotion() {
  TrackPlan full{.rotation = {{0, 0, 0, 0}, {10, 8192, 0, 0}, {29, 0, 16384, 0}},
                 .translation = {{0, 0, 0, 0}, {29, 1, 2, 3}},
                 .scale = {{0, 1, 1, 1}, {15, 2, 2, 2}, {29, 1, 1, 1}}};
  TrackPlan stepped = full;
  stepped.interpolation = 1;
  TrackPlan turning{.rotation = {{0, 0, 0, 0}, {29, 0, 0, 16384}}};
  MotionPlan motion{.track_names = TrackNames()};
  ClipPlan all_channels;
  all_channels.flags = 0x11;
  all_channels.height_id = 0;
  all_channels.frames = 30;
  all_channels.tracks = {full, stepped, std::nullopt, full};
  ClipPlan rotation_only;
  rotation_only.frames = 30;
  rotation_only.tracks = {turning, turning, turning, std::nullopt};
  motion.clips = {all_channels, rotation_only};
  return motion;
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "model fuzzer: %s\n", why);
  std::abort();
}

// The model tests' fixture, set up once: the fuzzed file's block is the
// first of the pool, so it lies at the same address in every run.
class ModelFuzzStage : public qvr1::testing::ModelTest {
 public:
  ModelFuzzStage() {
    SetUp();
    input_.emplace(kFileBytes);
    known_.emplace(kFileBytes);
    known_model_ = WriteModelData(*known_, KnownNodes());
    known_motion_ = WriteMotionSet(*known_, KnownMotion());
    fit_ = known_->Take(sizeof(FitView));
    direction_ = known_->Take(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(direction_) = {0.0f, 1.0f, -1.0f, 1.0f};
  }
  void TestBody() override {}

  void Run(uint8_t choice, const uint8_t* file, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, file, size);
    std::fill(block + size, block + kFileBytes, uint8_t{0});
    const uint32_t flags = (choice >> 1) & 7;
    if ((choice & kMotionInput) != 0) {
      PlayMotionSet(input_->address(), flags);
    } else {
      UseModelFile(input_->address(), flags);
    }
    if (std::memcmp(block, file, size) != 0) __builtin_trap();  // the model code wrote into the file
  }

  // The seeds: a model file with a switch tree, model data alone, a deep
  // 256-node tree, and motion sets with each clip layout.
  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, uint8_t choice, auto write) {
      const uint32_t block = input_->address();
      input_.emplace(kFileBytes);
      if (input_->address() != block) Fail("the seed block moved");
      write(*input_);
      std::ofstream out(folder + "/" + name, std::ios::binary);
      out.put(static_cast<char>(choice));
      out.write(rex::GuestPtr<char>(input_->address()), input_->used());
    };
    const NodePlan hand = KnownNodes()[3];
    seed("model_file", 0x2, [&](GuestFile& f) {
      WriteModelFile(f, KnownNodes(), {{.alternatives = {hand, std::nullopt}}, {.parent = 0, .alternatives = {hand}}},
                     2);
    });
    seed("model_data", 0xE, [&](GuestFile& f) { WriteModelData(f, KnownNodes()); });
    seed("unnamed_model_data", 0x4, [&](GuestFile& f) { WriteModelData(f, KnownNodes(), false); });
    seed("wide_model_data", 0x0, [&](GuestFile& f) {
      std::vector<NodePlan> nodes;
      for (int i = 0; i < 256; ++i) nodes.push_back({.name = "n" + std::to_string(i), .parent = i == 0 ? -1 : 0});
      WriteModelData(f, nodes);
    });
    seed("motion", 0x3, [&](GuestFile& f) { WriteMotionSet(f, KnownMotion()); });
    MotionPlan translation_only = KnownMotion();
    translation_only.clips.resize(1);
    translation_only.clips[0].flags = 0;
    seed("translation_motion", 0x1, [&](GuestFile& f) { WriteMotionSet(f, translation_only); });
  }

 private:
  void UseModelFile(uint32_t file, uint32_t flags) {
    const uint32_t selection = SwitchSelectionCreate(file, 0);
    const uint32_t instance =
        selection != 0 ? ModelInstanceFromFile(selection, flags, 0) : ModelInstanceCreate(file, flags, 0);
    if (instance != 0) {
      MotionBind(instance, 0, known_motion_);
      for (uint32_t clip : {0u, 1u}) PlayClip(instance, (1u << 16) | clip);
      ModelCopyPoseByName(instance, instance);
      HierFitC(fit_, direction_, instance, 0);
      if (selection != 0) HierFitB(fit_, direction_, selection, 1);
      PoolFree(instance);
    }
    if (selection != 0) PoolFree(selection);
  }

  void PlayMotionSet(uint32_t set, uint32_t flags) {
    const uint32_t instance = ModelInstanceCreate(known_model_, flags | kInstancePlayerB, 0);
    if (instance == 0) Fail("no instance of the known model");
    MotionBind(instance, 0, set);
    MotionBind(instance, 15, set);
    if (InstanceAt(instance).motions[0] == set) {
      const int32_t clips = std::min(static_cast<int32_t>(rex::GuestPtr<MotionSet>(set)->clip_count), kClipsPlayed);
      // One clip past those played: the last of a short set is refused.
      for (int32_t clip = 0; clip <= clips; ++clip) PlayClip(instance, (16u << 16) | static_cast<uint32_t>(clip));
    }
    PoolFree(instance);
  }

  // Both players through the clip, past its end and wrapping, then the world matrices.
  void PlayClip(uint32_t instance, uint32_t motion_id) {
    for (MotionPlayer& player : InstanceAt(instance).players) player.motion_id = motion_id;
    for (int32_t loop : {0, kLoopWrap}) {
      for (float time : kTimes) {
        for (MotionPlayer& player : InstanceAt(instance).players) {
          player.loop = loop;
          player.time = time;
        }
        MotionUpdateAndPose(instance, 0.5f, 1.0f);
      }
    }
    ModelComputeWorld(instance);
  }

  std::optional<GuestFile> input_;
  std::optional<GuestFile> known_;
  uint32_t known_model_ = 0;
  uint32_t known_motion_ = 0;
  uint32_t fit_ = 0;
  uint32_t direction_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<ModelFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kFileBytes) return 0;
  GuestFuzzHarness<ModelFuzzStage>()->Run(data[0], data + 1, size - 1);
  return 0;
}
