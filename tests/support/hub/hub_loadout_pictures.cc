#include "tests/support/hub/hub_loadout_pictures.h"

#include <cstddef>

#include "game/frontend/hub/loadout/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_art.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kLoadoutArtSlots = 7;

// The panels: the fighter's at the left, the skills' at the right, both above the caption band that the editor
// draws with its information panel in it; the prompts below the band, on the layout's last 20 units. The editor
// draws the slots' column at the skills' panel's left end: the gauge, then slot k's icon, picture and frame on the
// slot's line, all left of x 500, where the skill chooser's plate and grid and the skill card, which the editor opens
// over the panel's right part, begin (the hub's catalogue shows the same chooser there).
constexpr float kLoadoutArtTop = 52.0f, kLoadoutArtBottom = kCaptionBandTop - 8.0f;
constexpr float kLoadoutArtFighterX = 246.0f, kLoadoutArtFighterWidth = 212.0f;
constexpr float kLoadoutArtSlotsLeft = loadout::kGaugeX - 12.0f, kLoadoutArtSlotsRight = 870.0f;
constexpr float kLoadoutArtPortraitY = 230.0f;  // where the fighter's portrait is centred
constexpr float kLoadoutArtFloorY = 350.0f;     // the floor's centre, under the portrait's feet
constexpr int kLoadoutArtPromptWidth = 280, kLoadoutArtPromptHeight = 18;
constexpr float kLoadoutArtPromptY = kCaptionBandBottom + 10.0f;
constexpr float kLoadoutArtChooserLeft = 500.0f;
// A slot's frame: from right of the gauge round the icon and the picture, up to the chooser.
constexpr float kLoadoutArtFrameLeft = loadout::kPanelX - 16.0f;
constexpr int kLoadoutArtFrameWidth = static_cast<int>(kLoadoutArtChooserLeft - kLoadoutArtFrameLeft),
              kLoadoutArtFrameHeight = 38;
constexpr float kLoadoutArtFrameShift = kLoadoutArtFrameLeft + kLoadoutArtFrameWidth / 2.0f - loadout::kPanelX;
// The gauge's bed: one cell round the gauge's two lines for each of the seven units, which the gauge's segments
// fill as the skills take them (a skill as many units as it costs), so that the panel shows the slots' room while
// no skill takes it.
constexpr int32_t kLoadoutArtUnits = 7;
constexpr float kLoadoutArtBedLeft = loadout::kGaugeX - 4.0f;
constexpr int kLoadoutArtBedWidth = static_cast<int>(loadout::kGaugeLineGap) + 8,
              kLoadoutArtBedHeight = static_cast<int>(kLoadoutArtUnits * loadout::kCostUnit);
constexpr Rgba kLoadoutArtBedEdge{150, 160, 200, 255};

enum LoadoutArtPicture : int32_t {
  kLoadoutArtHeading,
  kLoadoutArtFighterPanel,
  kLoadoutArtSlotsPanel,
  kLoadoutArtFloor,
  kLoadoutArtPlayerTag,
  kLoadoutArtGaugeBed,
  kLoadoutArtBrowsePromptA,
  kLoadoutArtBrowsePromptB,
  kLoadoutArtEditPromptA,
  kLoadoutArtEditPromptB,
  kLoadoutArtFirstFrame,  // slot k plain, then under the cursor
};

Canvas LoadoutArtPanel(float width, const char* title) {
  Canvas panel(static_cast<int>(width), static_cast<int>(kLoadoutArtBottom - kLoadoutArtTop));
  panel.Gradient(0, 0, panel.width(), panel.height(), Rgba{24, 36, 84, 215}, Rgba{10, 14, 40, 215})
      .Frame(0, 0, panel.width(), panel.height(), 3, kArtGold)
      .Text(title, width / 2.0f, 14.0f, 14, kArtGold);
  return panel;
}

Canvas LoadoutArtPrompt(const char* text) {
  Canvas prompt(kLoadoutArtPromptWidth, kLoadoutArtPromptHeight);
  prompt.Gradient(0, 0, kLoadoutArtPromptWidth, kLoadoutArtPromptHeight, Rgba{0, 0, 0, 150}, Rgba{0, 0, 0, 150})
      .Text(text, kLoadoutArtPromptWidth / 2.0f, kLoadoutArtPromptHeight / 2.0f, 13, kArtWhite);
  return prompt;
}

