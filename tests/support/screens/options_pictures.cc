#include "tests/support/screens/options_pictures.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "game/frontend/options/shared/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kOptionsArtImages = 150;
constexpr int32_t kOptionsArtCaptions = 68;  // the module's own textures; the pictures follow them
constexpr int32_t kOptionsArtFrames = 6;
// The module lays out its top menu, its pages and the display page's views on
// the 960-wide layout of the screens (a 16:9 output shows 82 to 878 and 448 rows).
constexpr float kOptionsArtCentreX = 480.0f;

constexpr Rgba kOptionsArtNight{10, 16, 40, 210};
constexpr Rgba kOptionsArtDusk{34, 52, 110, 210};

// Depths: nearer is smaller; the module's background lies at 100.
constexpr float kOptionsArtBackdropDepth = 90.0f;
constexpr float kOptionsArtPanelDepth = 80.0f;
constexpr float kOptionsArtHelpDepth = 70.0f;
constexpr float kOptionsArtPlateDepth = 50.0f;
constexpr float kOptionsArtOverlayDepth = 49.0f;
constexpr float kOptionsArtMarkDepth = 47.0f;

// The places of the layout: the heading, the top menu's column, the pages'
// rows (plates from a left edge, values centred between two arrows), the
// help box and the display page's level gauge.
constexpr float kOptionsArtHeadingY = 44.0f;
constexpr float kOptionsArtItemY = 112.0f;
constexpr float kOptionsArtItemStep = 44.0f;
constexpr float kOptionsArtRightArrowX = 682.0f;
constexpr float kOptionsArtHelpY = 404.0f;
constexpr float kOptionsArtLevelY = 380.0f;
constexpr int kOptionsArtSidePanelWidth = 330, kOptionsArtSidePanelHeight = 352;

float OptionsArtRowY(int32_t row) { return kOptionsRowY + kOptionsRowStep * static_cast<float>(row); }

// The module's textures, by their number: what each caption says and how it looks.
enum class OptionsCaptionKind { kNone, kHeading, kPlate, kValue };
struct OptionsCaption {
  OptionsCaptionKind kind;
  const char* text;
};

constexpr OptionsCaption kOptionsArtNone{OptionsCaptionKind::kNone, ""};
constexpr OptionsCaption OptionsArtPlate(const char* text) { return {OptionsCaptionKind::kPlate, text}; }
constexpr OptionsCaption OptionsArtValue(const char* text) { return {OptionsCaptionKind::kValue, text}; }

constexpr std::array<OptionsCaption, kOptionsArtCaptions> kOptionsArtCaptionTable = {{
    {OptionsCaptionKind::kHeading, "OPTIONS"},
    // 1-6: the top menu's items, which head their pages too
    OptionsArtPlate("RULES"),
    OptionsArtPlate("DATA"),
    OptionsArtPlate("CONTROLLER"),
    OptionsArtPlate("DISPLAY"),
    OptionsArtPlate("SOUND"),
    OptionsArtPlate("EXIT"),
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    OptionsArtPlate("BACK"),  // 11: the data and display pages' last row
    // 12-23: the rows of the rules, data, display and sound pages
    OptionsArtPlate("MODE 1 LEVEL"),
    OptionsArtPlate("VERSUS LEVEL"),
    OptionsArtPlate("TIME LIMIT"),
    OptionsArtPlate("SAVE"),
    OptionsArtPlate("LOAD"),
    OptionsArtPlate("BRIGHTNESS"),
    OptionsArtPlate("SCREEN POSITION"),
    OptionsArtPlate("OUTPUT"),
    OptionsArtPlate("MUSIC"),
    OptionsArtPlate("EFFECTS"),
    OptionsArtPlate("STAGE CHOICE"),
    OptionsArtPlate("BACK"),
    // 24-43: the values of the rules and sound pages
    OptionsArtValue("EASY"),
    OptionsArtValue("NORMAL"),
    OptionsArtValue("HARD"),
    OptionsArtValue("EXPERT"),
    OptionsArtValue("MASTER"),
    OptionsArtValue("EASY"),
    OptionsArtValue("NORMAL"),
    OptionsArtValue("HARD"),
    OptionsArtValue("EXPERT"),
    OptionsArtValue("MASTER"),
    OptionsArtValue("30"),
    OptionsArtValue("45"),
    OptionsArtValue("60"),
    OptionsArtValue("99"),
    OptionsArtValue("NO LIMIT"),
    OptionsArtValue("OFF"),
    OptionsArtValue("ON"),
    kOptionsArtNone,
    OptionsArtValue("SURROUND"),
    OptionsArtValue("STEREO"),
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    kOptionsArtNone,
    // 52-53: the controller page's rows, 56-65: their values and the buttons' names
    OptionsArtPlate("CONTROL TYPE"),
    OptionsArtPlate("VIBRATION"),
    kOptionsArtNone,
    kOptionsArtNone,
    OptionsArtValue("OFF"),
    OptionsArtValue("ON"),
    OptionsArtValue("TYPE A"),
    OptionsArtValue("TYPE B"),
    OptionsArtValue("TYPE C"),
    OptionsArtValue("TYPE D"),
    OptionsArtValue("LT"),
    OptionsArtValue("RT"),
    OptionsArtValue("START"),
    OptionsArtValue("---"),
    kOptionsArtNone,
    kOptionsArtNone,
}};

Canvas OptionsArtCaption(const OptionsCaption& caption) {
  switch (caption.kind) {
    case OptionsCaptionKind::kHeading: {
      Canvas heading(360, 50);
      heading.Text(caption.text, 180.0f, 25.0f, 36, kArtGold);
      return heading;
    }
    case OptionsCaptionKind::kPlate:
      return LabelPlate(kOptionsPlateWidth, kOptionsPlateHeight, caption.text, Rgba{70, 100, 190, 255},
                        Rgba{24, 34, 96, 255});
    case OptionsCaptionKind::kValue:
      return LabelPlate(kOptionsValueWidth, kOptionsValueHeight, caption.text, Rgba{40, 50, 70, 255},
                        Rgba{14, 18, 30, 255});
    case OptionsCaptionKind::kNone:
      break;
  }
  return Canvas(4, 4);
}

