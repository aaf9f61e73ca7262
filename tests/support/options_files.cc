#include "tests/support/options_files.h"

#include <vector>

#include "game/frontend/options/constants.h"
#include "tests/support/archive_entry.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kBlockBytes = 64;
constexpr uint32_t kShortWaveFrames = 4800;  // a tenth of a second

// A package of `count` textures, texture t 10 + 2t wide and 6 high.
std::vector<uint8_t> TexturePackage(int32_t count) {
  std::vector<TextureImageSize> sizes;
  for (int32_t t = 0; t < count; ++t) sizes.push_back({static_cast<int16_t>(10 + 2 * t), 6});
  return TexturePackageFile(sizes);
}

std::vector<uint8_t> OptionsFile(int32_t id) {
  namespace o = options;
  switch (id) {
    case o::kLayoutSheetFile:
      return StoredSheetBytes(std::vector<int32_t>(kOptionsLayoutImages, 6), 0);
    case o::kTexturePackageFile:
      return TexturePackage(kOptionsTextures);
    case o::kAnimationFile:  // the pictures of the six top-menu items (the loadout editor's first character's
                             // textures too)
      return TexturePackage(o::kTopItems);
    case o::kBackgroundFile:
    case o::kDisplaySheetFile:
    case o::kPadFiles[3]:
      return OneTexturePackageFile();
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
