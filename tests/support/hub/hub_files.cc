#include "tests/support/hub/hub_files.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/pages/constants.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_caption_pictures.h"
#include "tests/support/hub/hub_loadout_pictures.h"
#include "tests/support/hub/hub_page_pictures.h"
#include "tests/support/hub/hub_pictures.h"
#include "tests/support/hub/hub_shop_pictures.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kPackTextures = 48;
constexpr TextureImageSize kPackTextureSize{64, 32};
constexpr uint32_t kModelColour = 0xFF8080C0;
constexpr uint8_t kSkillCap = 3;
constexpr int32_t kCardKinds = 4;
// In a loadout a skill takes 1 to 3 of its 7 units, one copy to a loadout.
constexpr int32_t kSkillCosts = 3;
constexpr uint8_t kSkillAllowance = 1;
// The row page's skill: of the kind the page lists, owned from the start.
constexpr uint8_t kRowPageKind = 4;
// The flagged prize's kind: not the cells' kind 3, which would put it on the catalogue's cell page.
constexpr uint8_t kPrizeKind = 0;
// The cells' draw weight: a draw takes one of them 255 times as often as one of skills 1 to 8.
constexpr uint8_t kCellWeight = 255;
// The cells are the draw entry and the parts a draw needs.
static_assert(kHubDrawEntrySkill == catalogue::kDrawEntrySkill &&
              kHubDrawEntrySkill + 1 == catalogue::kFirstRequiredSkill);
// No fighter of a new record is in a category the unknown categories' skills are in.
static_assert(std::ranges::none_of(kHubUnknownCategories, [](int32_t category) {
  return std::ranges::find(kDefaultFighters, static_cast<uint32_t>(category)) != kDefaultFighters.end();
}));
static_assert(std::ranges::find(kResetProgressBytes, static_cast<uint32_t>(kHubRowPageSkill)) !=
              kResetProgressBytes.end());

// The plain data packs of the hub's screens (the caption band's, the skill card's, the dialog's and the shared
// model's are files other screens read too: shared_screen_files.h).
constexpr int32_t kPackIds[] = {1377, 323, 2044, 371, 372, 373};
// The caption pack, drawn by code.
constexpr int32_t kCaptionPackId = 912;
// The sets drawn by code, sheet and data: the hub's sets 0 and 1, the page viewer's set 1.
constexpr int32_t kBackdropSheetId = 910, kBackdropPackId = 911;
constexpr int32_t kMenuSheetId = 906, kMenuPackId = 907;
constexpr int32_t kPagesSheetId = 908, kPagesPackId = 909;
// The shop's sets 2 and 3 (its board and its points), drawn by code.
constexpr int32_t kShopBoardSheetId = 913, kShopBoardPackId = 914;
constexpr int32_t kShopPointsSheetId = 1103, kShopPointsPackId = 1104;
// The loadout editor's set 2, drawn by code.
constexpr int32_t kLoadoutSheetId = 904, kLoadoutPackId = 905;
// The streams: the hub's music, which loops, and the shopkeeper's voices and the catalogue's reward voice (the
// shop's music is the large menu's too).
constexpr int32_t kVoiceIds[] = {1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, catalogue::kRewardVoice};
constexpr double kVoiceSeconds = 3.0;
// The shop's model files and motions (its model 369 is screen P's too).
constexpr int32_t kModelIds[] = {1376, 322, 2043};
constexpr int32_t kMotionIds[] = {1375, 321};

static_assert(shop::kDialogFileId == 2572 && catalogue::kDialogFileId == 2572 && loadout::kDialogFileId == 2572);
static_assert(shop::kSkillPictureBase == catalogue::kSkillPictureBase &&
              shop::kSkillPictureBase == loadout::kSkillPictureBase);

std::vector<uint8_t> PackFile() { return TexturePackageFile(kPackTextures, kPackTextureSize); }

// Kind 3 is the catalogue's cells' own (its cell page lists the skills of kind 3 in id order, from the draw entry
// on): skills 4 and 8 take kind 0 instead.
uint8_t HubSkillCardKind(int32_t skill) {
  const auto kind = static_cast<uint8_t>((skill - kHubFirstSkill) % kCardKinds);
  return kind == kSkillKindOneFaced ? kPrizeKind : kind;
}