// The pictures after the captions, in package order.
enum OptionsArtPicture : int32_t {
  kOptionsArtBackdrop = kOptionsArtCaptions,
  kOptionsArtHelpBox,
  kOptionsArtRulesPanel,
  kOptionsArtSoundPanel,
  kOptionsArtLeftArrow,
  kOptionsArtLeftArrowLit,
  kOptionsArtRightArrow,
  kOptionsArtRightArrowLit,
  kOptionsArtGaugeBar,
  kOptionsArtKnob,
  kOptionsArtKnobLit,
  kOptionsArtLevelGauge,
  kOptionsArtLevelPanel,
  kOptionsArtLevelKnob,
  kOptionsArtLevelKnobOutline,
  kOptionsArtSidePanel,
  kOptionsArtSaveNote,
  kOptionsArtLoadNote,
  kOptionsArtTestPicture,
  // The controller page's: the sides' caption with the page's keys, the custom type's marker, the box of each
  // assignment row (its button's name on the left), and each action's icon (drawn on the box's right half).
  kOptionsArtPadCaption,
  kOptionsArtPadMarker,
  kOptionsArtPadFirstRow,
  kOptionsArtPadFirstIcon = kOptionsArtPadFirstRow + 8,
};

// The controller page's assignment rows: the button each row d shows (the page shows button r in row 1, 3, 0, 2, 6,
// 4, 5, 7), and where its box stands from the side's panel centre: the shoulders and triggers left and right of the
// controller picture's top, the face buttons down its right; the page shifts each row by its index (the side B's A
// row 8 higher), which its anchor takes back.
struct OptionsArtPadRow {
  const char* button;
  float x, y;              // the box's centre from the panel's centre
  float shift_x, shift_y;  // the page's shift of the row
};
constexpr OptionsArtPadRow kOptionsArtPadRows[8] = {
    {"LB", -122.0f, -115.0f, -options::kPadShiftXB, -options::kPadShiftYB},
    {"LT", -122.0f, -135.0f, -options::kPadShiftXB, -options::kPadShiftYB},
    {"RB", 122.0f, -115.0f, 0.0f, -options::kPadShiftYB},
    {"RT", 122.0f, -135.0f, 0.0f, -options::kPadShiftYB},
    {"B", 122.0f, -75.0f, 0.0f, options::kPadShiftYB},
    {"A", 122.0f, -29.0f, 0.0f, options::kPadShiftYB},
    {"Y", 122.0f, -95.0f, -options::kPadShiftXA, options::kPadShiftYA},
    {"X", 122.0f, -55.0f, -options::kPadShiftXA, options::kPadShiftYA},
};
constexpr int kOptionsArtPadBoxWidth = 64, kOptionsArtPadBoxHeight = 18;
// The icons of the action values, images 56 to 65 (the page's icon of a value: 1 56, 2 57, 4 58, 8 59, 3 60, 5 61,
// 6 62, 7 63, 15 64, any other 65): the command buttons the value holds, one bit each.
constexpr std::array<const char*, 10> kOptionsArtPadIcons = {"1",   "2",   "3",     "4",   "1+2",
                                                             "1+3", "2+3", "1+2+3", "ALL", "-"};

Canvas OptionsArtPanel(int width, int height) {
  Canvas panel(width, height);
  panel.Gradient(0, 0, width, height, kOptionsArtDusk, kOptionsArtNight)
      .Frame(0, 0, width, height, 3, kArtGold)
      .Frame(6, 6, width - 12, height - 12, 1, Rgba{250, 200, 70, 120});
  return panel;
}

// An arrow head pointing left or right, row by row.
Canvas OptionsArtArrow(bool right, Rgba colour) {
  constexpr int kWidth = 18, kHeight = 26;
  Canvas arrow(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const int reach = kWidth - std::abs(2 * y + 1 - kHeight) * kWidth / kHeight;
    arrow.Gradient(right ? 0 : kWidth - reach, y, reach, 1, colour, colour);
  }
  return arrow;
}

Canvas OptionsArtNote(const char* first_line, const char* second_line) {
  Canvas note = OptionsArtPanel(440, 76);
  note.Text(first_line, 220.0f, 26.0f, 20, kArtWhite).Text(second_line, 220.0f, 52.0f, 16, kArtGold);
  return note;
}

// The display views' backdrop, as wide as the layout: grey steps over a colour bar, between the layout view's centre
// panel (to y 76) and its captions and corner panels (from 334), and clear of the level view's panel (from 338).
// The steps' greys rise as the square of their number, from 4 to 255: through the default level's gamma that
// brightens the darks, the darkest stands just over the black ground and the others about evenly apart.
Canvas OptionsArtTestPicture() {
  Canvas picture(960, 448, Rgba{0, 0, 0, 255});
  constexpr int kDarkest = 4, kLast = kOptionsChartSteps - 1;
  for (int step = 0; step < kOptionsChartSteps; ++step) {
    const auto grey = static_cast<uint8_t>(kDarkest + (255 - kDarkest) * step * step / (kLast * kLast));
    picture.Gradient(step * kOptionsChartStepWidth, kOptionsChartTop, kOptionsChartStepWidth, kOptionsChartHeight,
                     Rgba{grey, grey, grey, 255}, Rgba{grey, grey, grey, 255});
  }
  constexpr std::array<Rgba, 6> kBars = {{{220, 40, 40, 255},
                                          {240, 200, 40, 255},
                                          {60, 190, 60, 255},
                                          {40, 190, 220, 255},
                                          {50, 70, 220, 255},
                                          {200, 60, 200, 255}}};
  for (size_t bar = 0; bar < kBars.size(); ++bar)
    picture.Gradient(static_cast<int>(bar) * 160, 284, 160, 36, kBars[bar], kBars[bar]);
  return picture;
}

