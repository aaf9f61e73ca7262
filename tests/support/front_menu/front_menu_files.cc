/*
 * Fills archive entries with generated pictures, sheets and sound for the front-end screens to
 * load. One function writes the data entries from the picture builders and the other the stream
 * entries; they share no state, and each changes just the vector its caller passes in.
 */
#include "tests/support/front_menu/front_menu_files.h"

#include "game/frontend/menu/constants.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_l/constants.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/front_menu/front_grid_pictures.h"
#include "tests/support/front_menu/screen_i_pictures.h"
#include "tests/support/front_menu/screen_l_pictures.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {
namespace {

// Every sheet image plays this many frames.
constexpr int32_t kImageFrames = 6;

}  // namespace

void PutFrontMenuFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, front_menu::kSheetFile, FrontGridSheet(kFrontMenuSheetImages, kImageFrames));
  PutArchiveEntry(entries, front_menu::kImageFile, FrontGridPackage());
  // Both variants get the same pictures: in each pair, element 0 is the texture package and
  // element 1 the sheet that places them, so swapping the two would put each format at the other's
  // id.
  for (const auto& files : {screen_l::kMode2Files, screen_l::kMode4Files}) {
    PutArchiveEntry(entries, files[0], ScreenLPicturePackage());
    PutArchiveEntry(entries, files[1], ScreenLPictureSheet(kFrontMenuSheetImages, kImageFrames));
  }
  PutArchiveEntry(entries, screen_i::kPackageFile, ScreenIPicturePackage());
  PutArchiveEntry(entries, screen_i::kSheetFile, ScreenIPictureSheet(kImageFrames));
  PutArchiveEntry(entries, screen_i::kAnimationFile, ScreenICaptionPackage());
  // Built once because both sides show the same portraits; being const, the bytes cannot be moved
  // away by the first put before the second uses them.
  const std::vector<uint8_t> portraits = FrontPortraitPackage();
  PutArchiveEntry(entries, front_fx::kPicturesAFile, portraits);
  PutArchiveEntry(entries, front_fx::kPicturesBFile, portraits);
  PutArchiveEntry(entries, front_fx::kMaskFile, FrontWipeMask());
  PutArchiveEntry(entries, front_fx::kLabelFile, FrontNameLabelPackage());
}

void PutFrontMenuStreams(std::vector<std::vector<uint8_t>>& entries) {
  // The screens' music loops; the voices play once, and the voice queue waits for their end.
  for (const uint32_t music : {screen_l::kMusicStream, screen_i::kMusicStream}) {
    // The id is both the entry index and the builder's argument, so the two must change together.
    PutArchiveEntry(entries, static_cast<int32_t>(music), StreamTuneLoopFile(static_cast<int32_t>(music)));
  }
  // Three voices played back to back would hold the queue for 9 seconds.
  constexpr double kVoiceSeconds = 3.0;
  for (const uint32_t voice : {screen_i::kIntroStream, screen_i::kDecisionStream, front_menu::kSingleStream}) {
    PutArchiveEntry(entries, static_cast<int32_t>(voice),
                    StreamTuneWaveFile(static_cast<int32_t>(voice), kVoiceSeconds));
  }
}

}  // namespace qvr1::testing
