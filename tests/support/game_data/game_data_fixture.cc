/*
 * Builds a test game data folder out of generated bytes: a flat executable image wrapped in an XEX
 * container, and AFS archives. The tables of writers decide which files go into which archive;
 * RunWriters gives each writer a blank list, merges the results over the archive's text lines and
 * throws if two writers claim one entry. WriteTestArchive then writes the merged entries and
 * reports who placed each. The functions that return entries without touching the disk use the
 * same tables, so a test can compare them with what BuildTestGameData wrote.
 */
#include "tests/support/game_data/game_data_fixture.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/rex/loader/xex_writer.h"
#include "tests/support/front_menu/bracket_screen_files.h"
#include "tests/support/front_menu/front_menu_files.h"
#include "tests/support/front_menu/screen_a_show.h"
#include "tests/support/front_menu/screen_g_pictures.h"
#include "tests/support/hub/catalogue_scene_files.h"
#include "tests/support/hub/hub_files.h"
#include "tests/support/hub/hub_panel_pictures.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/image_tables/script_image_tables.h"
#include "tests/support/image_tables/stage_image_tables.h"
#include "tests/support/mode1/mode1_chain_files.h"
#include "tests/support/screens/options_files.h"
#include "tests/support/screens/resource_set_files.h"
#include "tests/support/screens/screen_j_files.h"
#include "tests/support/screens/screen_j_pictures.h"
#include "tests/support/screens/screen_k_files.h"
#include "tests/support/screens/screen_m_files.h"
#include "tests/support/screens/transition_model_files.h"
#include "tests/support/shared_screens/shared_screen_files.h"
#include "tests/support/start/event_scene_files.h"
#include "tests/support/start/start_chain_files.h"