// The level view's own panel: its heading over the level gauge (drawn where the gauge's bar lies, so that the
// knob's travel matches it) and its keys under it. The layout view shares the backdrop, not this.
constexpr int kOptionsArtLevelGaugeWidth = 340, kOptionsArtLevelGaugeHeight = 16;
constexpr int kOptionsArtLevelPanelWidth = 520, kOptionsArtLevelPanelHeight = 84;

// The level gauge, a grey ramp in a black frame, with its top-left corner at (left, top).
void OptionsArtDrawLevelGauge(Canvas& canvas, int left, int top) {
  canvas.Gradient(left, top, kOptionsArtLevelGaugeWidth, kOptionsArtLevelGaugeHeight, Rgba{0, 0, 0, 255},
                  Rgba{0, 0, 0, 255});
  for (int x = 0; x < kOptionsArtLevelGaugeWidth - 4; ++x) {
    const auto grey = static_cast<uint8_t>(x * 255 / (kOptionsArtLevelGaugeWidth - 5));
    canvas.Gradient(left + 2 + x, top + 2, 1, kOptionsArtLevelGaugeHeight - 4, Rgba{grey, grey, grey, 255},
                    Rgba{grey, grey, grey, 255});
  }
}

Canvas OptionsArtLevelPanel() {
  Canvas panel(kOptionsArtLevelPanelWidth, kOptionsArtLevelPanelHeight, Rgba{10, 16, 40, 200});
  panel.Frame(0, 0, kOptionsArtLevelPanelWidth, kOptionsArtLevelPanelHeight, 2, kArtGold)
      .Text("ADJUST UNTIL EVERY STEP SHOWS", kOptionsArtLevelPanelWidth / 2.0f, 16.0f, 18, kArtWhite)
      .Text("HOLD LEFT/RIGHT: THE LEVEL   BACK: RESET   A: DONE", kOptionsArtLevelPanelWidth / 2.0f, 68.0f, 13,
            kArtGold);
  OptionsArtDrawLevelGauge(panel, (kOptionsArtLevelPanelWidth - kOptionsArtLevelGaugeWidth) / 2,
                           (kOptionsArtLevelPanelHeight - kOptionsArtLevelGaugeHeight) / 2);
  return panel;
}

std::vector<PackageTexture> OptionsArtPictures() {
  std::vector<PackageTexture> pictures;
  for (const OptionsCaption& caption : kOptionsArtCaptionTable)
    pictures.push_back(PictureTexture(OptionsArtCaption(caption)));
  Canvas backdrop(960, 448);
  backdrop.Gradient(0, 0, 960, 448, Rgba{36, 54, 100, 255}, Rgba{6, 10, 26, 255})
      .Gradient(0, 0, 960, 80, Rgba{20, 30, 70, 255}, Rgba{10, 14, 36, 255})
      .Gradient(0, 80, 960, 3, kArtGold, kArtGold);
  for (int i = 0; i < 8; ++i)
    backdrop.Disc(140.0f + 96.0f * static_cast<float>(i), 250.0f + 36.0f * static_cast<float>(i % 3), 30.0f,
                  Rgba{90, 130, 200, 40});
  pictures.push_back(PictureTexture(backdrop));
  // The help line's box is light: the animated sprites draw their pictures darkened (the module makes them at
  // brightness 0), so the lines are dark on it.
  Canvas help_box(640, 44);
  help_box.Gradient(0, 0, 640, 44, Rgba{250, 240, 210, 255}, Rgba{215, 200, 160, 255})
      .Frame(0, 0, 640, 44, 3, kArtGold);
  pictures.push_back(PictureTexture(help_box));
  pictures.push_back(PictureTexture(OptionsArtPanel(560, 240)));
  pictures.push_back(PictureTexture(OptionsArtPanel(560, 196)));
  for (const bool right : {false, true}) {
    pictures.push_back(PictureTexture(OptionsArtArrow(right, Rgba{200, 170, 90, 255})));
    pictures.push_back(PictureTexture(OptionsArtArrow(right, Rgba{255, 240, 150, 255})));
  }
  Canvas gauge(176, 12);
  gauge.Gradient(0, 0, 176, 12, Rgba{20, 24, 40, 255}, Rgba{60, 70, 100, 255})
      .Frame(0, 0, 176, 12, 1, Rgba{200, 200, 220, 255});
  for (int tick = 0; tick <= 10; ++tick) gauge.Gradient(8 + tick * 16, 3, 1, 6, kArtGold, kArtGold);
  pictures.push_back(PictureTexture(gauge));
  Canvas knob(20, 26);
  knob.Gradient(2, 0, 16, 26, Rgba{250, 220, 120, 255}, Rgba{170, 120, 30, 255}).Frame(2, 0, 16, 26, 1, kArtWhite);
  pictures.push_back(PictureTexture(knob));
  Canvas knob_lit(20, 26);
  knob_lit.Gradient(0, 0, 20, 26, Rgba{255, 250, 200, 255}, Rgba{250, 190, 60, 255}).Frame(0, 0, 20, 26, 2, kArtWhite);
  pictures.push_back(PictureTexture(knob_lit));
  Canvas level(kOptionsArtLevelGaugeWidth, kOptionsArtLevelGaugeHeight);
  OptionsArtDrawLevelGauge(level, 0, 0);
  pictures.push_back(PictureTexture(level));
  pictures.push_back(PictureTexture(OptionsArtLevelPanel()));
  Canvas level_knob(14, 30);
  level_knob.Gradient(0, 0, 14, 30, kArtGold, Rgba{170, 120, 30, 255}).Frame(0, 0, 14, 30, 2, kArtWhite);
  pictures.push_back(PictureTexture(level_knob));
  // Pure white, the one colour that no level's gamma darkens.
  Canvas level_knob_outline(14, 30);
  level_knob_outline.Frame(0, 0, 14, 30, 2, kArtWhite);
  pictures.push_back(PictureTexture(level_knob_outline));
  // A controller side's panel: the controller picture above the light band across its middle, on which the side's
  // help line shows, and the rows below it.
  Canvas side_panel = OptionsArtPanel(kOptionsArtSidePanelWidth, kOptionsArtSidePanelHeight);
  side_panel.Gradient(10, kOptionsArtSidePanelHeight / 2 - 18, kOptionsArtSidePanelWidth - 20, 36,
                      Rgba{250, 240, 210, 230}, Rgba{215, 200, 160, 230});
  pictures.push_back(PictureTexture(side_panel));
  // The data page's rows act on START alone (A does nothing there), as their notes and help lines say.
  pictures.push_back(
      PictureTexture(OptionsArtNote("START: save the records and settings", "to the signed-in player's save")));
  pictures.push_back(
      PictureTexture(OptionsArtNote("START: load the records and settings", "from the signed-in player's save")));
  pictures.push_back(PictureTexture(OptionsArtTestPicture()));
  Canvas pad_caption(220, 18, Rgba{10, 16, 40, 200});
  pad_caption.Frame(0, 0, 220, 18, 1, kArtGold).Text("START: back to the options", 110.0f, 9.0f, 11, kArtWhite);
  pictures.push_back(PictureTexture(pad_caption));
  Canvas marker(40, 18, Rgba{250, 200, 70, 230});
  marker.Text("EDIT", 20.0f, 9.0f, 11, Rgba{20, 24, 60, 255});
  pictures.push_back(PictureTexture(marker));
  for (const OptionsArtPadRow& row : kOptionsArtPadRows) {
    Canvas box(kOptionsArtPadBoxWidth, kOptionsArtPadBoxHeight, Rgba{14, 20, 52, 230});
    box.Frame(0, 0, kOptionsArtPadBoxWidth, kOptionsArtPadBoxHeight, 1, kArtGold)
        .Gradient(kOptionsArtPadBoxWidth / 2, 3, 1, kOptionsArtPadBoxHeight - 6, kArtGold, kArtGold)
        .Text(row.button, kOptionsArtPadBoxWidth / 4.0f, kOptionsArtPadBoxHeight / 2.0f, 10, kArtWhite);
    pictures.push_back(PictureTexture(box));
  }
  for (const char* icon : kOptionsArtPadIcons) {
    Canvas picture(kOptionsArtPadBoxWidth, kOptionsArtPadBoxHeight);
    picture.Text(icon, kOptionsArtPadBoxWidth * 0.75f, kOptionsArtPadBoxHeight / 2.0f, 10, kArtGold);
    pictures.push_back(PictureTexture(picture));
  }
  return pictures;
}

