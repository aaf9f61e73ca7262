// libFuzzer target for hostile shape files under the shape evaluation and the
// battle scene's object set: the first 12 bytes are the set's mode and frame
// and the first index of its texture package (big-endian), the rest is the
// shape file, in a guarded pool block; the package (the test support's, of two
// images) is prepared through RunOnce in a block of its own. A shape file
// that its relocation refuses must come out unchanged. Every entry of a
// relocated file is evaluated and applied at several times, then the object
// set draws its mode's shapes, binding the textures their part keys name; the
// evaluation and the draw never write into the file, and nothing may write
// behind its block.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write the seed files: the
// test support's shape file naming textures inside and outside the package.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/relocatable_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr size_t kControl = 12;
constexpr size_t kLongestFile = 0x1000;  // run with -max_len no larger than this plus kControl
constexpr int32_t kEntriesEvaluated = 64;
constexpr float kTimes[] = {0.0f, 0.5f, 7.25f, -3.0f, 1.0e9f};

uint32_t WordAt(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The scratch of one evaluation: both value buffers, the element and the binding.
struct Evaluation {
  ShapeFrameKey frame_values;
  ShapePartKey part_values;
  ShapeElement element;
  ShapeBinding binding;
};

class ObjectSetFuzzStage : public RelocatableFuzzStage {
 public:
  ObjectSetFuzzStage() { gBattleSceneWork->time_step = 1.0f; }

  void Run(const uint8_t* data, size_t size) {
    if (size <= kControl) return;
    const std::optional<GuardedPoolFile> input = Load(data + kControl, size - kControl, kLongestFile);
    if (!input) return;
    const uint32_t shapes = input->address();
    const qvr1::testing::FileBytes package_file = qvr1::testing::TexturePackage(WordAt(data + 8));
    const std::vector<uint8_t>& package_bytes = package_file.bytes();
    const uint32_t package = PoolAlloc(static_cast<uint32_t>(package_bytes.size()), 0, 0, 0);
    if (package == 0) __builtin_trap();
    std::copy(package_bytes.begin(), package_bytes.end(), rex::GuestPtr<uint8_t>(package));
    RunOnce(package);

    ShapeDataRelocate(shapes);
    input->CheckGuard();
    const uint8_t* file = rex::GuestPtr<uint8_t>(shapes);
    if (!PreparedBlockKnown(shapes)) {
      if (!std::equal(data + kControl, data + size, file)) __builtin_trap();
      return;
    }
    const std::vector<uint8_t> relocated(file, file + input->block());
    EvaluateEntries(shapes);
    SceneObjectSet& set = *gSceneObjectSet;
    set.data[kObjectSetTextureFile] = package;
    set.data[kObjectSetShapeFile] = shapes;
    set.mode = static_cast<int32_t>(WordAt(data));
    set.frame = static_cast<int32_t>(WordAt(data + 4));
    SceneObjectSetDrawTask(0);
    input->CheckGuard();
    if (!std::equal(relocated.begin(), relocated.end(), file)) __builtin_trap();
  }

  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, uint32_t mode, uint32_t frame, uint32_t first_index,
                          int32_t texture_index) {
      std::vector<uint8_t> bytes;
      for (const uint32_t word : {mode, frame, first_index}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
      }
      const qvr1::testing::FileBytes shapes = qvr1::testing::ShapeFile(texture_index);
      bytes.insert(bytes.end(), shapes.bytes().begin(), shapes.bytes().end());
      WriteSeed(folder, name, bytes);
    };
    seed("textured", 0, 0, 0, 1);
    seed("past_the_package", 1, 5, 0, 2);
    seed("first_index_at_the_smallest", 2, 0x7FFFFFF0, 0x80000000u, 0);
  }

 private:
  static void EvaluateEntries(uint32_t shapes) {
    const ShapeDataHeader& header = *rex::GuestPtr<ShapeDataHeader>(shapes);
    rex::GuestLocal<Evaluation> scratch;
    Evaluation& e = *scratch;
    const int32_t count = std::min(static_cast<int32_t>(header.entry_count), kEntriesEvaluated);
    for (int32_t i = 0; i < count; ++i) {
      for (const float time : kTimes) {
        std::memset(rex::GuestPtr<uint8_t>(scratch.address()), 0, sizeof(e));
        e.binding.entry = header.entries + static_cast<uint32_t>(i) * sizeof(ShapeEntry);
        e.binding.frame_values = rex::GuestAddressOf(&e.frame_values);
        e.binding.part_values = rex::GuestAddressOf(&e.part_values);
        e.binding.element = rex::GuestAddressOf(&e.element);
        e.binding.apply_mask = kShapeApplyAll;
        ShapeDataEvaluate(rex::GuestAddressOf(&e.binding), time);
        ShapeApplyChannels(rex::GuestAddressOf(&e.binding));
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<ObjectSetFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<ObjectSetFuzzStage>()->Run(data, size);
  return 0;
}
