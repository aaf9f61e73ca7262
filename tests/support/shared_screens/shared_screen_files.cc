/*
 * Builds the files that several screens read and puts each one into the caller's entry vector at
 * its archive number. The bytes come from the caption band, dialog, hub, screen P, battle and tune
 * builders, while the numbers used only here, the size of the dialog data and the look of the
 * shared model are set in this code. The writers keep no state and none reads an entry back.
 */
#include "tests/support/shared_screens/shared_screen_files.h"

#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/shop/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_files.h"
#include "tests/support/mode1/screen_p_pictures.h"
#include "tests/support/shared_screens/dialog_pictures.h"

namespace qvr1::testing {
namespace {

constexpr TextureImageSize kSharedTextureSize{16, 16};
constexpr uint32_t kDialogDataBytes = 64;
constexpr int32_t kSkillCardSheetFile = 2325;
constexpr int32_t kSkillCardTextureFile = 2326;
constexpr int32_t kSharedModelFile = 369;
constexpr int32_t kSharedModelTextureFile = 370;
constexpr uint32_t kSharedModelColour = 0xFF808080;
constexpr int32_t kSharedMusicStream = 1262;

}  // namespace

void PutCaptionBandFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kCaptionBandSheetFile, CaptionBandSheet());
  PutArchiveEntry(entries, kCaptionBandPackageFile, CaptionBandPackage());
}

void PutDialogFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kDialogSetFileA, DialogSetAPackage());
  PutArchiveEntry(entries, kDialogSetFileB, DialogSetBPackage());
  // Both data files get the same 64 zero bytes, so the entries exist with a length above zero but
  // carry no content.
  for (const int32_t file : kDialogDataFiles) PutArchiveEntry(entries, file, std::vector<uint8_t>(kDialogDataBytes, 0));
}

void PutSkillFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kSkillTableFile, HubSkillTableFile());
  // Starts at 0 and not at kHubFirstSkill, so the skills below the hub's first one, skill 0 among
  // them, have pictures too.
  for (int32_t skill = 0; skill < kHubFirstSkill + kHubSkills; ++skill) {
    PutArchiveEntry(entries, shop::kSkillPictureBase + skill, HubSkillPicture(skill));
  }
  for (const int32_t skill : {shop::kPrizeFlagged, kHubRowPageSkill}) {
    PutArchiveEntry(entries, shop::kSkillPictureBase + skill, HubSkillPicture(skill));
  }
  // Entry number and picture both follow from the skill alone, so a skill that falls in two of
  // these ranges asks for the same picture at the same entry.
  for (int32_t skill = kHubDrawEntrySkill; skill < kHubDrawEntrySkill + kHubCells; ++skill) {
    PutArchiveEntry(entries, shop::kSkillPictureBase + skill, HubSkillPicture(skill));
  }
  for (int32_t skill = catalogue::kFirstCandidate; skill < catalogue::kFirstCandidate + catalogue::kCandidates;
       ++skill) {
    PutArchiveEntry(entries, shop::kSkillPictureBase + skill, HubSkillPicture(skill));
  }
  PutArchiveEntry(entries, kSkillCardSheetFile, ScreenPCardSheet());
  PutArchiveEntry(entries, kSkillCardTextureFile, ScreenPCardPackage());
}

void PutSharedModelFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kSharedModelFile, DemoFighterModelFile(kSharedModelColour));
  PutArchiveEntry(entries, kSharedModelTextureFile, TexturePackageFile(1, kSharedTextureSize));
}

void PutSharedMusic(std::vector<std::vector<uint8_t>>& entries) {
  // The stream's number is both its entry and the tune builder's argument.
  PutArchiveEntry(entries, kSharedMusicStream, StreamTuneLoopFile(kSharedMusicStream));
}

}  // namespace qvr1::testing