namespace qvr1::testing {
namespace {

// The four matrix addresses lie 0x14 bytes apart, which is one row of four floats plus one column,
// so they are the diagonal of a 4x4 matrix. The 0.0f entry changes no byte of the image but lets
// callers of TestImageConstants see it.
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

// Overwrites four bytes in place, lowest first: 0x800 becomes 00 08 00 00. The vector must already
// reach offset + 4, as nothing here grows it.
void PutLittleEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed through the write, so this one check covers both the
  // open and the write.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::span<const ImageConstant> TestImageConstants() { return kConstants; }

std::vector<uint8_t> MakeTestImage() {
  std::vector<uint8_t> image(kTestImageSize, 0);
  image[0] = 'M';
  image[1] = 'Z';
  // Only the low byte of the four-byte field needs setting, since the rest of the image starts as
  // zeros. It must agree with the 0x80 the signature is copied to below.
  image[0x3C] = 0x80;  // little-endian offset of the PE headers
  // The last two bytes are the PowerPC machine number 0x01F2, low byte first. The cast is needed
  // because 0xF2 does not fit a signed char and braces forbid narrowing.
  const char signature[] = {'P', 'E', 0, 0, static_cast<char>(0xF2), 0x01};
  std::copy(std::begin(signature), std::end(signature), image.begin() + 0x80);
  // Values are stored big-endian, as the guest reads them: 1.0f has the bits 0x3F800000, so
  // 0x820007A4 puts 3F 80 00 00 at image offset 0x7A4.
  for (const ImageConstant& constant : kConstants) {
    const uint32_t bits = std::bit_cast<uint32_t>(constant.value);
    for (int i = 0; i < 4; ++i)
      image[constant.address - kTestImageBase + i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
  }
  // The lists are joined in order and written after the constants, without a check for duplicates:
  // where two words share an address, the later one stays. Each address must leave room for four
  // bytes inside the image.
  std::vector<ImageWord> words = ScriptImageWords();
  const std::vector<ImageWord> battle_words = BattleImageWords();
  words.insert(words.end(), battle_words.begin(), battle_words.end());
  const std::vector<ImageWord> stage_words = StageImageWords();
  words.insert(words.end(), stage_words.begin(), stage_words.end());
  const std::vector<ImageWord> chain_words = StartChainImageWords();
  words.insert(words.end(), chain_words.begin(), chain_words.end());
  const std::vector<ImageWord> mode1_words = Mode1ChainImageWords();
  words.insert(words.end(), mode1_words.begin(), mode1_words.end());
  const std::vector<ImageWord> show_words = ScreenAShowImageWords();
  words.insert(words.end(), show_words.begin(), show_words.end());
  const std::vector<ImageWord> screen_m_words = ScreenMImageWords();
  words.insert(words.end(), screen_m_words.begin(), screen_m_words.end());
  const std::vector<ImageWord> set_words = ResourceSetImageWords();
  words.insert(words.end(), set_words.begin(), set_words.end());
  const std::vector<ImageWord> panel_words = HubPanelImageWords();
  words.insert(words.end(), panel_words.begin(), panel_words.end());
  for (const ImageWord& word : words) {
    for (int i = 0; i < 4; ++i)
      image[word.address - kTestImageBase + i] = static_cast<uint8_t>(word.value >> (24 - 8 * i));
  }
  return image;
}

std::vector<uint8_t> MakeTestXex(uint32_t entry_point) {
  XexWriterOptions options;
  options.load_address = kTestImageBase;
  // The container takes an offset from the load address: the default entry point 0x82080000 gives
  // 0x80000. The subtraction is unsigned, so an address below kTestImageBase would wrap to a huge
  // offset.
  options.entry_point_offset = entry_point - kTestImageBase;
  return WriteXex(MakeTestImage(), options).bytes;
}

namespace {

using ArchiveEntries = std::vector<std::vector<uint8_t>>;

// A writer of test archive files and the name the tool lists its entries under.
struct ArchiveWriter {
  // A view of a string literal in the tables below, so the names copied into a listing stay valid
  // for the whole program.
  std::string_view name;
  // A plain function pointer, so a lambda in the tables can't capture anything; functions that
  // need further arguments are wrapped with those arguments fixed.
  void (*put)(ArchiveEntries& entries);
};

// The writers of a region's archive. Each entry has one writer: the tool refuses an archive two writers write one
// entry of.
constexpr ArchiveWriter kRegionWriters[] = {
    {"caption band (the front end's screens)", PutCaptionBandFiles},
    {"save dialog's sets and data (the screens that save)", PutDialogFiles},
    {"skill table, skill pictures and skill card", PutSkillFiles},
    {"model of screen P and the shop", PutSharedModelFiles},
    {"screen J", [](ArchiveEntries& entries) { PlaceScreenJFiles(0, entries, false); }},
    {"screen J's pages", PutScreenJPagePictures},
    {"start-up chain (demo event, start screen, demo battle)", PutStartChainFiles},
    {"event scenes' title cards", PutEventCardFiles},
    {"screen K (top menu)", PutScreenKFiles},
    {"menu hub", PutHubFiles},
    {"catalogue's draw scenes", PutCatalogueSceneFiles},
    {"game mode 1", PutMode1ChainFiles},
    {"screen A's show", PutScreenAShowFiles},
    {"screen G (after a lost ladder battle)", PutScreenGFiles},
    {"front menu (screens L and I, effect module)", PutFrontMenuFiles},
    {"tournament bracket", PutBracketScreenFiles},
    {"screen M (game mode 5)", PutScreenMFiles},
    {"transition models", PutTransitionModelFiles},
    {"large menu (options)", [](ArchiveEntries& entries) { PlaceOptionsFiles(0, entries); }},
    {"front resource set", PutResourceSetFiles},
};

constexpr ArchiveWriter kCommonWriters[] = {
    {"screen J", [](ArchiveEntries& entries) { PlaceScreenJFiles(2, entries); }},
    {"screen A's show", PutScreenAShowCommonFiles},
    {"large menu (options)", [](ArchiveEntries& entries) { PlaceOptionsFiles(2, entries); }},
};

constexpr ArchiveWriter kStreamWriters[] = {
    {"music of the shop and the large menu", PutSharedMusic},
    {"start-up chain (start screen, demo battle)", PutStartChainStreams},
    {"screen K (top menu)", PutScreenKStreams},
    {"menu hub", PutHubStreams},
    {"game mode 1", PutMode1ChainStreams},
    {"screen A's show", PutScreenAShowStreams},
    {"front menu (screens L and I)", PutFrontMenuStreams},
    {"tournament bracket", PutBracketScreenStreams},
    {"screen M (game mode 5)", PutScreenMStreams},
};

// The name given to an entry that no writer claimed.
constexpr std::string_view kTextWriter = "text for mods to replace";

// Runs each writer on entries of its own and places what it wrote over `entries` (the archive's text entries, which a
// writer may replace); with `writer_of`, each entry a writer wrote is named after it. Throws, naming the entries and
// their writers, when two writers write one entry (an empty entry is one the writer left alone).
void RunWriters(std::span<const ArchiveWriter> writers, const std::string& archive, ArchiveEntries& entries,
                std::vector<std::string_view>* writer_of) {
  // Kept the same length as `entries`. An empty name means no writer has claimed the entry, which
  // is why replacing a text line is not a clash, and why each writer needs a name that isn't
  // empty.
  std::vector<std::string_view> owner(entries.size());
  std::string clashes;
  for (const ArchiveWriter& writer : writers) {
    // Starting from an empty list is what shows which entries this writer made; on the shared list
    // its work could not be told from that of earlier writers.
    ArchiveEntries written;
    writer.put(written);
    // The archive only grows. With three text entries, a writer whose last file is entry 7 makes
    // the size 8, and entries 3 to 6 stay empty unless another writer fills them.
    if (written.size() > entries.size()) {
      entries.resize(written.size());
      owner.resize(written.size());
    }
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i].empty()) continue;
      // Clashes are gathered rather than thrown at once, so a single exception names them all. The
      // later writer takes the entry over, so a third one is reported against the second.
      if (!owner[i].empty()) {
        clashes += "\n  entry " + std::to_string(i) + ": '" + std::string(owner[i]) + "' and '" +
                   std::string(writer.name) + "'";
      }
      entries[i] = std::move(written[i]);
      owner[i] = writer.name;
    }
  }
  if (!clashes.empty()) throw std::runtime_error("two writers write one entry of " + archive + ":" + clashes);
  if (writer_of == nullptr) return;
  // Entries past the old end get the text name first, then the loop puts the real writers in. A
  // gap keeps the text name, but WriteTestArchive leaves empty entries out of its listing.
  writer_of->resize(entries.size(), kTextWriter);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!owner[i].empty()) (*writer_of)[i] = owner[i];
  }
}

