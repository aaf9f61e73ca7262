// The characters' files (the character table's rows and the HUD's files of
// each character) against the files the front-end screens load by fixed
// entry: none is both, so that a screen and a battle never read one entry as
// two kinds of file.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "game/battle/hud/constants.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/screen_j/constants.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/transition_models/transition_models.h"
#include "tests/support/guest/guest_test.h"

namespace {

// Collects into one map the file ids the screens load, then gathers each character's ids from its
// table row and from the HUD's offsets and looks them up there. A hit fails the test and names
// both the file and the screen. No file is loaded: only ids are compared, so the result rests on
// the constants and the character table.
class CharacterFilesTest : public qvr1::testing::GuestTest {};

// Each fixed file of the screens, with the screen that loads it.
std::map<int32_t, std::string> ScreenFiles() {
  std::map<int32_t, std::string> files;
  const auto add = [&files](std::span<const int32_t> ids, const std::string& screen) {
    // emplace keeps the first entry of an id, so when two screens share a file a failure names the
    // one added first.
    for (const int32_t id : ids) files.emplace(id, screen);
  };
  for (const auto& slot : kTransitionSlotFiles) add(slot, "the transition models");
  for (const auto& sides : kTransitionSidePackages) add(sides, "the transition models' sides");
  add(std::vector<int32_t>{tournament::kPopupDataFile, tournament::kPopupSheetFile, tournament::kBracketDataFile,
                           tournament::kBracketSheetFile, tournament::kScreenDataFile, tournament::kScreenSheetFile},
      "the bracket screen");
  add(hub::kFileIds, "the hub");
  add(shop::kFixedFileIds, "the shop");
  add(screen_j::kFiles, "screen J");
  // Each character gives one motion id, one model id and one package id; the last two step by
  // kScreenBCostumes from character to character.
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    add(std::vector<int32_t>{loadout::kCharacterMotionBase + c}, "the loadout's motions");
    add(std::vector<int32_t>{loadout::kCharacterModelBase + kScreenBCostumes * c,
                             loadout::kCharacterPackageBase + kScreenBCostumes * c},
        "the loadout's costumes");
  }
  return files;
}

TEST_F(CharacterFilesTest, NoCharactersFileIsAFileAScreenLoadsByItsEntry) {
  const std::map<int32_t, std::string> screens = ScreenFiles();
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    SCOPED_TRACE(c);
    const CharacterRow& row = *CharacterRowOf(c);
    std::vector<int32_t> ids = {row.file_a, row.file_b, row.file_c};
    for (const int32_t of :
         {hud_constants::kStatusImageFileOf, hud_constants::kPortraitFileOf, hud_constants::kCommandListFileOf})
      ids.push_back(kCharacterFirstFile[c] + of);
    // The row's lists hold big-endian ids; the spans view them in place and the loop below
    // converts each one as it reads it.
    for (const auto& list :
         {std::span<const rex::be<int32_t>>(row.model_files_a), std::span<const rex::be<int32_t>>(row.model_files_b),
          std::span<const rex::be<int32_t>>(row.extra_files), std::span<const rex::be<int32_t>>(row.sound_files)}) {
      for (const int32_t id : list) ids.push_back(id);
    }
    for (const int32_t id : ids) {
      // A row marks an unused place with this value, which is no file id and must not reach the
      // lookup.
      if (id == kNoCharacterFile) continue;
      const auto screen = screens.find(id);
      // The message is evaluated only on failure, when the iterator points at an entry; on success
      // the end iterator is not dereferenced.
      EXPECT_EQ(screen, screens.end()) << "file " << id << " is also " << screen->second << "'s";
    }
  }
}

}  // namespace
