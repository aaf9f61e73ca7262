#include "tests/support/start/start_screen_pictures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/frontend/start_screen/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {
namespace {

namespace ss = start_screen;

constexpr float kTitleCentreX = 480.0f;  // the middle of the 960-wide layout (a 16:9 output shows 82 to 878)
// The backdrop lies behind the caption band (1.5), which lies behind the captions the screen draws in it.
constexpr float kStartScreenBackdropDepth = 2.0f;

// The intro set's pictures: the START prompt, the backdrop (stretched over the
// screen), the title.
std::vector<PackageTexture> IntroPictures() {
  const StartScreenPicture& p = kStartScreenPrompt;
  Canvas prompt(p.width, p.height);
  prompt.Text("PRESS START", p.width / 2.0f, p.height / 2.0f, 26, p.ink);
  Canvas backdrop(900, 448);
  backdrop.Gradient(0, 0, 900, 300, kStartScreenSky, Rgba{70, 30, 110, 255})
      .Gradient(0, 300, 900, 148, Rgba{70, 30, 110, 255}, Rgba{20, 8, 30, 255})
      .Gradient(0, 298, 900, 3, kArtGold, kArtGold);
  const StartScreenPicture& t = kStartScreenTitle;
  Canvas title(t.width, t.height);
  title.Text("QVR1", t.width / 2.0f, 46.0f, 96, t.ink)
      .Text("test game data", t.width / 2.0f, 98.0f, 20, Rgba{210, 210, 240, 255});
  return {PictureTexture(prompt), PictureTexture(backdrop), PictureTexture(title)};
}

std::vector<PicturePlace> IntroPlaces(size_t images) {
  std::vector<PicturePlace> places = {{0, kStartScreenPrompt.x, kStartScreenPrompt.y, 0.7f},
                                      {-1, 0.0f, 0.0f, 0.0f},
                                      {1, kTitleCentreX, 224.0f, kStartScreenBackdropDepth},
                                      {2, kStartScreenTitle.x, kStartScreenTitle.y, 0.8f}};
  places.resize(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  return places;
}

// The menu's panel, around its heading and items, lies wholly under the window of the dialogs its items open (the
// window's top edge is at 210), so that none of its frame shows above them.
constexpr int kMenuPanelWidth = 280, kMenuPanelHeight = 146;
constexpr float kMenuPanelY = 287.0f;

constexpr const char* kTitleItemLabels[3] = {"NEW GAME", "LOAD GAME", "CONTINUE"};

// The menu set's pictures: the three item plates, the cursor highlight, the
// menu's panel, the cursor bar, the heading and a gold rule.
std::vector<PackageTexture> MenuPictures() {
  std::vector<PackageTexture> pictures;
  for (const char* label : kTitleItemLabels) {
    pictures.push_back(PictureTexture(LabelPlate(kStartScreenItemWidth, kStartScreenItemHeight, label,
                                                 Rgba{60, 80, 170, 255}, Rgba{20, 30, 90, 255})));
  }
  Canvas highlight(212, 36);
  highlight.Frame(0, 0, 212, 36, 3, kArtGold);
  Canvas panel(kMenuPanelWidth, kMenuPanelHeight, Rgba{0, 0, 0, 150});
  panel.Frame(0, 0, kMenuPanelWidth, kMenuPanelHeight, 2, Rgba{180, 180, 220, 255});
  Canvas bar(240, 30);
  bar.Gradient(0, 0, 240, 30, Rgba{250, 200, 70, 40}, Rgba{250, 200, 70, 160});
  Canvas heading(240, 30);
  heading.Text("MAIN MENU", 120.0f, 15.0f, 22, kArtGold);
  Canvas rule(400, 4, kArtGold);
  for (const Canvas* canvas : {&highlight, &panel, &bar, &heading, &rule}) pictures.push_back(PictureTexture(*canvas));
  return pictures;
}

std::vector<PicturePlace> MenuPlaces(size_t images) {
  constexpr int32_t kHighlight = 3, kPanel = 4, kBar = 5, kHeading = 6, kRule = 7;
  const PicturePlace highlight{kHighlight, kTitleCentreX, kStartScreenItemY[0], 0.3f};
  const PicturePlace panel{kPanel, kTitleCentreX, kMenuPanelY, 0.6f};
  const PicturePlace bar{kBar, kTitleCentreX, kStartScreenItemY[0], 0.5f};
  // The bar opens where the title's cursor starts: on the last item of three, which the screen moves up a row
  // (by the loop's places at the last two items) when the menu has two.
  const PicturePlace opening_bar{kBar, kTitleCentreX, kStartScreenItemY[2], 0.5f};
  const PicturePlace heading{kHeading, kTitleCentreX, 229.0f, 0.4f};
  const PicturePlace rule{kRule, kTitleCentreX, 190.0f, 0.4f};
  const auto faded = [](PicturePlace place, float alpha) {
    place.alpha = alpha;
    return place;
  };
  std::vector<PicturePlace> places = {
      {0, kTitleCentreX, kStartScreenItemY[0], 0.4f},  // 0-2: the items
      {1, kTitleCentreX, kStartScreenItemY[1], 0.4f},
      {2, kTitleCentreX, kStartScreenItemY[2], 0.4f},
      highlight,  // 3: its opening, 4: its loop, 5: its leaving
      highlight,
      faded(highlight, 0.5f),
      {0, kTitleCentreX, kStartScreenItemY[0], 0.4f, 0.5f},  // 6, 7: the first items closing
      {1, kTitleCentreX, kStartScreenItemY[1], 0.4f, 0.5f},
      faded(panel, 0.6f),  // 8-10: the panel's opening, loop and closing
      panel,
      faded(panel, 0.4f),
      faded(opening_bar, 0.6f),  // 11: the bar's opening, 12: its closing, 13-15: its loop at each item
      faded(bar, 0.4f),
      bar,
      {-1, kTitleCentreX, kStartScreenItemY[1], 0.5f},
      {-1, kTitleCentreX, kStartScreenItemY[2], 0.5f},
      faded(heading, 0.6f),  // 16-18: the heading's opening, loop and closing
      heading,
      faded(heading, 0.4f),
      faded(rule, 0.6f),  // 19-21: the rule's
      rule,
      faded(rule, 0.4f),
      // 22, 23: the bar and the highlight closing on the first item, whose new record the start follows (the
      // screen shows them whatever the menu's count of items, and a menu of two has no third item to close).
      faded(bar, 0.4f),
      faded(highlight, 0.5f),
  };
  places.resize(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  return places;
}

std::vector<PackageTexture> TitleSetPictures(int32_t set) {
  switch (set) {
    case ss::kIntroSet:
      return IntroPictures();
    case ss::kMenuSet:
      return MenuPictures();
  }
  throw std::invalid_argument("the start screen has no sprite set " + std::to_string(set));
}

}  // namespace

std::vector<uint8_t> StartScreenPictureSheet(int32_t set, const StartScreenSheets& sheets) {
  const std::vector<PackageTexture> pictures = TitleSetPictures(set);
  const std::vector<int32_t>& lengths = set == ss::kIntroSet ? sheets.intro : sheets.menu;
  const std::vector<PicturePlace> places =
      set == ss::kIntroSet ? IntroPlaces(lengths.size()) : MenuPlaces(lengths.size());
  std::vector<SheetImagePlan> plans;
  for (size_t i = 0; i < lengths.size(); ++i) plans.push_back(PlacedPicture(lengths[i], places[i], pictures));
  if (set == ss::kIntroSet && lengths.size() > 1) {
    plans[1].keys = {{0, 0.0f}, {sheets.music_delay, 0.0f}, {std::max(sheets.music_delay, lengths[1]), 0.0f}};
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> StartScreenPicturePackage(int32_t set) { return TexturePackageFile(TitleSetPictures(set)); }

std::vector<uint8_t> StartScreenCaptionPackage() {
  constexpr const char* kCaptions[ss::kStartCaption + 1] = {"Start a new record", "Load a record from a storage device",
                                                            "Continue with the signed-in profile",
                                                            "Press START to begin"};
  std::vector<PackageTexture> captions;
  for (const char* caption : kCaptions) {
    Canvas canvas(440, 26);
    canvas.Text(caption, 220.0f, 13.0f, 18, kCaptionBandInk);
    captions.push_back(PictureTexture(canvas));
  }
  return TexturePackageFile(captions);
}

}  // namespace qvr1::testing