// The help line under each item and row, by the animated sprites' picture number.
constexpr std::array<const char*, 24> kOptionsArtHelpLines = {{
    "The computer's levels, the time and the stage choice",
    "Save or load the records and settings",
    "The controllers' buttons and vibration",
    "The screen's brightness and position",
    "The music and effects volumes",
    "Back to the top menu",
    // 6-8 and 20: the rules page's rows, 21-23 the sound page's, each with the keys that change it and reset the page.
    "How strong the computer fights in mode 1\nLEFT/RIGHT: the level   BACK: reset the rules",
    "How strong the computer fights in versus\nLEFT/RIGHT: the level   BACK: reset the rules",
    "The time each round lasts\nLEFT/RIGHT: the time   BACK: reset the rules",
    "A: back to the options",
    "START: save the records and settings now",
    "START: load the records and settings saved",
    // 12-14: the controller page's control types, 15 its vibration; each side plays them in its band.
    "Type A: the standard buttons\nLEFT/RIGHT: the type   START: done",
    "Type B: the second set of buttons\nLEFT/RIGHT: the type   START: done",
    "Type C: hold a button, LEFT/RIGHT\nchanges what it does; BACK resets",
    "Vibration: on tests it at once\nLEFT/RIGHT: on or off   START: done",
    "",
    "",
    "A: set the brightness",
    "A: move the picture and the layout",
    "OFF: no stage choice, round calls or menu pictures\nLEFT/RIGHT: on or off   BACK: reset the rules",
    "Stereo or surround output\nLEFT/RIGHT: the output   BACK: reset the sound",
    "The music's volume\nLEFT/RIGHT: the volume   BACK: reset the sound",
    "The effects' volume\nLEFT/RIGHT: the volume   BACK: reset the sound",
}};

SheetImagePlan OptionsArtBlank() {
  SheetImagePlan image{kOptionsArtFrames, Vec4{0.0f, 0.0f, kOptionsArtPlateDepth, 1.0f}, {}};
  image.corner0 = image.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  image.texture = 0;
  image.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  return image;
}

class OptionsArtSheet {
 public:
  OptionsArtSheet() : pictures_(OptionsArtPictures()), images_(kOptionsArtImages, OptionsArtBlank()) {}

