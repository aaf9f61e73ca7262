// libFuzzer target for the texture binding of a loaded texture package with
// indexes from the input: the first 32 bytes are eight big-endian indexes, the
// rest is the package (its type tag taken as "RPK"), in a guarded pool block.
// The package is prepared through RunOnce and made the current set, and each
// index is bound. An entry is bound only from a package this run prepared,
// only for an index inside [first_index, first_index + count), and only from
// inside the package's block; nothing may write behind the block.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write the seed files: the
// test support's package with indexes inside, at and past its ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/relocatable_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr size_t kIndexes = 8;
constexpr size_t kControl = 4 * kIndexes;
constexpr size_t kLongestPackage = 0x1000;  // run with -max_len no larger than this plus kControl

int32_t IndexAt(const uint8_t* data, size_t i) {
  const uint8_t* at = data + 4 * i;
  return static_cast<int32_t>(uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3]);
}

class TextureSetBindFuzzStage : public RelocatableFuzzStage {
 public:
  void Run(const uint8_t* data, size_t size) {
    if (size < kControl + 4) return;
    const std::optional<GuardedPoolFile> input = Load(data + kControl, size - kControl, kLongestPackage);
    if (!input) return;
    const uint32_t package = input->address();
    for (uint32_t i = 0; i < 3; ++i) rex::Store<uint8_t>(package + 1 + i, static_cast<uint8_t>("RPK"[i]));
    RunOnce(package);
    input->CheckGuard();
    TaskSetCurrentData(package, 0);
    const TextureSetHeader& header = *rex::GuestPtr<TextureSetHeader>(package);
    for (size_t i = 0; i < kIndexes; ++i) {
      const int32_t index = IndexAt(data, i);
      SystemWorkAt(work()).texture = BoundTexture{};
      TextureSetBind(work(), static_cast<uint32_t>(i & 1), index);
      const uint32_t entry = SystemWorkAt(work()).texture.entry.address();
      if (entry == 0) continue;
      const int64_t slot = int64_t{index} - static_cast<int32_t>(uint32_t{header.first_index});
      if (!PreparedBlockKnown(package) || slot < 0 || slot >= static_cast<int32_t>(uint32_t{header.count}) ||
          !input->Holds(entry, offsetof(TextureEntry, data_words))) {
        __builtin_trap();
      }
    }
    input->CheckGuard();
  }

  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, uint32_t first_index, std::vector<int32_t> indexes) {
      std::vector<uint8_t> bytes;
      for (const int32_t index : indexes) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(index >> shift));
      }
      const qvr1::testing::FileBytes package = qvr1::testing::TexturePackage(first_index);
      bytes.insert(bytes.end(), package.bytes().begin(), package.bytes().end());
      WriteSeed(folder, name, bytes);
    };
    seed("inside_and_past", 0, {0, 1, 2, -1, -2, 100000, 0x7FFFFFFF, 1});
    seed("first_index_at_the_smallest", 0x80000000u, {0, 1, INT32_MIN, INT32_MIN + 1, INT32_MIN + 2, -1, 2, 3});
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<TextureSetBindFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<TextureSetBindFuzzStage>()->Run(data, size);
  return 0;
}
