#include "tests/support/hub/catalogue_scene_files.h"

#include "game/frontend/hub/catalogue/constants.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/start/event_scene_files.h"

namespace qvr1::testing {
namespace {

// The draw scene's card stands until shortly before the catalogue shows the skills it offers, which it does the
// scene's frames and the pick's after the scene starts; the closing scene's stands for three seconds.
constexpr int16_t kDrawCardFrames = catalogue::kSceneFrames + catalogue::kRewardFrames - 20;
constexpr int16_t kKeptCardFrames = 180;
constexpr int32_t kDrawSceneBank = catalogue::kSceneFileIds[catalogue::kSceneBankSlot - catalogue::kFirstDrawSlot];
constexpr int32_t kClosingSceneBank =
    catalogue::kClosingFileIds[catalogue::kClosingBankSlot - catalogue::kFirstClosingSlot];
static_assert(kDrawSceneBank == 318 && kClosingSceneBank == 320);

}  // namespace

void PutCatalogueSceneFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kDrawSceneBank,
                  CardSceneBankFile(EventCard::kCatalogueDraw, kDrawCardFrames, CardSceneEnd::kWaits));
  PutArchiveEntry(entries, kClosingSceneBank,
                  CardSceneBankFile(EventCard::kCatalogueKept, kKeptCardFrames, CardSceneEnd::kCoversAndEnds));
  for (const int32_t id : catalogue::kSceneFileIds) {
    if (id != kDrawSceneBank) PutArchiveEntry(entries, id, OneTexturePackageFile());
  }
  for (const int32_t id : catalogue::kRewardSceneFileIds) PutArchiveEntry(entries, id, OneTexturePackageFile());
  for (const int32_t id : catalogue::kClosingFileIds) {
    if (id != kClosingSceneBank) PutArchiveEntry(entries, id, OneTexturePackageFile());
  }
}

}  // namespace qvr1::testing
