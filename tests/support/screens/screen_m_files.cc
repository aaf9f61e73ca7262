#include "tests/support/screens/screen_m_files.h"

#include <bit>

#include "game/frontend/screen_m/constants.h"
#include "game/script/scenes/scene_tables.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/screens/screen_m_pictures.h"
#include "tests/support/start/event_scene_files.h"

namespace qvr1::testing {
namespace {

namespace sm = screen_m;

constexpr int32_t kTitleSheetFile = 665, kTitlePackageFile = 666;
constexpr int32_t kPagesSheetFile = 667, kPagesPackageFile = 668, kPairPackageFile = 669;
constexpr int32_t kTitleImages = 64;
constexpr int32_t kScreenMImageFrames = 6;
// The pages' music, which loops, and the lines page D plays through its steps.
constexpr uint32_t kScreenMMusicIds[] = {sm::kPageATitleStream, sm::kPageBStream, sm::kPageCStream,
                                         sm::kPageDOpenStream};
constexpr uint32_t kScreenMLineIds[] = {sm::kPageDRunStream,
                                        sm::kPageDStepsStream,
                                        sm::kPageDWaitStream,
                                        sm::kPageDFirstShowStream,
                                        1275,
                                        1276,
                                        1277,
                                        1278};
constexpr double kScreenMLineSeconds = 1.6;
constexpr int16_t kPageBScene = 30;
constexpr QueuedScene kMode5EventQueue[] = {{kPageBScene, 0}};

}  // namespace

std::vector<ImageWord> ScreenMImageWords() {
  const auto word = [](uint32_t address, float value) { return ImageWord{address, std::bit_cast<uint32_t>(value)}; };
  // Page D's opening run: its panel (a square from kRunPanelNear to the image's 10 on both axes, the
  // panel's whole texture once: its coordinates run from 0 to 1) leaves the eye, at the origin of the view page D sets,
  // and flies off into the page's black fog, a little further each frame of the run's 1,100.
  constexpr float kRunPanelNear = -10.0f;
  constexpr float kRunTexture = 1.0f;
  constexpr float kRunFrames = 1100.0f;
  constexpr float kRunDepth = 600.0f;
  constexpr float kRunFogEnd = 700.0f;
  std::vector<ImageWord> words = {
      {kEventSceneMode5FilesAddress, static_cast<uint32_t>(kMode5EventBankFile)},
      word(sm::kRunSpeed, 1.0f / kRunFrames),
      word(sm::kRunDepthZ, kRunDepth),
      word(sm::kPanelHalf, kRunPanelNear),
      word(sm::kPanelTexels, kRunTexture),
      word(sm::kFogEnd, kRunFogEnd),
  };
  // The lens page D draws its panel with: the layout's 448 units high a focal length away, a view of about 53
  // degrees.
  constexpr float kRunFocalLength = 448.0f;
  const std::vector<ImageWord> lens = TestViewRecordWords(sm::kLightSet, kRunFocalLength);
  words.insert(words.end(), lens.begin(), lens.end());
  return words;
}

void PutScreenMFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kTitleSheetFile, ScreenMTitleSheet(kTitleImages, kScreenMImageFrames));
  PutArchiveEntry(entries, kTitlePackageFile, ScreenMTitlePackage());
  PutArchiveEntry(entries, kPagesSheetFile, ScreenMPagesSheet(kScreenMPagesImages, kScreenMImageFrames));
  PutArchiveEntry(entries, kPagesPackageFile, ScreenMPagesPackage());
  PutArchiveEntry(entries, kPairPackageFile, ScreenMPairPackage());
  PutArchiveEntry(entries, kMode5EventBankFile, EventSceneBankFile(EventCard::kMode5Series, kMode5EventQueue));
}

void PutScreenMStreams(std::vector<std::vector<uint8_t>>& entries) {
  for (const uint32_t id : kScreenMMusicIds) {
    PutArchiveEntry(entries, static_cast<int32_t>(id), StreamTuneLoopFile(static_cast<int32_t>(id)));
  }
  for (const uint32_t id : kScreenMLineIds) {
    PutArchiveEntry(entries, static_cast<int32_t>(id),
                    StreamTuneWaveFile(static_cast<int32_t>(id), kScreenMLineSeconds));
  }
}

}  // namespace qvr1::testing
