#include "tests/support/front_menu_files.h"

#include "game/frontend/menu/constants.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_l/constants.h"
#include "tests/support/archive_entry.h"
#include "tests/support/screen_l_pictures.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/stream_tunes.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

// Every sheet image plays this many frames.
constexpr int32_t kImageFrames = 6;
// Screen I's sheet holds the carousel's images and its place table (image 9: a frame and a part key for each of
// the three places); its package the three items' textures after the first three; its animation data five entries.
constexpr int32_t kScreenIImages = 16;
constexpr int32_t kScreenIAnimations = 5;

std::vector<uint8_t> Sheet(int32_t images, uint32_t part_keys = 2) {
  return StoredSheetBytes(std::vector<int32_t>(images, kImageFrames), 0, part_keys);
}

// Label image i is (20 + 2i) x (10 + i), one per id.
std::vector<uint8_t> LabelImages() {
  std::vector<TextureImageSize> sizes;
  for (int32_t i = 0; i < front_fx::kIds; ++i) {
    sizes.push_back({static_cast<int16_t>(20 + 2 * i), static_cast<int16_t>(10 + i)});
  }
  return TexturePackageFile(sizes);
}

}  // namespace

void PutFrontMenuFiles(std::vector<std::vector<uint8_t>>& entries) {
  constexpr TextureImageSize kCell{16, 16};
  constexpr TextureImageSize kPicture{8, 8};
  PutArchiveEntry(entries, front_menu::kSheetFile, Sheet(kFrontMenuSheetImages));
  PutArchiveEntry(entries, front_menu::kImageFile, TexturePackageFile(kFrontMenuImages, kCell));
  for (const auto& files : {screen_l::kMode2Files, screen_l::kMode4Files}) {
    PutArchiveEntry(entries, files[0], ScreenLPicturePackage());
    PutArchiveEntry(entries, files[1], ScreenLPictureSheet(kFrontMenuSheetImages, kImageFrames));
  }
  PutArchiveEntry(entries, screen_i::kPackageFile,
                  TexturePackageFile(screen_i::kItemDrawValueBase + screen_i::kItems, kCell));
  PutArchiveEntry(entries, screen_i::kSheetFile, Sheet(kScreenIImages, static_cast<uint32_t>(screen_i::kItems)));
  PutArchiveEntry(entries, screen_i::kAnimationFile, TexturePackageFile(kScreenIAnimations, kCell));
  PutArchiveEntry(entries, front_fx::kPicturesAFile, TexturePackageFile(front_fx::kIds, kPicture));
  PutArchiveEntry(entries, front_fx::kPicturesBFile, TexturePackageFile(front_fx::kIds, kPicture));
  PutArchiveEntry(entries, front_fx::kMaskFile, std::vector<uint8_t>(front_fx::kMaskRows * front_fx::kMaskRowBytes, 0));
  PutArchiveEntry(entries, front_fx::kLabelFile, LabelImages());
}

void PutFrontMenuStreams(std::vector<std::vector<uint8_t>>& entries) {
  constexpr double kStreamSeconds = 3.0;
  for (const uint32_t stream : {screen_l::kMusicStream, screen_i::kMusicStream, screen_i::kIntroStream,
                                screen_i::kDecisionStream, front_menu::kSingleStream}) {
    const auto entry = static_cast<int32_t>(stream);
    PutArchiveEntry(entries, entry, StreamTuneWaveFile(entry, kStreamSeconds));
  }
}

}  // namespace qvr1::testing