  // An anchor: only its position counts.
  void Anchor(int32_t image, float x, float y) { At(image).position = Vec4{x, y, kOptionsArtPlateDepth, 1.0f}; }
  // A look at its anchors' origin (x, y), at depth z, tinted.
  void Look(int32_t image, float z, Vec4 colour = {1.0f, 1.0f, 1.0f, 1.0f}, float x = 0.0f, float y = 0.0f) {
    At(image).position = Vec4{x, y, z, 1.0f};
    At(image).colour = colour;
  }
  // A look that slides from (dx, dy) to (dx_end, dy_end) over its frames. It is at its end on its last frame, where
  // an element that plays it once and holds it stays: a key at its length is never reached.
  void SlidingLook(int32_t image, float z, Vec4 colour, float dx, float dy, float dx_end, float dy_end) {
    Look(image, z, colour);
    At(image).keys = {{0, 0.0f}, {kOptionsArtFrames - 1, 0.0f}, {kOptionsArtFrames, 0.0f}};
    const SheetKeyPlace end{Vec4{dx_end, dy_end, z, 1.0f}, 1.0f, 1.0f, colour};
    At(image).key_places = {{Vec4{dx, dy, z, 1.0f}, 1.0f, 1.0f, colour}, end, end};
  }
  // An image that draws picture `picture` centred on (x, y), at depth z, in the alpha.
  void Picture(int32_t image, int32_t picture, float x, float y, float z, float alpha = 1.0f) {
    ShowPicture(At(image), pictures_.at(static_cast<size_t>(picture)).size, picture, x, y, z, alpha);
  }

  std::vector<uint8_t> Bytes() const { return PlannedSheetBytes(images_); }

 private:
  SheetImagePlan& At(int32_t image) { return images_.at(static_cast<size_t>(image)); }

  std::vector<PackageTexture> pictures_;
  std::vector<SheetImagePlan> images_;
};