ArchiveEntries TextEntries(int count, const std::string& archive) {
  ArchiveEntries entries;
  for (int index = 0; index < count; ++index) {
    const std::string text =
        count == 1 ? "the one entry of " + archive + "\n" : "entry " + std::to_string(index) + " of " + archive + "\n";
    entries.emplace_back(text.begin(), text.end());
  }
  return entries;
}

// Writes the archive at folder/name: its text entries, then the writers' files; returns its listing.
TestArchiveListing WriteTestArchive(const std::filesystem::path& folder, const std::string& name, int text_entries,
                                    std::span<const ArchiveWriter> writers) {
  const std::filesystem::path path = folder / name;
  // Gives names such as "us/data_us.afs", the same as TestArchiveEntries builds, so the text lines
  // match. The folder must not end in a slash, or its filename() would be empty.
  const std::string archive = folder.filename().string() + "/" + name;
  ArchiveEntries entries = TextEntries(text_entries, archive);
  std::vector<std::string_view> writer_of(entries.size(), kTextWriter);
  RunWriters(writers, archive, entries, &writer_of);
  WriteAfsArchive(path, entries);
  TestArchiveListing listing{path, {}};
  for (size_t i = 0; i < entries.size(); ++i) {
    // The index is the position in the archive, so the listed numbers can skip where entries are
    // empty. The size is that of the data, without alignment padding.
    if (!entries[i].empty()) listing.entries.push_back({static_cast<uint32_t>(i), entries[i].size(), writer_of[i]});
  }
  return listing;
}

