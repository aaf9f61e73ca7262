#include "tests/support/screen_m_files.h"

#include "game/frontend/screen_m/constants.h"
#include "game/script/scenes/scene_tables.h"
#include "tests/support/archive_entry.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

namespace sm = screen_m;

constexpr int32_t kScreenMSheetIds[] = {665, 667};
constexpr int32_t kScreenMDataIds[] = {666, 668, 669};
// Sizes the sheets and the texture packages alike; image 48 needs at least 49 of them, counting
// from 0.
constexpr int32_t kScreenMImages = 64;  // page B's numbers show images up to 48
constexpr int32_t kScreenMImageFrames = 6;
constexpr TextureImageSize kScreenMTextureSize{16, 16};
constexpr uint32_t kScreenMStreamIds[] = {sm::kPageATitleStream,
                                          sm::kPageBStream,
                                          sm::kPageCStream,
                                          sm::kPageDOpenStream,
                                          sm::kPageDRunStream,
                                          sm::kPageDStepsStream,
                                          sm::kPageDWaitStream,
                                          sm::kPageDFirstShowStream,
                                          1275,
                                          1276,
                                          1277,
                                          1278};
constexpr uint32_t kScreenMStreamFrames = 12000;  // a quarter of a second
constexpr int16_t kPageBScene = 30;
constexpr QueuedScene kMode5EventQueue[] = {{kPageBScene, 0}};

}  // namespace

// The word holds the same file number under which PutScreenMFiles stores the bank; change one
// without the other and the lookup no longer leads to it.
std::vector<ImageWord> ScreenMImageWords() {
  return {{kEventSceneMode5FilesAddress, static_cast<uint32_t>(kMode5EventBankFile)}};
}

void PutScreenMFiles(std::vector<std::vector<uint8_t>>& entries) {
  for (const int32_t id : kScreenMSheetIds) {
    // Parentheses matter here: they make 64 images of 6 frames each, where braces would make a
    // list of two, 64 and 6.
    PutArchiveEntry(entries, id, StoredSheetBytes(std::vector<int32_t>(kScreenMImages, kScreenMImageFrames), 0));
  }
  for (const int32_t id : kScreenMDataIds)
    PutArchiveEntry(entries, id, TexturePackageFile(kScreenMImages, kScreenMTextureSize));
  PutArchiveEntry(entries, kMode5EventBankFile, EventSceneBankFile(kMode5EventQueue));
}

// Streams share one length and differ only in their entry; an id left out of kScreenMStreamIds
// gets no wave here.
void PutScreenMStreams(std::vector<std::vector<uint8_t>>& entries) {
  for (const uint32_t id : kScreenMStreamIds)
    PutArchiveEntry(entries, static_cast<int32_t>(id), SilentWaveFile(kScreenMStreamFrames));
}

}  // namespace qvr1::testing