constexpr Vec4 kOptionsArtShown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kOptionsArtGlow{1.0f, 0.8f, 0.25f, 0.55f};
constexpr Vec4 kOptionsArtFaded{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Vec4 kOptionsArtDim{0.5f, 0.5f, 0.55f, 1.0f};
constexpr Vec4 kOptionsArtLit{1.0f, 0.92f, 0.6f, 1.0f};

// The heading, the help box and the top menu: its column of item plates and their looks.
void OptionsArtTopMenu(OptionsArtSheet& sheet) {
  sheet.Picture(0, kOptionsArtBackdrop, kOptionsArtCentreX, 224.0f, kOptionsArtBackdropDepth);
  sheet.Picture(1, kOptionsArtHelpBox, kOptionsArtCentreX, kOptionsArtHelpY, kOptionsArtHelpDepth);
  for (const int32_t look : {67, 68, 69}) sheet.Look(look, kOptionsArtPlateDepth);  // 68 is the heading's origin
  for (int32_t box = 70; box <= 75; ++box) sheet.Anchor(box, kOptionsArtCentreX, kOptionsArtHeadingY);
  for (int32_t item = 0; item < 6; ++item)
    sheet.Anchor(96 + item, kOptionsArtCentreX, kOptionsArtItemY + kOptionsArtItemStep * static_cast<float>(item));
  // 77, the items' origin, is the shown look too.
  for (const int32_t look : {76, 77, 79, 81, 83, 85}) sheet.Look(look, kOptionsArtPlateDepth);
  sheet.Look(78, kOptionsArtPlateDepth, kOptionsArtDim);
  for (const int32_t look : {80, 82}) sheet.Look(look, kOptionsArtOverlayDepth, kOptionsArtGlow);
  sheet.Look(84, kOptionsArtOverlayDepth, kOptionsArtFaded);
  sheet.Look(86, kOptionsArtOverlayDepth, Vec4{1.0f, 0.85f, 0.4f, 0.8f});
}

// The rows' looks of the rules, sound and controller pages, all at their
// origin, image 88 (where the top menu's second item stands).
void OptionsArtRowLooks(OptionsArtSheet& sheet) {
  const float origin_y = kOptionsArtItemY + kOptionsArtItemStep;
  struct RowLook {
    int32_t image;
    float z;
    Vec4 colour;
  };
  constexpr RowLook kRowLooks[] = {
      {87, kOptionsArtPlateDepth, kOptionsArtShown},   {88, kOptionsArtPlateDepth, kOptionsArtShown},
      {89, kOptionsArtPlateDepth, kOptionsArtDim},     {90, kOptionsArtPlateDepth, kOptionsArtShown},
      {91, kOptionsArtOverlayDepth, kOptionsArtGlow},  {92, kOptionsArtPlateDepth, kOptionsArtShown},
      {93, kOptionsArtOverlayDepth, kOptionsArtGlow},  {94, kOptionsArtPlateDepth, kOptionsArtShown},
      {95, kOptionsArtOverlayDepth, kOptionsArtFaded},
  };
  for (const RowLook& look : kRowLooks) sheet.Look(look.image, look.z, look.colour, kOptionsArtCentreX, origin_y);
}

// The values' looks (their origin is image 128) and the arrows beside them.
void OptionsArtValues(OptionsArtSheet& sheet) {
  for (const int32_t look : {128, 129, 132}) sheet.Look(look, kOptionsArtPlateDepth);
  sheet.Look(131, kOptionsArtPlateDepth, kOptionsArtLit);
  sheet.Look(130, kOptionsArtPlateDepth, kOptionsArtDim);
  // A stepped value slides in from the side it came from; the outgoing one slides out, fading.
  constexpr float kSlide = 40.0f;
  const Vec4 outgoing{1.0f, 1.0f, 1.0f, 0.5f};
  sheet.SlidingLook(124, kOptionsArtPlateDepth, kOptionsArtLit, -kSlide, 0.0f, 0.0f, 0.0f);
  sheet.SlidingLook(125, kOptionsArtPlateDepth, kOptionsArtLit, kSlide, 0.0f, 0.0f, 0.0f);
  sheet.SlidingLook(126, kOptionsArtOverlayDepth, outgoing, 0.0f, 0.0f, -kSlide, 0.0f);
  sheet.SlidingLook(127, kOptionsArtOverlayDepth, outgoing, 0.0f, 0.0f, kSlide, 0.0f);
  sheet.Picture(4, kOptionsArtLeftArrow, 0.0f, 0.0f, kOptionsArtMarkDepth);
  sheet.Picture(5, kOptionsArtLeftArrowLit, 0.0f, 0.0f, kOptionsArtMarkDepth);
  sheet.Picture(7, kOptionsArtRightArrow, 0.0f, 0.0f, kOptionsArtMarkDepth);
  sheet.Picture(8, kOptionsArtRightArrowLit, 0.0f, 0.0f, kOptionsArtMarkDepth);
}

// The rules page: five rows, four with a value between arrows.
void OptionsArtRulesPage(OptionsArtSheet& sheet) {
  sheet.Picture(145, kOptionsArtRulesPanel, kOptionsArtCentreX, 216.0f, kOptionsArtPanelDepth);
  for (int32_t row = 0; row < 5; ++row) sheet.Anchor(105 + row, kOptionsPlateLeft, OptionsArtRowY(row));
  for (int32_t row = 0; row < 4; ++row) {
    sheet.Anchor(133 + row, kOptionsValueX, OptionsArtRowY(row));
    sheet.Anchor(10 + row, kOptionsLeftArrowX, OptionsArtRowY(row));
    sheet.Anchor(17 + row, kOptionsArtRightArrowX, OptionsArtRowY(row));
  }
}

// The sound page: the output row between arrows, the two volume gauges and the exit.
void OptionsArtSoundPage(OptionsArtSheet& sheet) {
  sheet.Picture(146, kOptionsArtSoundPanel, kOptionsArtCentreX, 194.0f, kOptionsArtPanelDepth);
  for (int32_t row = 0; row < 4; ++row) sheet.Anchor(116 + row, kOptionsPlateLeft, OptionsArtRowY(row));
  sheet.Anchor(137, kOptionsValueX, OptionsArtRowY(0));
  sheet.Anchor(16, kOptionsLeftArrowX, OptionsArtRowY(0));
  sheet.Anchor(23, kOptionsArtRightArrowX, OptionsArtRowY(0));
  // A gauge's anchor carries the bar's picture, which the module draws centred on it.
  for (const int32_t row : {1, 2})
    sheet.Picture(31 + row, kOptionsArtGaugeBar, kOptionsValueX, OptionsArtRowY(row), 49.0f);
  sheet.Look(30, kOptionsArtOverlayDepth);
  sheet.Look(31, kOptionsArtOverlayDepth);
  for (const int32_t first : {34, 41}) {
    sheet.Picture(first, kOptionsArtKnob, 0.0f, 0.0f, kOptionsArtMarkDepth);
    sheet.Picture(first + 1, kOptionsArtKnob, 0.0f, 0.0f, kOptionsArtMarkDepth);
    sheet.Picture(first + 2, kOptionsArtKnobLit, 0.0f, 0.0f, kOptionsArtMarkDepth);
    sheet.Picture(first + 3, kOptionsArtKnob, 0.0f, 0.0f, kOptionsArtMarkDepth);
  }
}

// The data and display pages: rows centred in the column of the top menu's items.
void OptionsArtDataAndDisplayPages(OptionsArtSheet& sheet) {
  for (int32_t row = 0; row < 3; ++row) {
    sheet.Anchor(110 + row, kOptionsArtCentreX, OptionsArtRowY(row));
    sheet.Anchor(113 + row, kOptionsArtCentreX, OptionsArtRowY(row));
  }
  constexpr float kNoteY = 300.0f;
  for (int32_t image = 24; image < 30; ++image)
    sheet.Picture(image, image < 27 ? kOptionsArtSaveNote : kOptionsArtLoadNote, kOptionsArtCentreX, kNoteY,
                  kOptionsArtPanelDepth);
  // The test picture lies behind the screen position view's preview, whose items' badges the view draws at 81 to 83.
  sheet.Picture(66, kOptionsArtTestPicture, kOptionsArtCentreX, 224.0f, kOptionsArtBackdropDepth);
  // The level view's panel (141) holds the gauge where the bar (142, unseen) lies, whose rectangle the knob follows.
  sheet.Picture(141, kOptionsArtLevelPanel, kOptionsArtCentreX, kOptionsArtLevelY, 60.0f);
  sheet.Picture(142, kOptionsArtLevelGauge, kOptionsArtCentreX, kOptionsArtLevelY, 60.0f, 0.0f);
  // The knob (143) is drawn in the share of the level applied, which the alpha test leaves out from half the level
  // down; its overlay (144), the knob's outline, shows its place at every level.
  sheet.Picture(143, kOptionsArtLevelKnob, 0.0f, 0.0f, kOptionsArtMarkDepth);
  sheet.Picture(144, kOptionsArtLevelKnobOutline, 0.0f, 0.0f, kOptionsArtMarkDepth);
}

// The controller page: a panel per side, each with its two rows relative to it, the arrows beside their values,
// the custom type's marker, the caption with the page's keys and the eight assignment rows around the controller
// picture (a row's label is its box, its icon the action drawn on the box).
void OptionsArtControllerPage(OptionsArtSheet& sheet) {
  // Each panel reaches from under the heading's band (y 88) to the layout's foot, its top part around the side's
  // controller picture.
  const float panel_y = 88.0f + static_cast<float>(kOptionsArtSidePanelHeight) * 0.5f;
  sheet.Picture(2, kOptionsArtSidePanel, 250.0f, panel_y, kOptionsArtPanelDepth);
  sheet.Picture(3, kOptionsArtSidePanel, 650.0f, panel_y, kOptionsArtPanelDepth);
  // The side's help line shows at the panel's middle, under the picture; the rows' plates start near the panel's
  // left edge below it, their values under them.
  for (int32_t item = 0; item < 2; ++item) {
    const float y = item == 0 ? 42.0f : 118.0f;
    sheet.Anchor(120 + item, -120.0f, y);
    sheet.Anchor(138 + item, 0.0f, y + 38.0f);
    // An arrow's anchor is its held look too: the page shows an arrow and then holds its anchor's image.
    sheet.Picture(14 + item, kOptionsArtLeftArrow, -82.0f, y + 38.0f, kOptionsArtMarkDepth);
    sheet.Picture(21 + item, kOptionsArtRightArrow, 82.0f, y + 38.0f, kOptionsArtMarkDepth);
  }
  sheet.Picture(122, kOptionsArtPadCaption, 0.0f, -158.0f, kOptionsArtMarkDepth);
  sheet.Picture(123, kOptionsArtPadMarker, 128.0f, 80.0f, kOptionsArtMarkDepth);
  // A row's label takes its anchor image's part (the box) and the look 45 (shown), 46 (edited or after an edit) or
  // 47 (leaving), tinted by the page: half bright, or full while its button is held.
  sheet.Look(45, kOptionsArtPlateDepth);
  sheet.Look(46, kOptionsArtPlateDepth, kOptionsArtLit);
  sheet.Look(47, kOptionsArtPlateDepth, kOptionsArtFaded);
  for (int32_t d = 0; d < 8; ++d) {
    const OptionsArtPadRow& row = kOptionsArtPadRows[static_cast<size_t>(d)];
    sheet.Picture(48 + d, kOptionsArtPadFirstRow + d, row.x - row.shift_x, row.y - row.shift_y, kOptionsArtPlateDepth);
  }
  for (int32_t icon = 0; icon < static_cast<int32_t>(kOptionsArtPadIcons.size()); ++icon)
    sheet.Picture(56 + icon, kOptionsArtPadFirstIcon + icon, 0.0f, 0.0f, kOptionsArtOverlayDepth);
}

// A filled ellipse, row by row, drawn over what was there.
void OptionsArtEllipse(Canvas& canvas, float centre_x, float centre_y, float radius_x, float radius_y, Rgba colour) {
  for (int y = static_cast<int>(centre_y - radius_y); y <= static_cast<int>(centre_y + radius_y); ++y) {
    const float dy = (static_cast<float>(y) + 0.5f - centre_y) / radius_y;
    if (dy * dy > 1.0f) continue;
    const float reach = radius_x * std::sqrt(1.0f - dy * dy);
    const int left = static_cast<int>(std::lround(centre_x - reach));
    canvas.Gradient(left, y, static_cast<int>(std::lround(centre_x + reach)) - left, 1, colour, colour);
  }
}

// The screen position view's layout items: each item's box (a gold frame where it rests), its badge (a disc in its
// colour with its button's letter) and its sample (what it places in a battle, in its colour). Item b's box and badge
// start at the layout's left edge, as its place does: they are as wide as the layout, clear but for its centre panel.
constexpr int kPreviewCornerBoxWidth = 180, kPreviewCornerBoxHeight = 60;
constexpr int kPreviewCentreBoxWidth = 200, kPreviewCentreBoxHeight = 52;
constexpr int kPreviewBadgeSize = 40, kPreviewBadgeRadius = 14;

PackageTexture PreviewBox(int width, int height, int frame_left, int frame_width) {
  Canvas box(width, height);
  box.Frame(frame_left, 0, frame_width, height, 2, kArtGold)
      .Frame(frame_left + 5, 5, frame_width - 10, height - 10, 1, Rgba{250, 200, 70, 120});
  return PictureTexture(box);
}

// The badge centred on (x, y) of a picture `width` x `height`.
PackageTexture PreviewBadge(int width, int height, float x, float y, const char* button, Rgba colour) {
  Canvas badge(width, height);
  badge.Disc(x, y, static_cast<float>(kPreviewBadgeRadius), colour).Text(button, x, y, 16, kArtWhite);
  return PictureTexture(badge);
}

// A player's sample: the name over a life gauge in the player's colour.
PackageTexture PreviewPlayerSample(const char* name, Rgba colour) {
  Canvas sample(130, 48);
  sample.Text(name, 65.0f, 12.0f, 14, colour).Frame(0, 26, 130, 16, 2, colour).Gradient(4, 30, 96, 8, colour, colour);
  return PictureTexture(sample);
}

// A caption of two lines.
PackageTexture PreviewCaption(const char* first_line, const char* second_line) {
  Canvas caption(340, 36, Rgba{10, 16, 40, 200});
  caption.Frame(0, 0, 340, 36, 2, kArtGold)
      .Text(first_line, 170.0f, 11.0f, 11, kArtWhite)
      .Text(second_line, 170.0f, 25.0f, 11, kArtWhite);
  return PictureTexture(caption);
}

}  // namespace

