/*
 * Generates a test game data folder: an executable image in an XEX container, one archive per
 * region and the shared archives. Here the file writers all work directly on one list of entries
 * that begins with the text lines, so their calls run in a fixed order on the same data.
 * BuildTestGameData drives everything and returns the paths it wrote, image first. WriteAfsArchive
 * turns each finished list into an archive on disk.
 */
#include "tests/support/game_data_fixture.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/rex/loader/xex_writer.h"
#include "tests/support/battle_image_tables.h"
#include "tests/support/bracket_screen_files.h"
#include "tests/support/front_menu_files.h"
#include "tests/support/hub_files.h"
#include "tests/support/mode1_chain_files.h"
#include "tests/support/options_files.h"
#include "tests/support/screen_j_files.h"
#include "tests/support/screen_k_files.h"
#include "tests/support/screen_m_files.h"
#include "tests/support/script_image_tables.h"
#include "tests/support/stage_image_tables.h"
#include "tests/support/start_chain_files.h"
#include "tests/support/transition_model_files.h"

namespace qvr1::testing {
namespace {

// The last four addresses step by 0x14, five floats at a time, which lands on the diagonal of a
// four-by-four matrix.
constexpr ImageConstant kConstants[] = {
    {0x820007A4, 1.0f},  // the shared constant one
    {0x820007CC, 0.0f},  // the shared constant zero
    // The core's identity matrix, row by row (the zeros are the image's zeros).
    {0x822A0710, 1.0f},
    {0x822A0724, 1.0f},
    {0x822A0738, 1.0f},
    {0x822A074C, 1.0f},
};

constexpr uint32_t kAfsAlignment = 0x800;

// Stores the low byte first and expects the four bytes to exist already; used for the archive
// header, whereas image words are big-endian.
void PutLittleEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  // Creates the region folders on the way, so callers need not prepare them. A bare file name has
  // no parent and skips this.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::span<const ImageConstant> TestImageConstants() { return kConstants; }

std::vector<uint8_t> MakeTestImage() {
  std::vector<uint8_t> image(kTestImageSize, 0);
  image[0] = 'M';
  image[1] = 'Z';
  image[0x3C] = 0x80;  // little-endian offset of the PE headers
  const char signature[] = {'P', 'E', 0, 0, static_cast<char>(0xF2), 0x01};
  std::copy(std::begin(signature), std::end(signature), image.begin() + 0x80);
  // Takes the float's bits and stores the highest byte first, so 1.0f (0x3F800000) reads 3F 80 00
  // 00 in the image.
  for (const ImageConstant& constant : kConstants) {
    const uint32_t bits = std::bit_cast<uint32_t>(constant.value);
    for (int i = 0; i < 4; ++i)
      image[constant.address - kTestImageBase + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
  }
  // Constants go in first and these words after them, in list order, so a later word replaces
  // whatever was at its address.
  std::vector<ImageWord> words = ScriptImageWords();
  const std::vector<ImageWord> battle_words = BattleImageWords();
  words.insert(words.end(), battle_words.begin(), battle_words.end());
  const std::vector<ImageWord> stage_words = StageImageWords();
  words.insert(words.end(), stage_words.begin(), stage_words.end());
  const std::vector<ImageWord> chain_words = StartChainImageWords();
  words.insert(words.end(), chain_words.begin(), chain_words.end());
  const std::vector<ImageWord> mode1_words = Mode1ChainImageWords();
  words.insert(words.end(), mode1_words.begin(), mode1_words.end());
  const std::vector<ImageWord> screen_m_words = ScreenMImageWords();
  words.insert(words.end(), screen_m_words.begin(), screen_m_words.end());
  for (const ImageWord& word : words) {
    for (int i = 0; i < 4; ++i)
      image[word.address - kTestImageBase + i] = static_cast<uint8_t>(word.value >> (24 - 8 * i));
  }
  return image;
}

std::vector<uint8_t> MakeTestXex(uint32_t entry_point) {
  XexWriterOptions options;
  options.load_address = kTestImageBase;
  // Relative to the load address: entry point 0x82080000 becomes 0x80000.
  options.entry_point_offset = entry_point - kTestImageBase;
  return WriteXex(MakeTestImage(), options).bytes;
}

std::vector<std::vector<uint8_t>> TestArchiveEntries(std::string_view region) {
  std::vector<std::vector<uint8_t>> entries;
  for (int index = 0; index < 3; ++index) {
    const std::string text =
        "entry " + std::to_string(index) + " of " + std::string(region) + "/data_" + std::string(region) + ".afs\n";
    entries.emplace_back(text.begin(), text.end());
  }
  // The writers receive the list as the earlier ones left it, text lines included, and nothing
  // here checks whether two of them use the same entry. Keep that in mind when adding or
  // reordering calls.
  PlaceScreenJFiles(0, entries);
  PutStartChainFiles(entries);
  PutScreenKFiles(entries);
  PutHubFiles(entries);
  PutMode1ChainFiles(entries);
  PutFrontMenuFiles(entries);
  PutBracketScreenFiles(entries);
  PutScreenMFiles(entries);
  PutTransitionModelFiles(entries);
  PlaceOptionsFiles(0, entries);
  return entries;
}

std::vector<std::filesystem::path> BuildTestGameData(const std::filesystem::path& folder, uint32_t entry_point) {
  std::vector<std::filesystem::path> written{folder / "default.xex"};
  WriteFile(written.back(), MakeTestXex(entry_point));
  for (std::string_view region : kTestRegions) {
    written.push_back(folder / region / ("data_" + std::string(region) + ".afs"));
    // The path was appended just above, so back() is the archive being written; the append has to
    // come first.
    WriteAfsArchive(written.back(), TestArchiveEntries(region));
  }
  for (std::string_view archive : kTestSharedArchives) {
    written.push_back(folder / "us" / archive);
    const std::string text = "the one entry of us/" + std::string(archive) + "\n";
    // The inner braces build one byte vector from the text's iterators, so the list starts with
    // exactly one entry, at index 0.
    std::vector<std::vector<uint8_t>> entries{{text.begin(), text.end()}};
    // The writers are chosen by archive name; a shared archive that matches neither name would
    // hold just its text line.
    if (archive == "data_cmn.afs") {
      PlaceScreenJFiles(2, entries);
      PutMode1ChainCommonFiles(entries);
      PlaceOptionsFiles(2, entries);
    }
    if (archive == kTestStreamArchive) {
      PutStartChainStreams(entries);
      PutScreenKStreams(entries);
      PutHubStreams(entries);
      PutMode1ChainStreams(entries);
      PutFrontMenuStreams(entries);
      PutBracketScreenStreams(entries);
      PutOptionsStreams(entries);
      PutScreenMStreams(entries);
    }
    WriteAfsArchive(written.back(), entries);
  }
  return written;
}

void WriteAfsArchive(const std::filesystem::path& path, std::span<const std::vector<uint8_t>> entries) {
  const auto count = static_cast<uint32_t>(entries.size());
  // Header and table are sized first because the data follows them: eight bytes, plus eight for
  // each entry. Widening the count to size_t keeps the product out of 32-bit arithmetic.
  std::vector<uint8_t> bytes(8 + 8 * size_t{count}, 0);
  std::copy_n("AFS", 4, bytes.begin());
  PutLittleEndian32(bytes, 4, count);
  for (uint32_t i = 0; i < count; ++i) {
    // Pads to a multiple of 0x800, so that the size recorded next is the entry's start: 32 bytes
    // grow to 2048, while 4096 stays as it is. The order matters, as the offset must be taken
    // after padding and before the data is appended.
    bytes.resize((bytes.size() + kAfsAlignment - 1) / kAfsAlignment * kAfsAlignment, 0);
    PutLittleEndian32(bytes, 8 + 8 * size_t{i}, static_cast<uint32_t>(bytes.size()));
    PutLittleEndian32(bytes, 12 + 8 * size_t{i}, static_cast<uint32_t>(entries[i].size()));
    bytes.insert(bytes.end(), entries[i].begin(), entries[i].end());
  }
  WriteFile(path, bytes);
}

}  // namespace qvr1::testing
