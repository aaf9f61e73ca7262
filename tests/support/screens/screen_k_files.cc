/*
 * Plans set 0's sheet and puts the screen's files at their archive entries. ScreenKSet0Images
 * supplies the placements, lengths and timeline keys; ScreenKPictureImages starts from that plan
 * and lays pictures over it, and PutScreenKFiles stores the result.
 */
#include "tests/support/screens/screen_k_files.h"

#include "game/frontend/screen_k/constants.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/screens/screen_k_pictures.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {

std::vector<SheetImagePlan> ScreenKSet0Images(const SheetKeys& timeline) {
  std::vector<SheetImagePlan> images;
  for (int32_t i = 0; i < kScreenKSet0Images; ++i) {
    const auto f = static_cast<float>(i);
    images.push_back({kScreenKImageFrames, Vec4{4.0f * f, 2.0f * f, 5.0f + f, 1.0f}, {}});
  }
  // These exceptions overwrite what the loop gave each image, so they must come after it.
  images[screen_k::kTemplateImage].position = Vec4{kScreenKCentreX, kScreenKCentreY, 0.0f, 1.0f};
  images[screen_k::kCloseImageA].length = kScreenKClosingFrames;
  images[screen_k::kTimelineImage].length = kScreenKTimelineFrames;
  images[screen_k::kTimelineImage].keys = timeline;
  return images;
}

void PutScreenKFiles(std::vector<std::vector<uint8_t>>& entries) {
  // The sheet's texture numbers index the package put at the next entry, so both have to come from
  // the same list of pictures.
  PutArchiveEntry(entries, screen_k::kFiles[0], PlannedSheetBytes(ScreenKPictureImages()));
  PutArchiveEntry(entries, screen_k::kFiles[1], ScreenKPicturePackage());
  PutArchiveEntry(entries, screen_k::kFiles[4], ScreenKPreviewPackage());
}

void PutScreenKStreams(std::vector<std::vector<uint8_t>>& entries) {
  const auto entry = static_cast<int32_t>(screen_k::kIntroStream);
  PutArchiveEntry(entries, entry, StreamTuneLoopFile(entry));
}

}  // namespace qvr1::testing
