#include "tests/support/mode1/screen_p_pictures.h"

#include <bit>

#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/widgets/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kScreenPArtImageFrames = 6;
constexpr float kScreenPArtCentreX = 480.0f;  // the middle of the 960-wide layout
constexpr float kScreenPArtBannerY = 52.0f;
// The second sprite (the banner with the prompt) plays this long and holds its last frame; the card comes after
// half of it and takes the press 30 frames later, as the prompt, which fades in over the sprite's last frames,
// stands at full strength.
constexpr int32_t kScreenPArtPromptFrames = 60;
constexpr int32_t kScreenPArtPromptFadeFrames = 10;
constexpr float kScreenPArtSecondSpriteTime = 0.5f;

// The pictures: the banner, the banner with the prompt below the card.
enum ScreenPArtImage : int32_t { kScreenPArtBanner, kScreenPArtBannerAndPrompt };

Canvas& ScreenPArtDrawBanner(Canvas& canvas) {
  canvas.Gradient(0, 0, canvas.width(), 64, Rgba{120, 40, 20, 230}, Rgba{50, 10, 10, 230})
      .Frame(0, 0, canvas.width(), 64, 3, kArtGold)
      .Text("A NEW SKILL", canvas.width() / 2.0f, 32.0f, 36, kArtGold);
  return canvas;
}

std::vector<PackageTexture> ScreenPArtPictures() {
  Canvas banner(520, 64);
  Canvas with_prompt(520, 372);
  ScreenPArtDrawBanner(with_prompt)
      .Text("Press A to go on", with_prompt.width() / 2.0f, 356.0f, 20, Rgba{255, 255, 255, 255});
  return {PictureTexture(ScreenPArtDrawBanner(banner)), PictureTexture(with_prompt)};
}

// An image showing `picture` with its top at the banner's row, depth z, in the alpha.
SheetImagePlan ScreenPArtShown(const std::vector<PackageTexture>& pictures, int32_t picture, float alpha) {
  const TextureImageSize size = pictures.at(static_cast<size_t>(picture)).size;
  SheetImagePlan image{kScreenPArtImageFrames, {}, {}};
  ShowPicture(image, size, picture, kScreenPArtCentreX, kScreenPArtBannerY - 32.0f + size.height / 2.0f, 0.2f, alpha);
  return image;
}

// The second sprite: the banner with the prompt, hidden until it fades in at the end of the sprite's time.
SheetImagePlan ScreenPArtPromptShown(const std::vector<PackageTexture>& pictures) {
  SheetImagePlan image = ScreenPArtShown(pictures, kScreenPArtBannerAndPrompt, 1.0f);
  image.length = kScreenPArtPromptFrames;
  const Vec4 at = image.position;
  const Vec4 hidden{1.0f, 1.0f, 1.0f, 0.0f};
  image.keys = {{0, 0.0f},
                {kScreenPArtPromptFrames - 1 - kScreenPArtPromptFadeFrames, 0.0f},
                {kScreenPArtPromptFrames - 1, 0.0f},
                {kScreenPArtPromptFrames, 0.0f}};
  image.key_places = {{at, 1.0f, 1.0f, hidden},
                      {at, 1.0f, 1.0f, hidden},
                      {at, 1.0f, 1.0f, image.colour},
                      {at, 1.0f, 1.0f, image.colour}};
  return image;
}

// The skill card's sheet: 30 images over 30 white textures (the card's data
// holds them), the card's faces and its effect drawn by code after those.
constexpr int32_t kScreenPArtCardImages = 30;
constexpr int32_t kScreenPArtCardWhites = 30;
constexpr TextureImageSize kScreenPArtCardWhiteSize{16, 16};
constexpr int32_t kScreenPArtCardFaces = 10;  // 2 x colour + face for colours 0 to 3, then the one-faced card's two
constexpr int32_t kScreenPArtCardEffects[] = {27, 28, 29};  // its opening, its loop, its closing
constexpr float kScreenPArtCardY = 250.0f;
// Colour classes 0 to 3 red, blue, green and silver, the one-faced card gold: the colours of the card kinds whose
// skills' cards show them.
constexpr Rgba kScreenPArtCardColours[kScreenPArtCardFaces / 2] = {
    {200, 50, 40, 255}, {40, 90, 210, 255}, {40, 160, 70, 255}, {140, 140, 150, 255}, {210, 160, 30, 255}};

// A face (150 x 210) and, on the front, the band behind the skill's plate (92 x 28), which the card centres at its
// first overlay's place, with a margin about it.
constexpr int kScreenPArtFaceWidth = 150, kScreenPArtFaceHeight = 210;
constexpr int kScreenPArtPlateBandWidth = 114, kScreenPArtPlateBandHeight = 36;
constexpr int kScreenPArtPlateBandTop = kScreenPArtFaceHeight / 2 +
                                        static_cast<int>(widgets::kSkillCardOverlayOffsets[0][1]) -
                                        kScreenPArtPlateBandHeight / 2;

// The back's pattern of discs: rows 40 apart from its top, above the card's lines, which the card draws on the back
// from its fourth overlay's place on (the lines' picture's top left corner).
constexpr int kScreenPArtBackRows = 3;
constexpr float kScreenPArtBackStep = 40.0f, kScreenPArtBackRadius = 9.0f;
static_assert(kScreenPArtBackStep * kScreenPArtBackRows + kScreenPArtBackRadius <=
                  kScreenPArtFaceHeight / 2.0f + widgets::kSkillCardOverlayOffsets[3][1],
              "the back's discs stand clear of the card's lines");

