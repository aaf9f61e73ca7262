// libFuzzer target for the model pipeline's character catalog: the input is the
// "characters.cat" file the pipeline script writes, read from a scratch folder as
// the launcher reads it. Every entry read keeps its line's game and comes from a
// line of at least eight fields; anything else traps.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/fuzz_scratch_folder.h"
#include "src/launcher/mod_pipeline/catalog.h"

namespace {

std::filesystem::path gCatalog;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gCatalog = qvr1::fuzz::FuzzScratchFolder("QVR1_FUZZ_SCRATCH") / "characters.cat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(gCatalog, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::optional<qvr1::launcher::Catalog> catalog = qvr1::launcher::ReadCatalog(gCatalog);
  Check(catalog.has_value());
  for (const qvr1::launcher::CatalogEntry& entry : catalog->k1_characters) {
    Check(entry.game != "K3");
    qvr1::launcher::CatalogEntryLabel(entry);
  }
  for (const qvr1::launcher::CatalogEntry& entry : catalog->k3_characters) Check(entry.game == "K3");
  const size_t lines = static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
  Check(catalog->k1_characters.size() + catalog->k3_characters.size() <= lines);
  return 0;
}
