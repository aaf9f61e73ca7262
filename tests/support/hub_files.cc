#include "tests/support/hub_files.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/pages/constants.h"
#include "game/frontend/hub/shop/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_fighter_files.h"
#include "tests/support/hub_pictures.h"
#include "tests/support/start_screen_files.h"
#include "tests/support/stream_tunes.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kSheetImages = 64;
constexpr int32_t kSheetImageFrames = 6;
constexpr int32_t kPackTextures = 48;
constexpr TextureImageSize kPackTextureSize{64, 32};
constexpr uint32_t kModelColour = 0xFF8080C0;
constexpr uint8_t kSkillCap = 3;
constexpr int32_t kCardKinds = 4;

// The stored sheets: the hub's sets 0 to 2, the shop's two more, the loadout editor's set 2 and the page viewer's set
// 1 (the skill card's and the caption band's are files other screens read too: shared_screen_files.h).
constexpr int32_t kSheetIds[] = {910, 906, 913, 1103, 904, 908};
// The data packs of those screens (the skill card's, the caption band's, the dialog's and the shared model's are
// shared files too).
constexpr int32_t kPackIds[] = {911, 907, 912, 914, 1104, 1377, 909, 905, 323, 2044, 371, 372, 373};
// The streams: the hub's music, the shopkeeper's voices, the catalogue's reward voice (the shop's music is the large
// menu's too).
constexpr int32_t kStreamIds[] = {hub::kMusicStream,      1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199,
                                  catalogue::kRewardVoice};
constexpr double kStreamSeconds = 3.0;
// The shop's model files and motions (its model 369 is screen P's too).
constexpr int32_t kModelIds[] = {1376, 322, 2043};
constexpr int32_t kMotionIds[] = {1375, 321};

static_assert(shop::kDialogFileId == 2572 && catalogue::kDialogFileId == 2572 && loadout::kDialogFileId == 2572);
static_assert(shop::kSkillPictureBase == catalogue::kSkillPictureBase &&
              shop::kSkillPictureBase == loadout::kSkillPictureBase);

std::vector<uint8_t> PackFile() { return TexturePackageFile(kPackTextures, kPackTextureSize); }

}  // namespace

std::vector<uint8_t> HubSkillTableFile() {
  FileBytes table(std::vector<uint8_t>(kSkillTableEntries * sizeof(SkillRecord), 0));
  for (int32_t s = kHubFirstSkill; s < kHubFirstSkill + kHubSkills; ++s) {
    const auto at = static_cast<uint32_t>(s * sizeof(SkillRecord));
    table.Byte(at + offsetof(SkillRecord, card_kind), static_cast<uint8_t>((s - kHubFirstSkill) % kCardKinds));
    table.Byte(at + offsetof(SkillRecord, weight), 1);
    table.Byte(at + offsetof(SkillRecord, count_cap), kSkillCap);
  }
  // The shop's flagged prize: never drawn, one to own, at its colour class's price.
  const auto prize = static_cast<uint32_t>(shop::kPrizeFlagged * sizeof(SkillRecord));
  table.Byte(prize + offsetof(SkillRecord, card_kind), kSkillKindOneFaced);
  table.Byte(prize + offsetof(SkillRecord, count_cap), 1);
  return table.bytes();
}

void PutHubFiles(std::vector<std::vector<uint8_t>>& entries) {
  // The hub's sets 0 and 1, the first two sheets and packs, show pictures; the others are plain.
  PutArchiveEntry(entries, kSheetIds[0], HubBackdropSheet());
  PutArchiveEntry(entries, kPackIds[0], HubBackdropPackage());
  PutArchiveEntry(entries, kSheetIds[1], HubMenuSheet());
  PutArchiveEntry(entries, kPackIds[1], HubMenuPackage());
  for (const int32_t id : std::span(kSheetIds).subspan(2))
    PutArchiveEntry(entries, id, StoredSheetBytes(std::vector<int32_t>(kSheetImages, kSheetImageFrames), 0));
  for (const int32_t id : std::span(kPackIds).subspan(2)) PutArchiveEntry(entries, id, PackFile());
  for (int32_t page = 0; page < pages::kPageCount; ++page) {
    PutArchiveEntry(entries, pages::kFirstPageFile + page, OneTexturePackageFile());
  }
  for (int32_t id : kModelIds) PutArchiveEntry(entries, id, DemoFighterModelFile(kModelColour));
  for (int32_t id : kMotionIds) PutArchiveEntry(entries, id, DemoFighterMotionBank());
  // The loadout editor's character 0 in costume 0, the character of a new record (its textures are file 1700, the
  // large menu's package of the top-menu items' pictures: options_files.h).
  PutArchiveEntry(entries, loadout::kCharacterModelBase, DemoFighterModelFile(kModelColour));
  PutArchiveEntry(entries, loadout::kCharacterMotionBase, DemoFighterMotionBank());
}

void PutHubStreams(std::vector<std::vector<uint8_t>>& entries) {
  for (int32_t id : kStreamIds) PutArchiveEntry(entries, id, StreamTuneWaveFile(id, kStreamSeconds));
}

}  // namespace qvr1::testing
