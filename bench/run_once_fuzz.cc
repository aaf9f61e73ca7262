// libFuzzer target for the preparation of loaded relocatable files through
// RunOnce: the input is the file (its type tag picks the relocator: model
// files with nested files and node chains, model data with and without a
// mesh, the entry and camera files, resource packages and shape files), in a
// guarded pool block. Nothing may write behind the block; a file prepared
// once is never prepared again; a file that arrives marked '!' and a refused
// package come out unchanged, and nothing is made for a refused package. What
// an input's files made is released with the next input.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write the seed files, the
// test support's relocatable files of every kind.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/relocatable_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"

namespace {

namespace files = qvr1::testing;

constexpr size_t kLongestFile = 0x1000;  // run with -max_len no larger than this

class RunOnceFuzzStage : public RelocatableFuzzStage {
 public:
  void Run(const uint8_t* data, size_t size) {
    const std::optional<GuardedPoolFile> input = Load(data, size, kLongestFile);
    if (!input) return;
    const uint32_t file = input->address();
    const bool package = size >= 4 && std::equal(data + 1, data + 4, "RPK");
    RunOnce(file);
    input->CheckGuard();
    if (RunOnce(file) != 0) __builtin_trap();  // prepared twice
    if (PreparedBlockKnown(file)) return;
    if (data[0] == kFilePrepared || package) {
      if (!std::equal(data, data + size, rex::GuestPtr<uint8_t>(file))) __builtin_trap();
    }
    if (package) {
      const GuestVector& packages = SystemWorkAt(work()).lists.b;
      if (LiveResources() != 0 || packages.end != packages.begin) __builtin_trap();
    }
  }

  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, const files::FileBytes& file) {
      WriteSeed(folder, name, file.bytes());
    };
    seed("nested_model_files", files::NestedModelFiles(3, 2));
    seed("model_file_with_chain", files::ModelFileWithChain());
    seed("model_data", files::ModelDataFile());
    seed("model_mesh", files::ModelMeshFile());
    seed("package", files::TexturePackage());
    const struct {
      const char* tag;
      uint32_t kind;  // of the entry, which picks how its block is relocated
    } entry_files[] = {{"ENR", 9}, {"ENF", 41}, {"ENT", 0}, {"CAM", 29}};
    for (const auto& e : entry_files)
      seed(std::string("entries_") + e.tag, files::EntryFile().Tag(e.tag).Word(0x40, e.kind));
    seed("shapes", files::ShapeFile(0).Tag("SHP"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<RunOnceFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<RunOnceFuzzStage>()->Run(data, size);
  return 0;
}
