// libFuzzer target for the archive mod view: the input is an archive file, and a
// mods folder made at start replaces a fixed set of its entries (the first, with
// an empty one, one of exactly a sector, one just past a sector, a late one).
// Whenever a view is served, the game's table reader must read it whole in both
// size forms and find every entry's bytes, the mod's or the archive's own, where
// the table's sizes put it; anything else traps.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/fuzz_scratch_folder.h"
#include "bench/memory_file.h"
#include "media/file_handle/afs_toc.h"
#include "rex/filesystem/device.h"
#include "rex/logging/log_sinks.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/afs_mod_view.h"

namespace {

namespace fs = std::filesystem;
using rex::filesystem::File;

struct Replacement {
  uint32_t index;
  uint32_t size;
};
constexpr Replacement kReplacements[] = {{0, 5000}, {1, 0}, {2, 2048}, {3, 1}, {7, 2049}, {300, 100}};

// The bytes of a replacement: byte `at` of entry `index`'s is at * 7 + index.
std::vector<uint8_t> ReplacementBytes(const Replacement& r) {
  std::vector<uint8_t> bytes(r.size);
  for (size_t at = 0; at < r.size; ++at) bytes[at] = static_cast<uint8_t>(at * 7 + r.index);
  return bytes;
}
// Each replacement's bytes, made at start.
std::vector<uint8_t> gReplacementBytes[std::size(kReplacements)];

uint32_t Little32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

uint32_t Big(std::span<const uint8_t> record, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value = value << 8 | record[at + i];
  return value;
}

uint64_t Sectors(uint64_t bytes) { return (bytes + kAfsSectorBytes - 1) / kAfsSectorBytes; }

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The record the reader fills from the served bytes, fed 2048 bytes at a time; empty when it refuses them.
std::vector<uint8_t> ReadTable(std::span<const uint8_t> served, uint32_t count, AfsSizeForm form) {
  const uint32_t room = AfsRecordBytes(count, form);
  std::vector<uint8_t> record(room, 0);
  int32_t parsed = 0;
  std::string fault;
  for (size_t offset = 0;; offset += kAfsSectorBytes) {
    std::vector<uint8_t> buffer(kAfsSectorBytes, 0);
    if (offset < served.size()) {
      std::memcpy(buffer.data(), served.data() + offset, std::min<size_t>(kAfsSectorBytes, served.size() - offset));
    }
    const AfsParseResult result = AfsParseBuffer(buffer, record, form, {served.size(), room}, parsed, fault);
    if (result == AfsParseResult::kComplete) return record;
    if (result == AfsParseResult::kFailed) return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::log::SetLevel(spdlog::level::off);
  const fs::path mods = qvr1::fuzz::FuzzScratchFolder("QVR1_FUZZ_MODS");
  for (size_t i = 0; i < std::size(kReplacements); ++i) {
    const Replacement& r = kReplacements[i];
    gReplacementBytes[i] = ReplacementBytes(r);
    const fs::path file = mods / "mod" / "us" / "fuzz.afs" / std::to_string(r.index);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(gReplacementBytes[i].data()), static_cast<std::streamsize>(r.size));
  }
  rex::filesystem::AfsSetModsRoot(mods);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> archive(data, size);
  rex::filesystem::AfsResetModCache();  // a new input is a new archive of possibly the same length
  std::unique_ptr<File> served_file =
      rex::filesystem::ServeAfsModView("game:\\us\\fuzz.afs", std::make_unique<qvr1::fuzz::MemoryFile>(archive));
  const uint64_t length = *served_file->Length();
  std::vector<uint8_t> served(length);
  Check(served_file->Read(0, served.data(), static_cast<uint32_t>(length)) == length);
  if (served.size() == archive.size() && std::equal(served.begin(), served.end(), archive.begin())) return 0;

  // A view: the archive's table was sound, so the view's must be for the reader.
  const uint32_t count = Little32(served, 4);
  Check(count > 0 && Little32(archive, 4) == count);
  if (count > kAfsMaxEntries) return 0;
  std::vector<uint64_t> sizes(count);
  bool fits_sectors16 = true;
  for (uint32_t index = 0; index < count; ++index) {
    sizes[index] = Little32(archive, 12 + 8 * size_t{index});
    for (const Replacement& r : kReplacements) {
      if (r.index == index) sizes[index] = r.size;
    }
    fits_sectors16 = fits_sectors16 && Sectors(sizes[index]) <= kAfsMaxEntries;
  }
  const std::vector<uint8_t> bytes_record = ReadTable(served, count, AfsSizeForm::kBytes32);
  Check(!bytes_record.empty());
  const std::vector<uint8_t> sectors_record =
      fits_sectors16 ? ReadTable(served, count, AfsSizeForm::kSectors16) : std::vector<uint8_t>{};
  Check(!fits_sectors16 || !sectors_record.empty());

  uint64_t start = Sectors(Big(bytes_record, kAfsRecordFixedBytes, 4));
  if (fits_sectors16) Check(Big(sectors_record, kAfsRecordFixedBytes, 2) == start);
  for (uint32_t index = 0; index < count; ++index) {
    Check(Big(bytes_record, kAfsRecordFixedBytes + 4 * (1 + size_t{index}), 4) == sizes[index]);
    if (fits_sectors16)
      Check(Big(sectors_record, kAfsRecordFixedBytes + 2 * (1 + size_t{index}), 2) == Sectors(sizes[index]));
    const uint64_t at = start * kAfsSectorBytes;
    Check(at + sizes[index] <= served.size());
    // One comparison an entry: a loop over its bytes here would trace a comparison a byte.
    const Replacement* replaced = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                               [&](const Replacement& r) { return r.index == index; });
    const uint8_t* expected = replaced != std::end(kReplacements)
                                  ? gReplacementBytes[replaced - std::begin(kReplacements)].data()
                                  : archive.data() + Little32(archive, 8 + 8 * size_t{index});
    Check(sizes[index] == 0 || std::memcmp(served.data() + at, expected, sizes[index]) == 0);
    start += Sectors(sizes[index]);
  }
  return 0;
}
