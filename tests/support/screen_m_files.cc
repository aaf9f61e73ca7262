#include "tests/support/screen_m_files.h"

#include "game/frontend/screen_m/constants.h"
#include "tests/support/archive_entry.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

namespace sm = screen_m;

constexpr int32_t kScreenMSheetIds[] = {665, 667};
constexpr int32_t kScreenMDataIds[] = {666, 668, 669};
constexpr int32_t kScreenMImages = 40;  // the pages show images up to 29
constexpr int32_t kScreenMImageFrames = 6;
constexpr TextureImageSize kScreenMTextureSize{16, 16};
constexpr uint32_t kScreenMStreamIds[] = {sm::kPageATitleStream, sm::kPageBStream,     sm::kPageCStream,
                                   sm::kPageDOpenStream,  sm::kPageDRunStream,  sm::kPageDStepsStream,
                                   sm::kPageDWaitStream,  sm::kPageDFirstShowStream};
constexpr uint32_t kScreenMStreamFrames = 12000;  // a quarter of a second

}  // namespace

void PutScreenMFiles(std::vector<std::vector<uint8_t>>& entries) {
  for (const int32_t id : kScreenMSheetIds) {
    PutArchiveEntry(entries, id, StoredSheetBytes(std::vector<int32_t>(kScreenMImages, kScreenMImageFrames), 0));
  }
  for (const int32_t id : kScreenMDataIds) PutArchiveEntry(entries, id, TexturePackageFile(kScreenMImages, kScreenMTextureSize));
}

void PutScreenMStreams(std::vector<std::vector<uint8_t>>& entries) {
  for (const uint32_t id : kScreenMStreamIds) PutArchiveEntry(entries, static_cast<int32_t>(id), SilentWaveFile(kScreenMStreamFrames));
}

}  // namespace qvr1::testing
