#include "tests/support/hub/hub_pictures.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_art.h"
#include "tests/support/hub/hub_panel_pictures.h"

namespace qvr1::testing {
namespace {

constexpr float kHubArtCentreX = 480.0f;      // the middle of the 960-wide layout (a 16:9 output shows 82 to 878)
constexpr float kHubArtBackdropDepth = 2.0f;  // behind the caption band (1.5) and the description panel in it
constexpr float kHubArtFirstEntryX = 184.0f;  // the entries in a row, as left and right move between them
constexpr float kHubArtEntryStep = 148.0f;
constexpr float kHubArtEntryY = 224.0f;
constexpr int kHubArtPlateWidth = 136, kHubArtPlateHeight = 30;

// The entries' labels, in entry order.
constexpr const char* kHubArtEntryLabels[hub::kEntryCount] = {"CATALOGUE", "LOADOUT", "SHOP", "PAGES", "TOP MENU"};

// Set 0's pictures: the backdrop, the catalogue's heading, the slot icons of the loadout editor by card kind
// (plain, then under the cursor), the question the shop and the catalogue ask and its answers.
constexpr int32_t kHubArtCardKinds = 4;
constexpr Rgba kHubArtKindColours[kHubArtCardKinds] = {
    {200, 50, 40, 255}, {40, 90, 210, 255}, {40, 160, 70, 255}, {210, 160, 30, 255}};
// The question's panel, and under its question the answers one above the other (up and down move between them).
constexpr float kHubArtQuestionY = 224.0f;
constexpr int kHubArtQuestionWidth = 360, kHubArtQuestionHeight = 150;
constexpr int kHubArtAnswersWidth = 260, kHubArtAnswerRow = 32;
constexpr float kHubArtAnswersY = 252.0f;  // yes's row above, no's under it
constexpr float kHubArtAnswerRowY[2] = {kHubArtAnswersY - kHubArtAnswerRow / 2.0f,
                                        kHubArtAnswersY + kHubArtAnswerRow / 2.0f};
constexpr float kHubArtMarkX = kHubArtCentreX - 60.0f;  // the mark beside the chosen answer
// The catalogue's draw: its markers (a ring of gold dots on each cell, in front of the cells), and the parchment panel
// of the skills it offers, whose pictures the catalogue draws black one under another around the list's origin (the
// panel's place), in front of the panel, the cursor's white bar under the chosen one.
constexpr int kHubArtMarkerSize = 60;
constexpr int32_t kHubArtMarkerFrames = 60;
constexpr float kHubArtMarkerDepth = 0.35f;
constexpr int kHubArtRewardPanelWidth = 420, kHubArtRewardPanelHeight = 250;
constexpr Vec4 kHubArtRewardOrigin{kHubArtCentreX, 244.0f, 1.0f, 1.0f};
constexpr float kHubArtRewardPanelY = 214.0f;
constexpr int32_t kHubArtRewardPanelFadeFrames = 30;
enum HubArtBackdropPicture : int32_t {
  kHubArtBackdrop,
  kHubArtCatalogueHeading,
  kHubArtFirstIcon,
  kHubArtQuestion = kHubArtFirstIcon + 2 * kHubArtCardKinds,
  kHubArtYesChosen,
  kHubArtNoChosen,
  kHubArtAnswerMark,
  kHubArtDrawMarker,
  kHubArtRewardPanel,
};

std::vector<PackageTexture> HubArtBackdropPictures() {
  std::vector<PackageTexture> pictures;
  Canvas backdrop(800, 448);
  backdrop.Gradient(0, 0, 800, 448, Rgba{30, 60, 110, 255}, Rgba{8, 14, 36, 255})
      .Gradient(0, 76, 800, 2, kArtGold, kArtGold)
      .Gradient(0, 420, 800, 2, kArtGold, kArtGold);
  pictures.push_back(PictureTexture(backdrop));
  Canvas heading(420, 44);
  heading.Text("SKILL CATALOGUE", 210.0f, 22.0f, 30, kArtGold);
  pictures.push_back(PictureTexture(heading));
  for (const Rgba kind : kHubArtKindColours) {
    for (const bool cursor : {false, true}) {
      Canvas icon(28, 28);
      icon.Disc(14.0f, 14.0f, 13.0f, cursor ? kArtGold : Rgba{235, 235, 245, 255}).Disc(14.0f, 14.0f, 10.0f, kind);
      pictures.push_back(PictureTexture(icon));
    }
  }
  Canvas question(kHubArtQuestionWidth, kHubArtQuestionHeight);
  question.Gradient(0, 0, kHubArtQuestionWidth, kHubArtQuestionHeight, Rgba{40, 56, 120, 255}, Rgba{14, 20, 56, 255})
      .Frame(0, 0, kHubArtQuestionWidth, kHubArtQuestionHeight, 3, kArtGold)
      .Text("ARE YOU SURE?", kHubArtQuestionWidth / 2.0f, 30.0f, 22, Rgba{255, 255, 255, 255});
  pictures.push_back(PictureTexture(question));
  const Rgba unchosen{150, 160, 200, 255};
  for (const bool yes : {true, false}) {
    Canvas answers(kHubArtAnswersWidth, 2 * kHubArtAnswerRow);
    const float x = kHubArtAnswersWidth / 2.0f;
    answers.Text("YES", x, kHubArtAnswerRow / 2.0f, 20, yes ? kArtGold : unchosen)
        .Text("NO", x, 1.5f * kHubArtAnswerRow, 20, yes ? unchosen : kArtGold);
    pictures.push_back(PictureTexture(answers));
  }
  Canvas mark(20, 20);
  for (int column = 0; column < 5; ++column) {
    for (float y = -8.0f + 2.0f * column; y <= 8.0f - 2.0f * column; y += 2.0f) {
      mark.Disc(4.0f + 3.0f * column, 10.0f + y, 1.6f, kArtGold);
    }
  }
  pictures.push_back(PictureTexture(mark));
  Canvas marker(kHubArtMarkerSize, kHubArtMarkerSize);
  for (int dot = 0; dot < 12; ++dot) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(dot) / 12.0f;
    marker.Disc(kHubArtMarkerSize / 2.0f + 24.0f * std::cos(angle), kHubArtMarkerSize / 2.0f + 24.0f * std::sin(angle),
                3.0f, kArtGold);
  }
  pictures.push_back(PictureTexture(marker));
  Canvas panel(kHubArtRewardPanelWidth, kHubArtRewardPanelHeight);
  panel
      .Gradient(0, 0, kHubArtRewardPanelWidth, kHubArtRewardPanelHeight, Rgba{214, 196, 150, 255},
                Rgba{176, 156, 112, 255})
      .Frame(0, 0, kHubArtRewardPanelWidth, kHubArtRewardPanelHeight, 3, kArtGold)
      .Text("CHOOSE A NEW SKILL", kHubArtRewardPanelWidth / 2.0f, 26.0f, 22, kCaptionBandInk)
      .Text("UP AND DOWN CHOOSE   A TAKES IT", kHubArtRewardPanelWidth / 2.0f, kHubArtRewardPanelHeight - 22.0f, 14,
            kCaptionBandInk);
  pictures.push_back(PictureTexture(panel));
  return pictures;
}

// The backdrop package's pictures follow the white textures and the panel's captions; the panel's own follow them.
constexpr int32_t kHubArtBackdropFirstPicture = kHubPanelCaptionEnd;

void HubArtBackdropPlace(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, float x,
                         float y, float z, float alpha = 1.0f) {
  ShowPicture(image, pictures.at(static_cast<size_t>(picture)).size, kHubArtBackdropFirstPicture + picture, x, y, z,
              alpha);
}

// Character c's portrait, which the loadout editor draws over its floor: a figure in the colour of the
// character's scheme (its model's), named as the other screens name the character.
Canvas HubArtPortrait(int32_t character) {
  const uint32_t argb = kFighterSchemeColours[FighterColourScheme(character)];
  const auto channel = [argb](int shift) { return static_cast<uint8_t>((argb >> shift) & 0xFF); };
  const Rgba cloth{channel(16), channel(8), channel(0), 255};
  const Rgba shade{static_cast<uint8_t>(cloth.r / 2), static_cast<uint8_t>(cloth.g / 2),
                   static_cast<uint8_t>(cloth.b / 2), 255};
  Canvas portrait(150, 220);
  portrait.Disc(75.0f, 46.0f, 30.0f, Rgba{230, 190, 150, 255})
      .Gradient(35, 82, 80, 90, cloth, shade)
      .Gradient(15, 86, 20, 70, Rgba{230, 190, 150, 255}, Rgba{200, 160, 120, 255})
      .Gradient(115, 86, 20, 70, Rgba{230, 190, 150, 255}, Rgba{200, 160, 120, 255})
      .Gradient(40, 172, 28, 46, Rgba{40, 40, 60, 255}, Rgba{20, 20, 30, 255})
      .Gradient(82, 172, 28, 46, Rgba{40, 40, 60, 255}, Rgba{20, 20, 30, 255})
      .Text("FIGHTER " + std::to_string(character), 75.0f, 128.0f, 14, Rgba{255, 255, 255, 255});
  return portrait;
}

// The backdrop package's textures: the white ones, the characters' portraits in place of the white textures 39 + c
// that the loadout editor draws for character c, the panel's captions around them, then the pictures.
std::vector<PackageTexture> HubArtBackdropTextures() {
  const PackageTexture white = PictureTexture(Canvas(1, 1, Rgba{255, 255, 255, 255}));
  std::vector<PackageTexture> textures(kHubArtBackdropFirstPicture, PackageTexture{kHubArtWhiteSize, white.image});
  for (int32_t c = 0; c < kHubCharacters; ++c) {
    textures[static_cast<size_t>(loadout::kCharacterFirstImage + c)] = PictureTexture(HubArtPortrait(c));
  }
  PutHubPanelCaptions(textures);
  for (PackageTexture& picture : HubArtBackdropPictures()) textures.push_back(std::move(picture));
  for (PackageTexture& picture : HubPanelPictures()) textures.push_back(std::move(picture));
  return textures;
}

// The menu set's pictures: the heading, the entries' plates in entry order, the cursor's highlight.
enum HubArtMenuPicture : int32_t {
  kHubArtHeading,
  kHubArtFirstEntry,
  kHubArtHighlight = kHubArtFirstEntry + hub::kEntryCount
};

std::vector<PackageTexture> HubArtMenuPictures() {
  std::vector<PackageTexture> pictures;
  Canvas heading(360, 44);
  heading.Text("MENU HUB", 180.0f, 22.0f, 32, kArtGold);
  pictures.push_back(PictureTexture(heading));
  for (const char* label : kHubArtEntryLabels) {
    pictures.push_back(PictureTexture(
        LabelPlate(kHubArtPlateWidth, kHubArtPlateHeight, label, Rgba{70, 100, 190, 255}, Rgba{24, 34, 96, 255})));
  }
  Canvas highlight(kHubArtPlateWidth + 16, kHubArtPlateHeight + 12);
  highlight.Frame(0, 0, highlight.width(), highlight.height(), 4, kArtGold);
  pictures.push_back(PictureTexture(highlight));
  return pictures;
}

}  // namespace