// A skill's card kind, and the colour class whose face its card shows (bits 4 and 5 of its card bits): the kind's
// own colour, as the shop's rows and the card's lines name it (red, blue, green; the row page's kind 4 silver, class
// 3). The cells' one-faced kind 3 draws a face of its own, gold, whatever its class.
void PutCardKind(FileBytes& table, uint32_t at, uint8_t kind) {
  constexpr uint8_t kColourClassOfKind[] = {0, 1, 2, 0, 3};
  table.Byte(at + offsetof(SkillRecord, card_kind), kind);
  table.Byte(at + offsetof(SkillRecord, card_bits), static_cast<uint8_t>(kColourClassOfKind[kind] << 4));
}

// A skill's category is one of the fighters a new record starts with, in turn: the catalogue lists a skill on its
// category's line (a skill in no category on none), the draws take it while the record has that fighter, and the
// loadout editor offers it to that fighter. Skill 5, which a new record owns (a reset's stock bytes), is the first
// fighter's, the one the loadout editor shows a new record.
uint32_t HubSkillCategories(int32_t skill) {
  return 1u << kDefaultFighters[static_cast<size_t>(skill) % kDefaultFighters.size()];
}

// The fighter whose unlock opens reward candidate j (skill 205 + j): fighter j, but the last one's is fighter 24.
int32_t HubRewardFighter(int32_t j) { return j == catalogue::kCandidates - 1 ? catalogue::kLastCandidateBit : j; }

// The loadout's byte: the cost in the low three bits, the allowance in bits 4 to 6.
uint8_t HubSkillLoadoutBits(int32_t skill) {
  const auto cost = static_cast<uint8_t>(1 + (skill - kHubFirstSkill) % kSkillCosts);
  return static_cast<uint8_t>(cost | kSkillAllowance << 4);
}

}  // namespace

std::vector<uint8_t> HubSkillTableFile() {
  FileBytes table(std::vector<uint8_t>(kSkillTableEntries * sizeof(SkillRecord), 0));
  for (int32_t s = kHubFirstSkill; s < kHubFirstSkill + kHubSkills; ++s) {
    const auto at = static_cast<uint32_t>(s * sizeof(SkillRecord));
    table.Word(at + offsetof(SkillRecord, categories), HubSkillCategories(s));
    table.Byte(at + offsetof(SkillRecord, variant_bits), HubSkillLoadoutBits(s));
    PutCardKind(table, at, HubSkillCardKind(s));
    table.Byte(at + offsetof(SkillRecord, weight), 1);
    table.Byte(at + offsetof(SkillRecord, count_cap), kSkillCap);
    table.Word(at + offsetof(SkillRecord, price), kHubSpecialOfferPrice);
  }
  // The catalogue's cells, which the draws favour; one of each to own.
  for (int32_t s = kHubDrawEntrySkill; s < kHubDrawEntrySkill + kHubCells; ++s) {
    const auto at = static_cast<uint32_t>(s * sizeof(SkillRecord));
    PutCardKind(table, at, kSkillKindOneFaced);
    table.Byte(at + offsetof(SkillRecord, weight), kCellWeight);
    table.Byte(at + offsetof(SkillRecord, count_cap), 1);
    table.Word(at + offsetof(SkillRecord, price), kHubSpecialOfferPrice);
  }
  // The shop's flagged prize: never drawn, one to own, at its colour class's price.
  const auto prize = static_cast<uint32_t>(shop::kPrizeFlagged * sizeof(SkillRecord));
  PutCardKind(table, prize, kPrizeKind);
  table.Byte(prize + offsetof(SkillRecord, count_cap), 1);
  // The unknown categories' skills: never drawn, not owned by a new record.
  for (size_t i = 0; i < std::size(kHubUnknownCategories); ++i) {
    const auto at =
        static_cast<uint32_t>((kHubFirstUnknownCategorySkill + static_cast<int32_t>(i)) * sizeof(SkillRecord));
    table.Word(at + offsetof(SkillRecord, categories), 1u << kHubUnknownCategories[i]);
    table.Byte(at + offsetof(SkillRecord, count_cap), 1);
  }
  // The catalogue's reward skills, each in the category of the fighter whose unlock opens it: never drawn by the
  // shop, one to own.
  for (int32_t j = 0; j < catalogue::kCandidates; ++j) {
    const int32_t s = catalogue::kFirstCandidate + j;
    const auto at = static_cast<uint32_t>(s * sizeof(SkillRecord));
    table.Word(at + offsetof(SkillRecord, categories), 1u << HubRewardFighter(j));
    PutCardKind(table, at, HubSkillCardKind(s));
    table.Byte(at + offsetof(SkillRecord, count_cap), 1);
  }
  // The row page's skill: never drawn either, one to own.
  const auto row_page = static_cast<uint32_t>(kHubRowPageSkill * sizeof(SkillRecord));
  PutCardKind(table, row_page, kRowPageKind);
  table.Byte(row_page + offsetof(SkillRecord, count_cap), 1);
  return table.bytes();
}

