#include "tests/support/battle/demo_battle_hud_files.h"

#include <algorithm>
#include <string>

#include "game/battle/aura/constants.h"
#include "game/battle/camera/constants.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/battle/battle_hud_pictures.h"
#include "tests/support/battle/battle_menu_pictures.h"
#include "tests/support/battle/round_call_pictures.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kAlign = 64;
constexpr uint32_t kPackageChunkKind = 0;
constexpr int32_t kShapeFrames = 60;

uint32_t Aligned(size_t size) { return static_cast<uint32_t>((size + kAlign - 1) / kAlign * kAlign); }

void PutWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// `file` appended to `bytes` at the next aligned offset, which is returned.
uint32_t Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& file) {
  const uint32_t at = Aligned(bytes.size());
  bytes.resize(at);
  bytes.insert(bytes.end(), file.begin(), file.end());
  return at;
}

// A white single pixel under an entry of `size`.
PackageTexture WhitePixel(TextureImageSize size) { return {size, Canvas(1, 1, Rgba{255, 255, 255, 255}).DdsFile()}; }

// The demo battle's HUD shapes (the shape file's entries 78 and 79): their
// pictures, images 73 and 74 of the sprite sheet (after the menu's notices), and their places on the
// 960-wide layout, the banner along the top and the prompt near the bottom.
constexpr int32_t kDemoBannerImage = 73;
constexpr int32_t kDemoPromptImage = 74;
constexpr PicturePlace kDemoBannerPlace{kDemoBannerImage, 480.0f, 44.0f, 0.0f};
constexpr PicturePlace kDemoPromptPlace{kDemoPromptImage, 480.0f, 404.0f, 0.0f};

// The HUD's sprite sheet, a texture set: every image the HUD, its banners and the battle menu
// name (up to the menu's notice images, 71 and 72, one a player), and the demo battle's two shapes; images 19 and 20
// are the status and plate atlases the HUD's layout names, 22 the menu's cursor bar, 24 and 25
// the command page's headers, 26 the input code panels, 27 and 28 the digit atlases, 65
// and 66 battle mode 4's statistics sheet and command mark, 67 the menu's BOTH; the round's end calls' pictures follow.
std::vector<PackageTexture> HudSheetImages() {
  constexpr size_t kImages = 75;
  std::vector<PackageTexture> images(kImages, WhitePixel({32, 32}));
  images[19] = HudStatusAtlas();
  images[20] = HudPlateAtlas();
  PutBattleMenuPictures(images);
  // The command page's header: its caption (24), after mode 4's prefix (25),
  // a clear texel, so the caption stands where it does in the other modes.
  images[24] = HudHeaderCaption("COMMAND LIST");
  images[25] = PictureTexture(Canvas(1, 1));
  for (const hud_constants::DigitStyle& style : hud_constants::kHudDigitStyles)
    images.at(static_cast<size_t>(style.sprite_id)) = HudDigitAtlas(style.sprite_id);
  images[26] = HudCodePanelAtlas();
  images[65] = HudStatsAtlas();
  images[66] = HudCommandMark();
  images[kDemoBannerImage] = DemoBattleBanner();
  images[kDemoPromptImage] = DemoBattlePrompt();
  PutRoundCallPictures(images);
  return images;
}

// The HUD's shape file: the entries its animations, banners and picks play
// (up to the goal call's, 96), each of 60 frames; entries 78 and 79 show the
// demo battle's banner and prompt, the round's end calls their captions
// (tests/support/battle/round_call_pictures.h), the others draw nothing at their places.
std::vector<uint8_t> HudShapeFile(const std::vector<PackageTexture>& sheet) {
  namespace k = hud_constants;
  constexpr int32_t kEntries = 97;
  std::vector<SheetImagePlan> plans;
  for (int32_t i = 0; i < kEntries; ++i) {
    const auto f = static_cast<float>(i);
    plans.push_back(PlacedPicture(kShapeFrames, {-1, 4.0f * f, 2.0f * f, 5.0f, 1.0f}, sheet));
  }
  plans[k::kHudShapeEntries[0]] = PlacedPicture(kShapeFrames, kDemoBannerPlace, sheet);
  plans[k::kHudShapeEntries[1]] = PlacedPicture(kShapeFrames, kDemoPromptPlace, sheet);
  PlaceRoundCalls(plans, sheet);
  return PlannedSheetBytes(plans);
}

// A character's status image file: a skill's name and its note for each id
// of the character's list 2, then of its list 1 (its special skill, then the
// skills every character has: the default list's and the two shared ones).
std::vector<uint8_t> StatusImageFile(int32_t character) {
  namespace k = hud_constants;
  const std::string owner = "FIGHTER " + std::to_string(character);
  std::vector<PackageTexture> images;
  const auto put = [&images](int32_t skill, const std::string& note) {
    images.push_back(StatusSkillName(skill));
    images.push_back(StatusSkillNote(note));
  };
  if (std::ranges::find(k::kList2Characters, character) != std::end(k::kList2Characters)) {
    for (int32_t i = 0; i < k::kList2Length; ++i) put(k::kList2Base + 8 * character + i, "A SKILL OF " + owner);
  }
  const int16_t special = static_cast<int16_t>(k::kSpecialSkillBase + character);
  for (const int16_t skill : k::StatusList1Of(character))
    put(skill, skill == special ? "THE SPECIAL OF " + owner : "EVERY FIGHTER'S SKILL");
  return TexturePackageFile(images);
}

