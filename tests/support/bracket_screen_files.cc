/*
 * Builds one texture package and one stored sheet, then puts the same two at the archive entries
 * of both the tournament screen and its announcement.
 */
#include "tests/support/bracket_screen_files.h"

#include <utility>

#include "game/frontend/tournament/constants.h"
#include "tests/support/archive_entry.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {

void PutBracketScreenFiles(std::vector<std::vector<uint8_t>>& entries) {
  namespace tn = tournament;
  constexpr int32_t kImageFrames = 6;
  // Parentheses make this a count and a value, one 6 per image; braces would make a list of two
  // numbers.
  const std::vector<uint8_t> sheet = StoredSheetBytes(std::vector<int32_t>(kBracketSheetImages, kImageFrames), 0);
  const std::vector<uint8_t> images = TexturePackageFile(kBracketImages, {16, 16});
  for (const auto& [data, sheet_file] : {std::pair{tn::kScreenDataFile, tn::kScreenSheetFile},
                                         std::pair{tn::kAnnounceDataFile, tn::kAnnounceSheetFile}}) {
    PutArchiveEntry(entries, data, images);
    PutArchiveEntry(entries, sheet_file, sheet);
  }
}

}  // namespace qvr1::testing