std::vector<uint8_t> HubSkillPicture(int32_t skill) {
  if (skill == shop::kPrizeFlagged) return HubSkillPicturePackage(skill, kPrizeKind);
  if (skill == kHubRowPageSkill) return HubSkillPicturePackage(skill, kRowPageKind);
  if (skill >= kHubDrawEntrySkill && skill < kHubDrawEntrySkill + kHubCells)
    return HubSkillPicturePackage(skill, kSkillKindOneFaced);
  if ((skill >= kHubFirstSkill && skill < kHubFirstSkill + kHubSkills) ||
      (skill >= catalogue::kFirstCandidate && skill < catalogue::kFirstCandidate + catalogue::kCandidates))
    return HubSkillPicturePackage(skill, HubSkillCardKind(skill));
  return HubSkillPicturePackage(skill, 0);  // the table's records of no other field are of card kind 0
}

void PutHubFiles(std::vector<std::vector<uint8_t>>& entries) {
  // The sets drawn by code; the others are plain.
  PutArchiveEntry(entries, kBackdropSheetId, HubBackdropSheet());
  PutArchiveEntry(entries, kBackdropPackId, HubBackdropPackage());
  PutArchiveEntry(entries, kMenuSheetId, HubMenuSheet());
  PutArchiveEntry(entries, kMenuPackId, HubMenuPackage());
  PutArchiveEntry(entries, kPagesSheetId, HubPagesSheet());
  PutArchiveEntry(entries, kPagesPackId, HubPagesPackage());
  PutArchiveEntry(entries, kShopBoardSheetId, HubShopBoardSheet());
  PutArchiveEntry(entries, kShopBoardPackId, HubShopBoardPackage());
  PutArchiveEntry(entries, kShopPointsSheetId, HubShopPointsSheet());
  PutArchiveEntry(entries, kShopPointsPackId, HubShopPointsPackage());
  PutArchiveEntry(entries, kLoadoutSheetId, HubLoadoutSheet());
  PutArchiveEntry(entries, kLoadoutPackId, HubLoadoutPackage());
  PutArchiveEntry(entries, kCaptionPackId, HubCaptionPackFile());
  for (const int32_t id : kPackIds) PutArchiveEntry(entries, id, PackFile());
  for (int32_t page = 0; page < pages::kPageCount; ++page) {
    PutArchiveEntry(entries, pages::kFirstPageFile + page, HubPagePackage(page));
  }
  for (int32_t id : kModelIds) PutArchiveEntry(entries, id, DemoFighterModelFile(kModelColour));
  for (int32_t id : kMotionIds) PutArchiveEntry(entries, id, DemoFighterMotionBank());
  // The loadout editor's characters, each in its one costume: the synthetic fighter in its scheme's colour, its
  // textures (character 0's are file 1700, the large menu's package of the top-menu items' pictures:
  // options_files.h) and its motion.
  for (int32_t c = 0; c < kHubCharacters; ++c) {
    const uint32_t scheme = FighterColourScheme(c);
    const int32_t files = kScreenBCostumes * c;
    PutArchiveEntry(entries, loadout::kCharacterModelBase + files, DemoFighterModelFile(kFighterSchemeColours[scheme]));
    if (c > 0) PutArchiveEntry(entries, loadout::kCharacterPackageBase + files, DemoFighterTextures(scheme));
    PutArchiveEntry(entries, loadout::kCharacterMotionBase + c, DemoFighterMotionBank());
  }
}

void PutHubStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, hub::kMusicStream, StreamTuneLoopFile(hub::kMusicStream));
  for (int32_t id : kVoiceIds) PutArchiveEntry(entries, id, StreamTuneWaveFile(id, kVoiceSeconds));
}

}  // namespace qvr1::testing
