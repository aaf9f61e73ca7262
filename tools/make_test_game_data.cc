// Writes a test game data folder (default.xex, and the "us" and "eu" region
// folders with one archive each) on which the whole program can be started
// and mods can be tried: make_test_game_data <folder>.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tests/support/game_data/game_data_fixture.h"

namespace {

// Used as a printf format with the program's name as its one argument, so a literal percent sign
// added here must be doubled.
constexpr const char* kUsage =
    "usage: %s <folder>\n"
    "Writes a test game data folder: default.xex, and the region folders us and eu,\n"
    "each with one archive (data_us.afs, data_eu.afs) whose entries mods can replace,\n"
    "and in us the archives every language shares (adx_en.afs, data_cmn.afs);\n"
    "then lists each archive's entries that hold data: index, size and the writer\n"
    "of the test data that made it.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> folders;
  // Set by "--", after which arguments are taken as folders even with a leading dash: "-- -out"
  // names the folder "-out".
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Help wins over a wrong number of folders, but an unknown option earlier on the line is
    // reported first. It prints to standard output and exits with 0, while usage errors go to
    // standard error with 2.
    if (!options_end && (argument == "--help" || argument == "-h")) {
      std::printf(kUsage, argv[0]);
      return 0;
    }
    if (!options_end && argument == "--") {
      // A lone "-" also lands in the next branch and is refused as an option.
      options_end = true;
    } else if (!options_end && argument.starts_with("-")) {
      std::fprintf(stderr, "make_test_game_data: unknown option '%s'\n", argv[i]);
      std::fprintf(stderr, kUsage, argv[0]);
      return 2;
    } else {
      folders.push_back(argument);
    }
  }
  // Checked after the whole line is read, so none and several folders both end here.
  if (folders.size() != 1) {
    std::fprintf(stderr, kUsage, argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder(folders.front());
    // The listing is printed only once the build has returned, so a build that throws leaves
    // standard output empty and exits with 1.
    const qvr1::testing::TestGameDataListing listing = qvr1::testing::BuildTestGameData(folder);
    std::printf("Wrote the test game data in %s:\n", folder.string().c_str());
    std::printf("  %s\n", listing.image.string().c_str());
    for (const qvr1::testing::TestArchiveListing& archive : listing.archives) {
      std::printf("  %s, %zu entries with data:\n", archive.path.string().c_str(), archive.entries.size());
      for (const qvr1::testing::ListedEntry& entry : archive.entries) {
        // The writer's name is printed by its length, so it need not end in a null character.
        std::printf("    %5u %9zu bytes  %.*s\n", entry.index, entry.size, static_cast<int>(entry.writer.size()),
                    entry.writer.data());
      }
    }
    std::printf("Start the program on it with: scripts/run.sh %s\n", folder.string().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_game_data: %s\n", error.what());
    return 1;
  }
  return 0;
}
