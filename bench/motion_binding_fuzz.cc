// libFuzzer target for the files a motion binding reads. The first byte
// chooses what the rest is (bit 0: a binding motion or a tracked model file);
// the rest is the file, copied to the start of a block of the game memory
// pool and zero-filled behind. As the event model set-up does, a tracked
// model is made into a switch selection and, once the binding check accepts
// it, becomes the target of a binding that binds a known motion; a motion the
// binding check accepts is bound to a known tracked model. Each binding then
// samples its entries (and one past the last) at several times, and an empty
// slot. The file's bytes must come out unchanged: the binding writes only its
// record and the target's elements.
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
#include "game/core/motion/motion_binding.h"
#include "game/model/data/binding_check.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"

namespace {

using qvr1::testing::ClipPlan;
using qvr1::testing::GuestFile;
using qvr1::testing::MotionPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::TrackPlan;

constexpr uint32_t kFileBytes = 0x10000;  // run with -max_len no larger than this plus one
constexpr uint8_t kMotionInput = 0x1;
constexpr uint32_t kNameBytes = 32;
constexpr int32_t kEntriesSampled = 4;
constexpr float kTimes[] = {0.0f, 0.5f, 1.0f, 7.25f, 29.0f, 1000.0f};
// The slot of the fuzzed or known motion (selector slot + 1) and an empty one.
constexpr int32_t kSlot = 15;
constexpr int32_t kEmptySlot = 3;

std::vector<NodePlan> KnownNodes() { return {{.name = "Hips"}, {.name = "Head", .parent = 0}}; }

// Two switch nodes named c01_Arm and c01_Head, the names at +36.
uint32_t WriteTrackedModel(GuestFile& file) {
  const NodePlan hand{.name = "Hand"};
  const uint32_t model = qvr1::testing::WriteModelFile(
      file, KnownNodes(), {{.alternatives = {hand, std::nullopt}}, {.parent = 0, .alternatives = {hand}}}, 2);
  const uint32_t names = file.Take(2 * kNameBytes);
  rex::WriteGuestString(names, "c01_Arm", kNameBytes);
  rex::WriteGuestString(names + kNameBytes, "c01_Head", kNameBytes);
  rex::GuestPtr<ModelFile>(model)->name = names;
  return model;
}

// Channels Arm, Head and Tail; entries of one track word per channel.
MotionPlan KnownMotion() {
  TrackPlan keyed{.translation = {{0, 0, 0, 0}, {10, 1, 2, 3}, {29, 4, 5, 6}}};
  TrackPlan single{.translation = {{5, 1, 1, 1}}};
  ClipPlan first;
  first.flags = 0;
  first.frames = 30;
  first.tracks = {keyed, single, keyed};
  ClipPlan second = first;
  second.tracks = {single, keyed, single};
  return {.track_names = {"Arm", "Head", "Tail"}, .clips = {first, second}};
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "motion binding fuzzer: %s\n", why);
  std::abort();
}

// The model tests' fixture, set up once: the fuzzed file's block is the
// first of the pool, so it lies at the same address in every run.
class BindingFuzzStage : public qvr1::testing::ModelTest {
 public:
  BindingFuzzStage() {
    SetUp();
    input_.emplace(kFileBytes);
    known_.emplace(kFileBytes);
    known_motion_ = qvr1::testing::WriteMotionSet(*known_, KnownMotion());
    known_selection_ = SwitchSelectionCreate(WriteTrackedModel(*known_), 0);
    binding_ = known_->Take(sizeof(MotionBinding));
    if (known_selection_ == 0 ||
        !BindingTargetAccepted(rex::GuestPtr<SwitchSelection>(known_selection_)->file, "fuzz") ||
        !BindingMotionAccepted(known_motion_, "fuzz")) {
      Fail("the known files are refused");
    }
  }
  void TestBody() override {}

  void Run(uint8_t choice, const uint8_t* file, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, file, size);
    std::fill(block + size, block + kFileBytes, uint8_t{0});
    if ((choice & kMotionInput) != 0) {
      if (BindingMotionAccepted(input_->address(), "fuzz")) Sample(known_selection_, input_->address());
    } else {
      const uint32_t selection = SwitchSelectionCreate(input_->address(), 0);
      if (selection != 0 && BindingTargetAccepted(input_->address(), "fuzz")) Sample(selection, known_motion_);
      if (selection != 0) PoolFree(selection);
    }
    if (std::memcmp(block, file, size) != 0) __builtin_trap();  // the binding wrote into the file
  }

  // The seeds: the known tracked model and the known motion.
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
    seed("tracked_model", 0x0, [](GuestFile& f) { WriteTrackedModel(f); });
    seed("motion", 0x1, [](GuestFile& f) { qvr1::testing::WriteMotionSet(f, KnownMotion()); });
  }

 private:
  void Sample(uint32_t target, uint32_t motion) {
    MotionBindInit(binding_, target);
    MotionBindSet(binding_, kSlot, motion);
    const int32_t entries =
        std::min(static_cast<int32_t>(rex::GuestPtr<MotionSet>(motion)->clip_count), kEntriesSampled);
    for (int32_t entry = 0; entry <= entries; ++entry) {
      for (float time : kTimes) {
        MotionBindEvaluate(binding_, static_cast<uint32_t>((kSlot + 1) << 16 | entry), time);
      }
    }
    MotionBindEvaluate(binding_, static_cast<uint32_t>((kEmptySlot + 1) << 16), 1.0f);
  }

  std::optional<GuestFile> input_;
  std::optional<GuestFile> known_;
  uint32_t known_motion_ = 0;
  uint32_t known_selection_ = 0;
  uint32_t binding_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<BindingFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kFileBytes) return 0;
  GuestFuzzHarness<BindingFuzzStage>()->Run(data[0], data + 1, size - 1);
  return 0;
}
