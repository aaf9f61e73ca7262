// Builds a test game data folder: a plain "default.xex" whose image holds the
// constants tests need and the script engine's opcode table (as a player's image
// holds them), and the "us" and "eu" region folders, each with one AFS
// archive (data_us.afs, data_eu.afs): a few small text entries for mods to
// replace, then the files the start-up chain loads (tests/support/start/start_chain_files.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// Where the test image's entry function is registered by programs that launch it.
inline constexpr uint32_t kTestEntryPoint = 0x82080000;
inline constexpr uint32_t kTestImageBase = 0x82000000;
inline constexpr uint32_t kTestImageSize = 0x690000;

struct ImageConstant {
  uint32_t address;
  float value;
};

// The single-precision constants every test image holds at their image addresses.
std::span<const ImageConstant> TestImageConstants();

// The image (PowerPC PE headers and the constants, zeros elsewhere), kTestImageSize bytes.
std::vector<uint8_t> MakeTestImage();

// The image in an XEX2 container stored plainly, starting at the given entry point.
std::vector<uint8_t> MakeTestXex(uint32_t entry_point = kTestEntryPoint);

// The region folders of the test game data.
inline constexpr std::string_view kTestRegions[] = {"us", "eu"};

// The archives every language shares, which the scene flow opens at start-up
// from folder/us: entry 0 of each a line of text; the streams' archive also
// holds the streams of the start-up chain, the front-end menu and the large menu.
inline constexpr std::string_view kTestStreamArchive = "adx_en.afs";
inline constexpr std::string_view kTestSharedArchives[] = {kTestStreamArchive, "data_cmn.afs"};

// The entries of the region's archive "data_<region>.afs": entries 0 to 2 the text
// "entry <n> of <region>/data_<region>.afs", then the files the screens share
// (tests/support/shared_screens/shared_screen_files.h), the start-up chain's files at their entries: screen J's
// (tests/support/screens/screen_j_files.h), the rest of the chain's, the front-end menu's
// (tests/support/front_menu/front_menu_files.h), the bracket screen's (tests/support/front_menu/bracket_screen_files.h)
// and the large menu module's (tests/support/screens/options_files.h).
std::vector<std::vector<uint8_t>> TestArchiveEntries(std::string_view region);
// The entries of a shared archive (one of kTestSharedArchives) as BuildTestGameData writes it.
std::vector<std::vector<uint8_t>> TestSharedArchiveEntries(std::string_view archive);

// One entry of a written test archive: its index, its size and the writer of tests/support that placed it (an entry
// has one writer: BuildTestGameData and TestArchiveEntries throw, naming the entries and writers, where two write
// one).
struct ListedEntry {
  uint32_t index;
  size_t size;
  std::string_view writer;
};

// A written test archive and its entries that hold data, in index order.
struct TestArchiveListing {
  std::filesystem::path path;
  std::vector<ListedEntry> entries;
};

// What BuildTestGameData wrote: the image, then the archives.
struct TestGameDataListing {
  std::filesystem::path image;
  std::vector<TestArchiveListing> archives;
};

// Writes folder/default.xex (starting at the given entry point), for each
// region folder/<region>/data_<region>.afs, then the shared archives in
// folder/us (the stream archive's streams, and data_cmn.afs with the files every
// language shares); returns what it wrote, in that order.
TestGameDataListing BuildTestGameData(const std::filesystem::path& folder, uint32_t entry_point = kTestEntryPoint);

// Writes an AFS archive holding the given entries, in order, 2 KB aligned.
void WriteAfsArchive(const std::filesystem::path& path, std::span<const std::vector<uint8_t>> entries);

}  // namespace qvr1::testing
