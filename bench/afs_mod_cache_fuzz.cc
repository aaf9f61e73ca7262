// libFuzzer target for the archive mods' reading of the mods folder: the input is
// a folder tree (bench/fuzz_folder_tree.h: names, files, links, loops and FIFOs)
// made in a scratch folder whose "mods" folder is the mods root, beside a file
// "outside/secret". The mod cache reads it, and an archive us/data_us.afs of
// three entries is served through the view. Every replacement found must be a
// regular file whose real path lies in a mod folder of the mods root, found alike
// in any case of the region and archive names, and served, when the archive holds
// its entry, as that entry's bytes; anything else traps.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/fuzz_folder_tree.h"
#include "bench/fuzz_scratch_folder.h"
#include "bench/memory_file.h"
#include "rex/logging/log_sinks.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/afs_mod_view.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kArchiveEntries = 3;

fs::path gScratch;
fs::path gMods;
std::vector<uint8_t> gArchive;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

void PutLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Three entries of 16 bytes each, a sector apart: entry i's bytes are 'a' + i.
std::vector<uint8_t> MakeArchive() {
  std::vector<uint8_t> archive(rex::filesystem::kAfsAlignment * (1 + kArchiveEntries), 0);
  archive[0] = 'A';
  archive[1] = 'F';
  archive[2] = 'S';
  PutLittle32(archive, 4, kArchiveEntries);
  for (uint32_t i = 0; i < kArchiveEntries; ++i) {
    const uint32_t offset = rex::filesystem::kAfsAlignment * (1 + i);
    PutLittle32(archive, 8 + 8 * i, offset);
    PutLittle32(archive, 12 + 8 * i, 16);
    std::fill_n(archive.begin() + offset, 16, static_cast<uint8_t>('a' + i));
  }
  return archive;
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The path lies in a folder of the mods folder (a mod's), not in the mods folder itself.
bool IsInAModFolder(const fs::path& path) {
  const fs::path relative = path.lexically_relative(gMods);
  return !relative.empty() && *relative.begin() != ".." && std::distance(relative.begin(), relative.end()) >= 2;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::log::SetLevel(spdlog::level::off);
  gScratch = qvr1::fuzz::FuzzScratchFolder("QVR1_FUZZ_MODS");
  gMods = gScratch / "mods";
  gArchive = MakeArchive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvr1::fuzz::MakeFolderTree(gScratch, std::string_view(reinterpret_cast<const char*>(data), size));
  std::error_code error;
  fs::create_directories(gScratch / "outside", error);
  std::ofstream(gScratch / "outside" / "secret") << "secret";
  rex::filesystem::AfsSetModsRoot(gMods);  // read anew

  const rex::filesystem::AfsReplacements found = rex::filesystem::AfsFindModReplacements("us", "data_us.afs");
  Check(rex::filesystem::AfsFindModReplacements("US", "Data_US.afs") == found);
  for (const auto& [index, file] : found) {
    Check(fs::is_regular_file(file, error));
    const fs::path real = fs::canonical(file, error);
    Check(!error && real == file && IsInAModFolder(real));
  }

  std::unique_ptr<rex::filesystem::File> served_file =
      rex::filesystem::ServeAfsModView("game:\\us\\data_us.afs", std::make_unique<qvr1::fuzz::MemoryFile>(gArchive));
  std::vector<uint8_t> served(*served_file->Length());
  Check(served_file->Read(0, served.data(), static_cast<uint32_t>(served.size())) == served.size());
  Check(Little32(served, 4) == kArchiveEntries);
  for (uint32_t index = 0; index < kArchiveEntries; ++index) {
    const uint32_t offset = Little32(served, 8 + 8 * index);
    const uint32_t length = Little32(served, 12 + 8 * index);
    Check(uint64_t{offset} + length <= served.size());
    const std::vector<uint8_t> entry(served.begin() + offset, served.begin() + offset + length);
    const auto replaced = found.find(index);
    Check(entry == (replaced != found.end() ? FileBytes(replaced->second) : std::vector<uint8_t>(16, 'a' + index)));
  }
  return 0;
}