// The common status file: one image for each id of its list (the empty list's,
// the two shared skills', the last id's), and one more after them, since the
// command page shows the image after an id's as its note.
std::vector<uint8_t> CommonStatusFile() {
  const std::vector<PackageTexture> images = {StatusCommonCaption("NO COMMANDS"), StatusCommonCaption("SKILL 182"),
                                              StatusCommonCaption("SKILL 183"), StatusCommonCaption("SKILL 300"),
                                              StatusCommonCaption("EVERY FIGHTER'S SKILL")};
  return TexturePackageFile(images);
}

// A character's portrait file: the name plate (image 0), then the portraits of its forms.
std::vector<uint8_t> PortraitFile(int32_t character) {
  std::vector<PackageTexture> images(6, CharacterPortrait(character));
  images[0] = CharacterNamePlate(character);
  return TexturePackageFile(images);
}

// A stored model file ("MDF") whose nested model data ("MDD") holds one node.
std::vector<uint8_t> OneNodeModelFile() {
  constexpr uint32_t kTable = 0x30, kData = 0x40, kNode = 0x40, kNodeBytes = 80;
  FileBytes data(kNode + kNodeBytes, "MDD");
  data.Word(16, 1).Word(20, kNode);
  data.Float(kNode + 12, 1.0f).Float(kNode + 28, 1.0f);  // no rotation, no offset
  for (uint32_t c = 0; c < 4; ++c) data.Float(kNode + 32 + 4 * c, 1.0f);
  FileBytes file(kData + kNode + kNodeBytes, "MDF");
  file.Word(24, 1).Word(28, kTable).Word(kTable, kData);
  return file.Nest(kData, data).bytes();
}

// A stored effect file: its chunk table names `chunks` chunks, the even ones
// below `models` models (chunk kind 1), the others one-texture packages.
std::vector<uint8_t> EffectFileBytes(int32_t chunks, int32_t models) {
  constexpr uint32_t kTable = 32;
  const auto count = static_cast<uint32_t>(chunks);
  std::vector<uint8_t> bytes(kTable + kFxChunkEntryBytes * count, 0);
  PutWord(bytes, kFxFileChunkCountAt, count);
  PutWord(bytes, kFxFileChunkTableAt, kTable);
  for (int32_t k = 0; k < chunks; ++k) {
    const bool model = k < models && k % 2 == 0;
    const uint32_t entry = kTable + kFxChunkEntryBytes * static_cast<uint32_t>(k);
    const uint32_t at = Append(bytes, model ? OneNodeModelFile() : OneTexturePackageFile());
    PutWord(bytes, entry, at);
    PutWord(bytes, entry + kFxChunkKindAt, model ? kFxChunkKindModel : kPackageChunkKind);
  }
  return bytes;
}

}  // namespace

void PutDemoBattleHudFiles(std::vector<std::vector<uint8_t>>& entries) {
  namespace k = hud_constants;
  // The effect scripts ask the common file for chunks 0 to 11: models at 0, 2, 4 and 6, data blocks at the others.
  constexpr int32_t kEffectChunks = 12;
  constexpr int32_t kEffectModels = 8;
  PutArchiveEntry(entries, k::kHudCommonDataFile, TexturePackageFile(BattleMenuCommonPictures()));
  const std::vector<PackageTexture> sheet = HudSheetImages();
  PutArchiveEntry(entries, k::kHudFileIds[0], TexturePackageFile(sheet));
  PutArchiveEntry(entries, k::kHudFileIds[1], HudShapeFile(sheet));
  PutArchiveEntry(entries, k::kCommonStatusFile, CommonStatusFile());
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFirstFile[character];
    PutArchiveEntry(entries, base + k::kStatusImageFileOf, StatusImageFile(character));
    PutArchiveEntry(entries, base + k::kPortraitFileOf, PortraitFile(character));
  }
  // The camera's textures: its sprites' and sparks' glows (0 to 3) and the hit bursts' ring (4).
  const std::vector<TextureImage> camera_textures = {SoftGlow(), SoftGlow(), SoftGlow(), SoftGlow(), BurstRing()};
  PutArchiveEntry(entries, kCameraFileId, TexturePackageFile(camera_textures));
  PutArchiveEntry(entries, kCameraMotionFileIds[0], OneNodeModelFile());
  PutArchiveEntry(entries, kCameraMotionFileIds[1], OneTexturePackageFile());
  PutArchiveEntry(entries, kCameraMotionFileIds[2], OneTexturePackageFile());
  PutArchiveEntry(entries, kAuraLayerModelFileId, OneNodeModelFile());
  PutArchiveEntry(entries, kAuraLayerPackageFileId, OneTexturePackageFile());
  PutArchiveEntry(entries, kAuraParticlePackageFileId, TexturePackageFile(std::vector<TextureImage>{SoftGlow()}));
  PutArchiveEntry(entries, qvr1::fx::kCommonEffectFile, EffectFileBytes(kEffectChunks, kEffectModels));
}

}  // namespace qvr1::testing