std::vector<uint8_t> OptionsLayoutSheet() {
  OptionsArtSheet sheet;
  OptionsArtTopMenu(sheet);
  OptionsArtRowLooks(sheet);
  OptionsArtValues(sheet);
  OptionsArtRulesPage(sheet);
  OptionsArtSoundPage(sheet);
  OptionsArtDataAndDisplayPages(sheet);
  OptionsArtControllerPage(sheet);
  return sheet.Bytes();
}

std::vector<uint8_t> OptionsCaptionPackage() { return TexturePackageFile(OptionsArtPictures()); }

std::string OptionsHelpLine(int32_t picture) { return kOptionsArtHelpLines.at(static_cast<size_t>(picture)); }

Canvas OptionsHelpPicture(const std::string& line) {
  Canvas picture(600, 40);
  // A help of two lines (split at its newline) is written smaller.
  const size_t split = line.find('\n');
  if (split == std::string::npos) {
    picture.Text(line, 300.0f, 20.0f, 20, Rgba{20, 24, 60, 255});
  } else {
    picture.Text(line.substr(0, split), 300.0f, 11.0f, 13, Rgba{20, 24, 60, 255})
        .Text(line.substr(split + 1), 300.0f, 29.0f, 13, Rgba{20, 24, 60, 255});
  }
  return picture;
}