// The faces in sprite order, then the effect's glow. The front face's gold emblem stands above the skill's plate,
// on a dark band of its own, and its label below the card's lines; the back's pattern of discs fills its upper part,
// clear of the card's lines, which stand on the face's plain ground.
std::vector<PackageTexture> ScreenPArtCardPictures() {
  std::vector<PackageTexture> pictures;
  for (int32_t sprite = 0; sprite < kScreenPArtCardFaces; ++sprite) {
    const Rgba colour = kScreenPArtCardColours[sprite / 2];
    const Rgba dark{static_cast<uint8_t>(colour.r / 3), static_cast<uint8_t>(colour.g / 3),
                    static_cast<uint8_t>(colour.b / 3), 255};
    const Rgba darker{static_cast<uint8_t>(colour.r / 5), static_cast<uint8_t>(colour.g / 5),
                      static_cast<uint8_t>(colour.b / 5), 255};
    Canvas face(kScreenPArtFaceWidth, kScreenPArtFaceHeight);
    face.Gradient(0, 0, kScreenPArtFaceWidth, kScreenPArtFaceHeight, colour, dark)
        .Frame(0, 0, kScreenPArtFaceWidth, kScreenPArtFaceHeight, 4, kArtGold)
        .Frame(10, 10, 130, 190, 1, kArtGold);
    if (sprite % 2 == 0) {
      const int band_left = (kScreenPArtFaceWidth - kScreenPArtPlateBandWidth) / 2;
      face.Disc(75.0f, 30.0f, 15.0f, kArtGold)
          .Gradient(band_left, kScreenPArtPlateBandTop, kScreenPArtPlateBandWidth, kScreenPArtPlateBandHeight, darker,
                    dark)
          .Frame(band_left, kScreenPArtPlateBandTop, kScreenPArtPlateBandWidth, kScreenPArtPlateBandHeight, 1, kArtGold)
          .Text("SKILL", 75.0f, 168.0f, 22, Rgba{255, 255, 255, 255});
    } else {
      for (int row = 0; row < kScreenPArtBackRows; ++row) {
        for (int column = 0; column < 3; ++column) {
          face.Disc(35.0f + kScreenPArtBackStep * column, kScreenPArtBackStep * (row + 1), kScreenPArtBackRadius,
                    Rgba{255, 255, 255, 90});
        }
      }
    }
    pictures.push_back(PictureTexture(face));
  }
  Canvas glow(190, 250);
  glow.Frame(0, 0, 190, 250, 6, Rgba{255, 230, 150, 120}).Frame(6, 6, 178, 238, 4, Rgba{255, 230, 150, 60});
  pictures.push_back(PictureTexture(glow));
  return pictures;
}

// An image showing card picture `picture` (texture 30 + picture) centred at the card's place, depth z.
SheetImagePlan ScreenPArtCardImage(const std::vector<PackageTexture>& pictures, int32_t picture, float z) {
  SheetImagePlan image{kScreenPArtImageFrames, {}, {}};
  ShowPicture(image, pictures.at(static_cast<size_t>(picture)).size, kScreenPArtCardWhites + picture,
              kScreenPArtCentreX, kScreenPArtCardY, z);
  return image;
}

}  // namespace

std::vector<uint8_t> ScreenPCardSheet() {
  const std::vector<PackageTexture> pictures = ScreenPArtCardPictures();
  std::vector<SheetImagePlan> images;
  for (int32_t i = 0; i < kScreenPArtCardImages; ++i) {  // the card's overlays draw nothing
    SheetImagePlan image{kScreenPArtImageFrames, Vec4{0.0f, 0.0f, 0.0f, 1.0f}, {}};
    image.corner0 = image.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    image.texture = 0;
    images.push_back(image);
  }
  for (int32_t sprite = 0; sprite < kScreenPArtCardFaces; ++sprite) {
    images[static_cast<size_t>(sprite)] = ScreenPArtCardImage(pictures, sprite, 0.4f);
  }
  // The effect's element stands at a place of its own, to which its sprites' places are added: the glow stands
  // around the card.
  for (const int32_t sprite : kScreenPArtCardEffects) {
    SheetImagePlan effect = ScreenPArtCardImage(pictures, kScreenPArtCardFaces, 0.5f);
    effect.position =
        Vec4{effect.position.x - widgets::kSkillCardEffectX, effect.position.y - widgets::kSkillCardEffectY,
             effect.position.z - widgets::kSkillCardEffectZ, 1.0f};
    images[static_cast<size_t>(sprite)] = effect;
  }
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> ScreenPCardPackage() {
  return TexturePackageFile(kScreenPArtCardWhites, kScreenPArtCardWhiteSize, ScreenPArtCardPictures());
}

std::vector<uint8_t> ScreenPPictureSheet() {
  const std::vector<PackageTexture> pictures = ScreenPArtPictures();
  // 0 the opening, 1 unused, 2 the leaving, 3 the second sprite (the card shown, waiting for a press).
  return PlannedSheetBytes({ScreenPArtShown(pictures, kScreenPArtBanner, 1.0f),
                            ScreenPArtShown(pictures, kScreenPArtBanner, 1.0f),
                            ScreenPArtShown(pictures, kScreenPArtBanner, 0.5f), ScreenPArtPromptShown(pictures)});
}

std::vector<uint8_t> ScreenPPicturePackage() { return TexturePackageFile(ScreenPArtPictures()); }

std::vector<ImageWord> ScreenPImageWords() {
  return {{kScreenPSecondSpriteTime, std::bit_cast<uint32_t>(kScreenPArtSecondSpriteTime)}};
}

}  // namespace qvr1::testing