std::span<const ArchiveWriter> SharedArchiveWriters(std::string_view archive) {
  // The two tables are arrays of different lengths, so one side must be made a span for the
  // conditional to have a type. Any name but the stream archive's gets the common writers.
  return archive == kTestStreamArchive ? std::span<const ArchiveWriter>(kStreamWriters) : kCommonWriters;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestArchiveEntries(std::string_view region) {
  const std::string archive = std::string(region) + "/data_" + std::string(region) + ".afs";
  // The three text entries and the table must stay the same as in BuildTestGameData, or the
  // returned entries would differ from the archive on disk.
  ArchiveEntries entries = TextEntries(3, archive);
  RunWriters(kRegionWriters, archive, entries, nullptr);
  return entries;
}

std::vector<std::vector<uint8_t>> TestSharedArchiveEntries(std::string_view archive) {
  const std::string name = "us/" + std::string(archive);
  ArchiveEntries entries = TextEntries(1, name);
  RunWriters(SharedArchiveWriters(archive), name, entries, nullptr);
  return entries;
}

TestGameDataListing BuildTestGameData(const std::filesystem::path& folder, uint32_t entry_point) {
  TestGameDataListing listing{folder / "default.xex", {}};
  // The image is on disk before any archive is assembled, so an exception over clashing writers
  // can leave a partly filled folder behind.
  WriteFile(listing.image, MakeTestXex(entry_point));
  for (std::string_view region : kTestRegions) {
    listing.archives.push_back(
        WriteTestArchive(folder / region, "data_" + std::string(region) + ".afs", 3, kRegionWriters));
  }
  for (std::string_view archive : kTestSharedArchives) {
    listing.archives.push_back(WriteTestArchive(folder / "us", std::string(archive), 1, SharedArchiveWriters(archive)));
  }
  return listing;
}

// The layout is a four-byte tag, the entry count, one offset and size pair per entry, then the
// data.
void WriteAfsArchive(const std::filesystem::path& path, std::span<const std::vector<uint8_t>> entries) {
  const auto count = static_cast<uint32_t>(entries.size());
  // The table is reserved in full before any data is added, since its size fixes where data can
  // start: three entries take 8 + 24 = 32 bytes.
  std::vector<uint8_t> bytes(8 + 8 * size_t{count}, 0);
  // The fourth byte copied is the literal's terminating zero, which is part of the tag.
  std::copy_n("AFS", 4, bytes.begin());
  PutLittleEndian32(bytes, 4, count);
  for (uint32_t i = 0; i < count; ++i) {
    // Rounds up to the next multiple of 0x800 before the offset is recorded. After a 32-byte table
    // the first entry starts at 2048; if it holds 26 bytes, the next starts at 4096. An empty
    // entry gets an offset and size 0 and adds no data, and nothing is padded after the last
    // entry.
    bytes.resize((bytes.size() + kAfsAlignment - 1) / kAfsAlignment * kAfsAlignment, 0);
    PutLittleEndian32(bytes, 8 + 8 * size_t{i}, static_cast<uint32_t>(bytes.size()));
    PutLittleEndian32(bytes, 12 + 8 * size_t{i}, static_cast<uint32_t>(entries[i].size()));
    bytes.insert(bytes.end(), entries[i].begin(), entries[i].end());
  }
  WriteFile(path, bytes);
}

}  // namespace qvr1::testing