std::vector<uint8_t> OptionsHelpPackage() {
  std::vector<PackageTexture> lines;
  for (const char* line : kOptionsArtHelpLines) lines.push_back(PictureTexture(OptionsHelpPicture(line)));
  return TexturePackageFile(lines);
}

std::vector<uint8_t> OptionsDisplayPackage() {
  // The screen position view's preview: images 0 to 20, each drawn whole at the size of its texture. The screen
  // offset's item (A) is the picture's edge (13), centred on the layout, with the centre mark (16) on the layout's
  // middle; the whole picture moves with it. The layout items each have a box, a badge and a sample: the centre
  // panel (Y; 12, 0, 17) at the top, whose sample is the round timer's face, and the players' panels (X and B; 14
  // for both, 1 and 18, 2 and 15) in the bottom corners, which the two captions (19 over 20) stand between. The
  // guides (3 to 11) draw nothing: at the layout's edges, a 16:9 output would not show them.
  constexpr int32_t kPreviewImages = 21;
  std::vector<PackageTexture> images(kPreviewImages, PictureTexture(Canvas(4, 4)));
  Canvas edge(760, 408);
  edge.Frame(0, 0, 760, 408, 3, kArtGold).Frame(8, 8, 744, 392, 1, Rgba{250, 200, 70, 120});
  images[13] = PictureTexture(edge);
  Canvas centre(40, 40);
  centre.Gradient(18, 0, 4, 40, kArtWhite, kArtWhite).Gradient(0, 18, 40, 4, kArtWhite, kArtWhite);
  images[16] = PictureTexture(centre);
  const int layout_width = static_cast<int>(options::kLayoutWidth);
  const int centre_left = (layout_width - kPreviewCentreBoxWidth) / 2;
  images[12] = PreviewBox(layout_width, kPreviewCentreBoxHeight, centre_left, kPreviewCentreBoxWidth);
  images[0] = PreviewBadge(layout_width, kPreviewCentreBoxHeight, static_cast<float>(centre_left + 20),
                           kPreviewCentreBoxHeight / 2.0f, "Y", kOptionsPreviewCentre);
  Canvas timer(120, 40);
  timer.Frame(0, 0, 120, 40, 2, kOptionsPreviewCentre).Text("99", 60.0f, 20.0f, 28, kOptionsPreviewCentre);
  images[17] = PictureTexture(timer);
  images[14] = PreviewBox(kPreviewCornerBoxWidth, kPreviewCornerBoxHeight, 0, kPreviewCornerBoxWidth);
  const float badge_middle = kPreviewBadgeSize / 2.0f;
  images[1] =
      PreviewBadge(kPreviewBadgeSize, kPreviewBadgeSize, badge_middle, badge_middle, "X", kOptionsPreviewPlayer1);
  images[2] =
      PreviewBadge(kPreviewBadgeSize, kPreviewBadgeSize, badge_middle, badge_middle, "B", kOptionsPreviewPlayer2);
  images[18] = PreviewPlayerSample("PLAYER 1", kOptionsPreviewPlayer1);
  images[15] = PreviewPlayerSample("PLAYER 2", kOptionsPreviewPlayer2);
  images[19] = PreviewCaption("HOLD A BUTTON AND MOVE WITH THE D-PAD:", "A: THE PICTURE   Y: THE CENTRE PANEL");
  images[20] = PreviewCaption("X: PLAYER 1'S PANEL   B: PLAYER 2'S PANEL", "BACK: RESET   START: DONE");
  return TexturePackageFile(images);
}

std::vector<uint8_t> OptionsControllerPackage() {
  // The module stretches texels 0..x1 x 0..y0 of its quad's corners over the quad: the drawing, made on a 280 x 120
  // plan, is scaled and squashed to match; it stands above the side's rows.
  namespace o = options;
  const int width = static_cast<int>(o::kPadModelX1), height = static_cast<int>(o::kPadModelY0);
  const float scale_x = static_cast<float>(width) / 280.0f, scale_y = static_cast<float>(height) / 120.0f;
  const float squash = ((o::kPadModelY1 - o::kPadModelY0) / static_cast<float>(height)) /
                       ((o::kPadModelX1 - o::kPadModelX0) / static_cast<float>(width));
  Canvas picture(width, height);
  const Rgba body{200, 210, 235, 220};
  const Rgba part{250, 200, 70, 255};
  const auto round = [&](float x, float y, float r, Rgba colour) {
    OptionsArtEllipse(picture, x * scale_x, y * scale_y, r * scale_x, r * scale_x / squash, colour);
  };
  round(90.0f, 66.0f, 52.0f, body);
  round(190.0f, 66.0f, 52.0f, body);
  picture.Gradient(static_cast<int>(90.0f * scale_x), static_cast<int>(44.0f * scale_y),
                   static_cast<int>(100.0f * scale_x), static_cast<int>(44.0f * scale_y), body, body);
  round(98.0f, 56.0f, 16.0f, part);  // the stick
  for (const auto& [x, y] : {std::pair{188.0f, 48.0f}, {172.0f, 60.0f}, {204.0f, 60.0f}, {188.0f, 72.0f}})
    round(x, y, 7.0f, part);  // the four face buttons
  return TexturePackageFile(std::vector<PackageTexture>{PictureTexture(picture)});
}

std::vector<uint8_t> OptionsBackgroundPackage() {
  const int width = static_cast<int>(options::kBackgroundU1), height = static_cast<int>(options::kBackgroundV1);
  Canvas background(width, height);
  background.Gradient(0, 0, width, height, Rgba{36, 54, 100, 255}, Rgba{6, 10, 26, 255});
  for (int i = 0; i < 10; ++i)
    background.Disc(120.0f + 80.0f * static_cast<float>(i), 250.0f + 30.0f * static_cast<float>(i % 3), 26.0f,
                    Rgba{90, 130, 200, 40});
  return TexturePackageFile(std::vector<PackageTexture>{PictureTexture(background)});
}

}  // namespace qvr1::testing
