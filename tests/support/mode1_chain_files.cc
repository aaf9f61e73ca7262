#include "tests/support/mode1_chain_files.h"

#include <vector>

#include "game/script/scenes/scene_tables.h"
#include "tests/support/archive_entry.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/flow_screen_pictures.h"
#include "tests/support/screen_h_pictures.h"
#include "tests/support/screen_p_pictures.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/stream_tunes.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int16_t kFlowScreenScene = 33;
constexpr int16_t kScreenPScene = 10;
constexpr int16_t kBattleScene = 9;
constexpr int16_t kScreenAScene = 11;
constexpr QueuedScene kFollowQueue[] = {
    {kFlowScreenScene, kMode1FlowScreenArgument}, {kScreenPScene, kMode1Skill}, {kBattleScene, kMode1Battle}};
constexpr QueuedScene kSecondFollowQueue[] = {{kScreenAScene, 0}};

// The flow screen's own strip sheet and picture set (its other two files are the top menu's).
constexpr int32_t kFlowScreenStrips = 2370;
constexpr int32_t kFlowScreenPictures = 2371;
// Screen P's own sheet and textures and its music (its skill card, model and
// skill picture are files other screens show too: shared_screen_files.h).
constexpr int32_t kScreenPSheet = 2327;
constexpr int32_t kScreenPTextures = 2328;
constexpr int32_t kScreenPMusic = 1186;
// Screen A's show files: slots 0 to 12 from the data archive (entries that no
// character's files use: the synthetic characters number theirs from 1000 in
// steps of 64 and leave their 9th to 24th free), slot 13 from the shared
// archive; its music (its closing files are the dialog's data files,
// shared_screen_files.h).
constexpr uint32_t kScreenAShowIdsAddress = 0x82309418;
constexpr int32_t kScreenAShowFiles = 14;
constexpr int32_t kScreenAFirstShowFile = 1008;
constexpr int32_t kScreenALastShowFile = 2;                                      // of the shared archive
constexpr uint32_t kScreenACueScripts[] = {0x82309450, 0x82309550, 0x82309750};  // layers, pictures, lines
constexpr uint32_t kCueScriptEnd = 0xFFFF0000;                                   // a first cue of duration -1
constexpr int32_t kScreenAMusic = 1160;
constexpr double kScreenAMusicSeconds = 2.0;  // the show waits until it plays
// Screen H's sheet and element textures, and its music.
constexpr int32_t kScreenHSheet = 919;
constexpr int32_t kScreenHTextures = 920;
constexpr int32_t kScreenHMusic = 1258;
// Screen G's sheet and its textures: the opening's images 1 to 8, image 9 and
// the extra images (10 to 18) of the fighters the reveal shows.
constexpr int32_t kScreenGSheet = 534;
constexpr int32_t kScreenGTextures = 535;
constexpr int32_t kScreenGSheetImages = 20;
constexpr int32_t kSheetImageFrames = 6;
constexpr int16_t kTextureSide = 16;
constexpr double kMusicSeconds = 3.0;

std::vector<uint8_t> TextureSet(int32_t images) { return TexturePackageFile(images, {kTextureSide, kTextureSide}); }

std::vector<uint8_t> Sheet(int32_t images) {
  return StoredSheetBytes(std::vector<int32_t>(static_cast<size_t>(images), kSheetImageFrames), 0);
}

}  // namespace

std::vector<ImageWord> Mode1ChainImageWords() {
  // The scene argument table's halfwords: mode word 0's is the high half of the first word, 7's the low half of
  // the fourth.
  std::vector<ImageWord> words = {
      {kEventSceneFollowArgsAddress, static_cast<uint32_t>(kMode1FollowBankFile) << 16},
      {kEventSceneFollowArgsAddress + 12, static_cast<uint32_t>(kMode1SecondFollowBankFile)}};
  for (int32_t slot = 0; slot < kScreenAShowFiles; ++slot) {
    const int32_t file = slot + 1 < kScreenAShowFiles ? kScreenAFirstShowFile + slot : kScreenALastShowFile;
    words.push_back({kScreenAShowIdsAddress + 4u * static_cast<uint32_t>(slot), static_cast<uint32_t>(file)});
  }
  for (const uint32_t script : kScreenACueScripts) words.push_back({script, kCueScriptEnd});
  return words;
}

void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kMode1OpeningBankFile, DemoEventBankFile());
  PutArchiveEntry(entries, kMode1FollowBankFile,
                  EventSceneBankFile(kFollowQueue, EventAward{kMode1AwardPoints, kMode1AwardFighter}));
  PutArchiveEntry(entries, kMode1SecondFollowBankFile, EventSceneBankFile(kSecondFollowQueue));
  PutArchiveEntry(entries, kFlowScreenStrips, FlowScreenStripSheet());
  PutArchiveEntry(entries, kFlowScreenPictures, FlowScreenPicturePackage());
  PutArchiveEntry(entries, kScreenPSheet, ScreenPPictureSheet());
  PutArchiveEntry(entries, kScreenPTextures, ScreenPPicturePackage());
  for (int32_t slot = 0; slot + 1 < kScreenAShowFiles; ++slot) {
    PutArchiveEntry(entries, kScreenAFirstShowFile + slot, TextureSet(1));
  }
  PutArchiveEntry(entries, kScreenHSheet, ScreenHPictureSheet());
  PutArchiveEntry(entries, kScreenHTextures, ScreenHPicturePackage());
  PutArchiveEntry(entries, kScreenGSheet, Sheet(kScreenGSheetImages));
  PutArchiveEntry(entries, kScreenGTextures, TextureSet(kScreenGSheetImages));
}

void PutMode1ChainCommonFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kScreenALastShowFile, TextureSet(1));
}

void PutMode1ChainStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kScreenPMusic, StreamTuneWaveFile(kScreenPMusic, kMusicSeconds));
  PutArchiveEntry(entries, kScreenHMusic, StreamTuneWaveFile(kScreenHMusic, kMusicSeconds));
  PutArchiveEntry(entries, kScreenAMusic, StreamTuneWaveFile(kScreenAMusic, kScreenAMusicSeconds));
}

}  // namespace qvr1::testing
