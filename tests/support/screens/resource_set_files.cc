#include "tests/support/screens/resource_set_files.h"

#include <bit>
#include <string>

#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_leave.h"
#include "game/scene/flow/records/battle_pick.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/solid_model_file.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/screens/resource_set_pictures.h"

namespace qvr1::testing {
namespace {

// The set's words by file (see kFrontSetFileIds): the bank, its key map, the second bank, the group's package,
// the group's sheet and the animated sprite's package.
constexpr int32_t kBankFile = kFrontSetFileIds[0];
constexpr int32_t kKeyMapFile = kFrontSetFileIds[1];
constexpr int32_t kSecondBankFile = kFrontSetFileIds[2];
constexpr int32_t kGroupPackageFile = kFrontSetFileIds[3];
constexpr int32_t kGroupSheetFile = kFrontSetFileIds[4];
constexpr int32_t kPicturePackageFile = kFrontSetFileIds[5];
// The image's tables of each variant's colour (four floats, the tint of the screen's bands) and of its image of the
// animated sprite.
constexpr uint32_t kVariantColourTableAddress = 0x8230B100;
constexpr uint32_t kVariantImageTableAddress = 0x8230B1A0;

// The highest sound a variant cues on the set's bank is 15.
constexpr int32_t kBankSounds = 16;
constexpr uint32_t kToneFrames = 2400;  // a twentieth of a second
constexpr double kLowestToneHz = 440.0;
constexpr double kToneAmplitude = 0.2;
constexpr uint32_t kModelColour = 0xFF60C060;

std::vector<uint8_t> ToneBank() {
  SoundBankBuilder bank;
  for (int32_t sound = 0; sound < kBankSounds; ++sound) {
    bank.Add({.data = SineWave(kLowestToneHz + 20.0 * sound, kToneAmplitude, kToneFrames)});
  }
  return bank.Build();
}

// Ten ignored bytes, then one key with its default note for each sound of row 0.
std::vector<uint8_t> KeyMap() {
  std::string text = "key map 1\n";
  text.append(kBankSounds, '0');
  text += '\n';
  return {text.begin(), text.end()};
}

std::vector<uint8_t> ChainFile(resource_set::ColumnKind kind) {
  switch (kind) {
    case resource_set::kColumnModel:
      return WithSwitchNodeNames(DemoFighterModelFile(kModelColour));
    case resource_set::kColumnBindMotion:
    case resource_set::kColumnMotion:
      return DemoFighterMotionBank();
    case resource_set::kColumnPackage:
      break;
  }
  return OneTexturePackageFile();
}

}  // namespace

std::vector<ImageWord> ResourceSetImageWords() {
  std::vector<ImageWord> words = {{kFrontSetLastVariantAddress, static_cast<uint32_t>(kFrontSetNoVariant)}};
  for (int32_t variant = 0; variant < kFrontSetVariants; ++variant) {
    const auto stage = static_cast<uint32_t>(kStageOrder[variant % kStageOrder.size()]);
    for (int32_t column = 0; column < kFrontSetStageColumns; ++column) {
      const auto cell = static_cast<uint32_t>(variant * kFrontSetStageColumns + column);
      words.push_back({kFrontSetStageTableAddress + 4 * cell, stage});
    }
    // The animated sprite shows preview v, the bands take the variant's colour, opaque.
    const auto at = static_cast<uint32_t>(variant);
    words.push_back({kVariantImageTableAddress + 4 * at, at});
    const ResourceSetColour& colour = kResourceSetVariantColours[static_cast<size_t>(variant)];
    const float rgba[4] = {colour.r, colour.g, colour.b, 1.0f};
    for (uint32_t channel = 0; channel < 4; ++channel) {
      words.push_back({kVariantColourTableAddress + 16 * at + 4 * channel, std::bit_cast<uint32_t>(rgba[channel])});
    }
  }
  return words;
}

void PutResourceSetFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kBankFile, ToneBank());
  PutArchiveEntry(entries, kKeyMapFile, KeyMap());
  PutArchiveEntry(entries, kSecondBankFile, std::vector<uint8_t>(16, 0));
  PutArchiveEntry(entries, kGroupPackageFile, ResourceSetPicturePackage());
  PutArchiveEntry(entries, kGroupSheetFile, ResourceSetPictureSheet(kResourceSetSheetImages));
  PutArchiveEntry(entries, kPicturePackageFile, ResourceSetPreviewPackage());
  for (const auto& files : resource_set::kChainFiles) {
    for (int32_t column = 0; column < resource_set::kChainColumns; ++column) {
      if (files[column] == resource_set::kNoFile) continue;
      PutArchiveEntry(entries, files[column], ChainFile(resource_set::kChainColumnInfo[column].kind));
    }
  }
}

}  // namespace qvr1::testing