std::vector<uint8_t> HubBackdropSheet() {
  const std::vector<PackageTexture> pictures = HubArtBackdropPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  HubArtBackdropPlace(images[0], pictures, kHubArtBackdrop, kHubArtCentreX, 224.0f, kHubArtBackdropDepth);
  HubArtBackdropPlace(images[1], pictures, kHubArtCatalogueHeading, kHubArtCentreX, 40.0f, 0.5f);
  // The loadout editor's slot icons stand on the slot's place.
  for (int32_t icon = 0; icon < 2 * kHubArtCardKinds; ++icon) {
    HubArtBackdropPlace(images[loadout::kIconFirstSprite + icon], pictures, kHubArtFirstIcon + icon, 0.0f, 0.0f, 0.0f);
  }
  // The question comes in, stands and goes (the shop's effect, the catalogue's draw entry); its answers with
  // yes or no chosen and the mark beside the chosen one (the catalogue's prompt shows the answers alone).
  HubArtBackdropPlace(images[shop::kEffectImage], pictures, kHubArtQuestion, kHubArtCentreX, kHubArtQuestionY, 0.3f,
                      0.6f);
  HubArtBackdropPlace(images[shop::kEffectLoopImage], pictures, kHubArtQuestion, kHubArtCentreX, kHubArtQuestionY,
                      0.3f);
  HubArtBackdropPlace(images[shop::kEffectEndImage], pictures, kHubArtQuestion, kHubArtCentreX, kHubArtQuestionY, 0.3f,
                      0.4f);
  for (int32_t choice = 0; choice < 2; ++choice) {
    HubArtBackdropPlace(images[shop::kChoiceImageA + choice], pictures, kHubArtYesChosen + choice, kHubArtCentreX,
                        kHubArtAnswersY, 0.25f);
    HubArtBackdropPlace(images[shop::kChoiceImageB + 3 * choice], pictures, kHubArtAnswerMark, kHubArtMarkX,
                        kHubArtAnswerRowY[choice], 0.25f);
  }
  // The draw's markers, whose places the catalogue reads from the cells' sprite (its own place at the origin, in
  // front of the cells once the catalogue's marker depth is added), for a second.
  HubArtBackdropPlace(images[catalogue::kMarkerImage], pictures, kHubArtDrawMarker, 0.0f, 0.0f,
                      kHubArtMarkerDepth - catalogue::kMarkerDepth);
  images[catalogue::kMarkerImage].length = kHubArtMarkerFrames;
  // The offered skills' panel fades in (the banner's first image) and stands (its second, whose place is the list's
  // origin).
  for (const int32_t banner : {catalogue::kBannerIntro, catalogue::kRewardOriginImage}) {
    SheetImagePlan& image = images[banner];
    const int32_t picture = kHubArtRewardPanel;
    ShowPictureAround(image, pictures[picture].size, kHubArtBackdropFirstPicture + picture, kHubArtRewardOrigin,
                      kHubArtCentreX, kHubArtRewardPanelY, kHubArtRewardOrigin.z);
  }
  SheetImagePlan& fading = images[catalogue::kBannerIntro];
  fading.length = kHubArtRewardPanelFadeFrames;
  SheetKeyPlace hidden{fading.position, 1.0f, 1.0f, fading.colour};
  hidden.colour.w = 0.0f;
  const SheetKeyPlace shown{fading.position, 1.0f, 1.0f, fading.colour};
  fading.keys = {{0, 0.0f}, {fading.length - 1, 0.0f}, {fading.length, 0.0f}};
  fading.key_places = {hidden, shown, shown};
  PlaceHubPanelSprites(images, kHubArtBackdropFirstPicture + static_cast<int32_t>(pictures.size()));
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubBackdropPackage() { return TexturePackageFile(HubArtBackdropTextures()); }

std::vector<uint8_t> HubMenuSheet() {
  const std::vector<PackageTexture> pictures = HubArtMenuPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  HubArtPlace(images[0], pictures, kHubArtHeading, kHubArtCentreX, 44.0f, 0.5f);
  for (int32_t entry = 0; entry < hub::kEntryCount; ++entry) {
    HubArtPlace(images[hub::kEntryFirstImage + entry], pictures, kHubArtFirstEntry + entry,
                kHubArtFirstEntryX + kHubArtEntryStep * static_cast<float>(entry), kHubArtEntryY, 0.5f);
  }
  // The cursor stands where the chosen entry's image does: its own images sit at the origin.
  HubArtPlace(images[hub::kCursorAppear], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.6f);
  HubArtPlace(images[hub::kCursorIdle], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f);
  HubArtPlace(images[hub::kCursorConfirm], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.8f);
  HubArtPlace(images[hub::kCursorRebuild], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.6f);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubMenuPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, HubArtMenuPictures());
}

}  // namespace qvr1::testing
