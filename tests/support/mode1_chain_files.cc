#include "tests/support/mode1_chain_files.h"

#include <vector>

#include "game/script/scenes/scene_tables.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_fighter_files.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int16_t kFlowScreenScene = 33;
constexpr int16_t kScreenPScene = 10;
constexpr int16_t kBattleScene = 9;
constexpr QueuedScene kFollowQueue[] = {
    {kFlowScreenScene, kMode1FlowScreenArgument}, {kScreenPScene, kMode1Skill}, {kBattleScene, kMode1Battle}};

// The save dialog's texture sets: its messages and choice (up to image 38), its two lines (9 and 10).
constexpr int32_t kDialogSetA = 1328;
constexpr int32_t kDialogSetB = 2572;
constexpr int32_t kDialogSetAImages = 40;
constexpr int32_t kDialogSetBImages = 12;
// The flow screen's own strip sheet and picture set (its other two files are the top menu's).
constexpr int32_t kFlowScreenStrips = 2370;
constexpr int32_t kFlowScreenPictures = 2371;
constexpr int32_t kFlowScreenStripImages = 8;
// Screen P's files: the card's sheet (up to the card effect's image 29) and
// textures, its own sheet and textures, the model, the model's textures of
// kind 0 (the skill table's records are zeros), the skill's own file and its
// music.
constexpr int32_t kScreenPCardSheet = 2325;
constexpr int32_t kScreenPCardTextures = 2326;
constexpr int32_t kScreenPSheet = 2327;
constexpr int32_t kScreenPTextures = 2328;
constexpr int32_t kScreenPModel = 369;
constexpr int32_t kScreenPModelTextures = 370;
constexpr int32_t kScreenPSheetImages = 4;  // the opening, the leaving and the second sprite among them
constexpr int32_t kScreenPCardImages = 30;
constexpr int32_t kScreenPSkillFile = 2045 + kMode1Skill;
constexpr int32_t kScreenPMusic = 1186;
constexpr int32_t kSheetImageFrames = 6;
constexpr int16_t kTextureSide = 16;
constexpr uint32_t kScreenPModelColour = 0xFF808080;
constexpr uint32_t kMusicFrames = 12000;  // a quarter of a second

std::vector<uint8_t> TextureSet(int32_t images) {
  return TexturePackageFile(std::vector<TextureImageSize>(static_cast<size_t>(images), {kTextureSide, kTextureSide}));
}

std::vector<uint8_t> Sheet(int32_t images) {
  return StoredSheetBytes(std::vector<int32_t>(static_cast<size_t>(images), kSheetImageFrames), 0);
}

}  // namespace

std::vector<ImageWord> Mode1ChainImageWords() {
  // The scene argument table's first entry (selector 0) is the high half of its word; selector 1's stays 0.
  return {{kEventSceneFollowArgsAddress, static_cast<uint32_t>(kMode1FollowBankFile) << 16}};
}

void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kMode1OpeningBankFile, DemoEventBankFile());
  PutArchiveEntry(entries, kMode1FollowBankFile, EventSceneBankFile(kFollowQueue));
  PutArchiveEntry(entries, kDialogSetA, TextureSet(kDialogSetAImages));
  PutArchiveEntry(entries, kDialogSetB, TextureSet(kDialogSetBImages));
  PutArchiveEntry(entries, kFlowScreenStrips, Sheet(kFlowScreenStripImages));
  PutArchiveEntry(entries, kFlowScreenPictures, TextureSet(kFlowScreenStripImages));
  PutArchiveEntry(entries, kScreenPCardSheet, Sheet(kScreenPCardImages));
  PutArchiveEntry(entries, kScreenPCardTextures, TextureSet(kScreenPCardImages));
  PutArchiveEntry(entries, kScreenPSheet, Sheet(kScreenPSheetImages));
  PutArchiveEntry(entries, kScreenPTextures, TextureSet(kScreenPSheetImages));
  PutArchiveEntry(entries, kScreenPModel, DemoFighterModelFile(kScreenPModelColour));
  PutArchiveEntry(entries, kScreenPModelTextures, TextureSet(1));
  PutArchiveEntry(entries, kScreenPSkillFile, TextureSet(1));
}

void PutMode1ChainStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kScreenPMusic, SilentWaveFile(kMusicFrames));
}

}  // namespace qvr1::testing
