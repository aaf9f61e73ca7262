#include "tests/support/options_files.h"

#include <vector>

#include "game/frontend/options/constants.h"
#include "tests/support/archive_entry.h"
#include "tests/support/options_pictures.h"
#include "tests/support/start_screen_files.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kBlockBytes = 64;
constexpr uint32_t kShortWaveFrames = 4800;  // a tenth of a second

std::vector<uint8_t> OptionsFile(int32_t id) {
  namespace o = options;
  switch (id) {
    case o::kLayoutSheetFile:
      return OptionsLayoutSheet();
    case o::kTexturePackageFile:
      return OptionsCaptionPackage();
    case o::kAnimationFile:  // the help lines (the loadout editor's first character's textures too)
      return OptionsHelpPackage();
    case o::kBackgroundFile:
      return OptionsBackgroundPackage();
    case o::kPadFiles[3]:
      return OptionsControllerPackage();
    case o::kDisplaySheetFile:
      return OptionsDisplayPackage();
    case o::kPreviewSoundFile:
      return SilentWaveFile(kShortWaveFrames);
    default:
      return std::vector<uint8_t>(kBlockBytes, 0);  // the controller's model files
  }
}

// Every file but those other screens read too, which the test data holds already:
// the save dialog's sheets A and B and its data files
// (tests/support/shared_screen_files.h) and the question
// message, the battle HUD's common file (tests/support/demo_battle_hud_files.cc).
constexpr int32_t kOptionsFileIds[] = {
    options::kBackgroundFile,   options::kTexturePackageFile, options::kLayoutSheetFile, options::kAnimationFile,
    options::kPreviewSoundFile, options::kDisplaySheetFile,   options::kPadFiles[0],     options::kPadFiles[1],
    options::kPadFiles[2],      options::kPadFiles[3]};

}  // namespace

void PlaceOptionsFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries) {
  for (const int32_t id : kOptionsFileIds) {
    if (id >> 16 != slot) continue;
    PutArchiveEntry(entries, id & 0xFFFF, OptionsFile(id));
  }
}

}  // namespace qvr1::testing