std::vector<PackageTexture> LoadoutArtPictures() {
  std::vector<PackageTexture> pictures;
  Canvas heading(360, 40);
  heading.Text("LOADOUT", 180.0f, 20.0f, 28, kArtGold);
  pictures.push_back(PictureTexture(heading));
  pictures.push_back(PictureTexture(LoadoutArtPanel(kLoadoutArtFighterWidth, "FIGHTER")));
  pictures.push_back(PictureTexture(LoadoutArtPanel(kLoadoutArtSlotsRight - kLoadoutArtSlotsLeft, "SKILL SLOTS")));
  Canvas floor(220, 60);
  for (int ring = 0; ring < 4; ++ring) {
    floor.Disc(110.0f, 30.0f, 26.0f - 6.0f * ring, Rgba{250, 200, 70, static_cast<uint8_t>(40 + 30 * ring)});
  }
  pictures.push_back(PictureTexture(floor));
  Canvas tag(120, 24);
  tag.Gradient(0, 0, 120, 24, Rgba{200, 60, 50, 255}, Rgba{110, 20, 20, 255})
      .Frame(0, 0, 120, 24, 1, kArtWhite)
      .Text("PLAYER 1", 60.0f, 12.0f, 14, kArtWhite);
  pictures.push_back(PictureTexture(tag));
  Canvas bed(kLoadoutArtBedWidth, kLoadoutArtBedHeight);
  const auto unit = static_cast<int>(loadout::kCostUnit), gap = static_cast<int>(loadout::kGaugeGap);
  for (int32_t k = 0; k < kLoadoutArtUnits; ++k)
    bed.Frame(0, k * unit, kLoadoutArtBedWidth, unit - gap, 2, kLoadoutArtBedEdge);
  pictures.push_back(PictureTexture(bed));
  pictures.push_back(PictureTexture(LoadoutArtPrompt("A  edit the slots")));
  pictures.push_back(PictureTexture(LoadoutArtPrompt("Y  back to the hub")));
  pictures.push_back(PictureTexture(LoadoutArtPrompt("A  add a skill    B  take it out")));
  pictures.push_back(PictureTexture(LoadoutArtPrompt("X  details    Y  done")));
  for (int32_t slot = 0; slot < kLoadoutArtSlots; ++slot) {
    for (const bool cursor : {false, true}) {
      Canvas frame(kLoadoutArtFrameWidth, kLoadoutArtFrameHeight);
      frame.Frame(0, 0, kLoadoutArtFrameWidth, kLoadoutArtFrameHeight, cursor ? 3 : 1,
                  cursor ? kArtGold : Rgba{150, 160, 200, 255});
      pictures.push_back(PictureTexture(frame));
    }
  }
  return pictures;
}

}  // namespace

std::vector<uint8_t> HubLoadoutSheet() {
  const std::vector<PackageTexture> pictures = LoadoutArtPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  const auto show = [&](int32_t image, int32_t picture, float x, float y, float z) {
    HubArtPlace(images[static_cast<size_t>(image)], pictures, picture, x, y, z);
  };
  const float panel_y = (kLoadoutArtTop + kLoadoutArtBottom) / 2.0f;
  show(0, kLoadoutArtHeading, 480.0f, 28.0f, 0.5f);
  show(1, kLoadoutArtFighterPanel, kLoadoutArtFighterX, panel_y, 0.9f);
  // The skills' panel lies behind the slots, which the editor draws at depths 99 to 101.
  show(2, kLoadoutArtSlotsPanel, (kLoadoutArtSlotsLeft + kLoadoutArtSlotsRight) / 2.0f, panel_y, 110.0f);
  // Image 3, the slots' second background, draws the gauge's bed between the panel and the slots.
  show(3, kLoadoutArtGaugeBed, kLoadoutArtBedLeft + kLoadoutArtBedWidth / 2.0f,
       loadout::kGaugeStart + kLoadoutArtBedHeight / 2.0f, 105.0f);
  // Image 4 is where the portrait is centred; it draws the floor at the fighter's feet.
  HubArtPlaceAround(images[4], pictures, kLoadoutArtFloor, Vec4{kLoadoutArtFighterX, kLoadoutArtPortraitY, 0.8f, 1.0f},
                    kLoadoutArtFighterX, kLoadoutArtFloorY, 0.85f);
  show(5, kLoadoutArtPlayerTag, kLoadoutArtFighterX, 86.0f, 0.6f);
  // The prompts: each browsing one comes in (alpha from its image) and then stands.
  const float prompt_a = kLoadoutArtFighterX, prompt_b = 656.0f;
  show(loadout::kPromptBrowseFirst, kLoadoutArtBrowsePromptA, prompt_a, kLoadoutArtPromptY, 0.6f);
  show(loadout::kPromptBrowseFirst + 1, kLoadoutArtBrowsePromptA, prompt_a, kLoadoutArtPromptY, 0.6f);
  show(loadout::kPromptEditFirst, kLoadoutArtEditPromptA, prompt_a, kLoadoutArtPromptY, 0.6f);
  show(loadout::kPromptBrowseSecond, kLoadoutArtBrowsePromptB, prompt_b, kLoadoutArtPromptY, 0.6f);
  show(loadout::kPromptBrowseSecond + 1, kLoadoutArtBrowsePromptB, prompt_b, kLoadoutArtPromptY, 0.6f);
  show(loadout::kPromptEditSecond, kLoadoutArtEditPromptB, prompt_b, kLoadoutArtPromptY, 0.6f);
  images[loadout::kPromptBrowseFirst].colour.w = 0.6f;
  images[loadout::kPromptBrowseSecond].colour.w = 0.6f;
  // The slots' frames stand on the slot's place (the editor's), reaching right over its picture.
  for (int32_t slot = 0; slot < kLoadoutArtSlots; ++slot) {
    for (int32_t cursor = 0; cursor < 2; ++cursor) {
      show(loadout::kFrameFirstSprite + 2 * slot + cursor, kLoadoutArtFirstFrame + 2 * slot + cursor,
           kLoadoutArtFrameShift, 0.0f, 0.0f);
    }
  }
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubLoadoutPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, LoadoutArtPictures());
}

}  // namespace qvr1::testing
