#include "tests/support/front_menu/front_grid_pictures.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "game/frontend/menu/constants.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/tournament/constants.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

namespace fm = front_menu;

constexpr int32_t kGridFighters = fm::kItems;  // items 0 to 24 are fighters; item 25 is the random cell's
constexpr float kGridCentreX = 480.0f;         // the middle of the 960-wide layout
constexpr float kGridFirstRowY = 300.0f;       // the rows below the portraits, which end at y 269
constexpr float kGridStep = 54.0f;
constexpr int kGridCell = 48;
constexpr float kGridCellDepth = 60.0f;  // behind screen I's overlay at 50, which dims the grid under the carousel
constexpr float kGridCursorDepth = 57.0f;
constexpr float kGridPanelDepth = 56.0f;
constexpr Rgba kGridSkin{235, 190, 150, 255};
// The cursors' colours: the first player's, the second player's, the computer's.
constexpr std::array<Rgba, 3> kGridCursorColours = {Rgba{235, 60, 50, 255}, Rgba{60, 110, 240, 255},
                                                    Rgba{80, 200, 90, 255}};

// The package's pictures, in texture order: the faces first, texture i the face of fighter i.
enum GridPicture : int32_t {
  kGridRandomFace = kGridFighters,
  kGridLockedFace,
  kGridFrame,
  kGridFirstCursor,                               // the first player's, the second's, the computer's
  kGridFirstRandomCursor = kGridFirstCursor + 3,  // the same around the random cell
  kGridFirstLabel = kGridFirstRandomCursor + 3,   // 1P, 2P, COM
  kGridNoSetChoice = kGridFirstLabel + 3,
  kGridDefaultSet,
  kGridSavedSet,
  kGridSetMark,
  kGridFirstForm,  // one per form of fighter 1
  kGridSideFrame = kGridFirstForm + 3,
};

// The status plate's caption, which holds for each side without a set to choose: one that waits its turn, and one
// whose cursor is on a locked cell or on the random cell (whose set is drawn with the fighter); and the caption of
// the mark that shows while a side chooses its set, from its fighter's pick until the set is taken.
constexpr std::string_view kGridStatusCaption = "NO SET CHOICE";
constexpr std::string_view kGridMarkCaption = "CHOOSE A SET";
constexpr int kGridMarkTextHeight = 18;

// The sides' labels under their portraits: the first side's 1P or COM, the second side's 2P or COM. The labels screen
// L hands over after its side choice arrive as the image before each, which screen L moves from its first key to its
// second, and then loop the label itself.
constexpr float kGridSideLabelY = 292.0f;
struct GridSideLabel {
  int32_t arrival;  // the label is the next image
  int32_t picture;
  size_t side;
};
constexpr std::array<GridSideLabel, 4> kGridSideLabels = {{
    {36, kGridFirstLabel, 0},       // 1P
    {136, kGridFirstLabel + 2, 0},  // COM
    {38, kGridFirstLabel + 1, 1},   // 2P
    {42, kGridFirstLabel + 2, 1},   // COM
}};

// How far screen L's labels fall over their flight: each call drops them by a step that grows by the fall constant.
constexpr float ScreenLLabelFall() {
  float fall = 0.0f, step = screen_l::kFirstVerticalStep;
  for (int32_t call = 1; call < screen_l::kFlightFrames; ++call) {
    fall -= step;
    step -= screen_l::kFallConstant;
  }
  return fall;
}

Canvas GridFace(int32_t fighter) {
  Canvas face = FighterBust(kGridCell, kGridCell, fighter);
  face.Text(std::to_string(fighter), 10.0f, 8.0f, 10, kArtWhite).Frame(0, 0, kGridCell, kGridCell, 2, kArtWhite);
  return face;
}

Canvas GridCursor(int width, int height, Rgba colour, std::string_view player) {
  Canvas cursor(width, height);
  cursor.Frame(0, 0, width, height, 4, colour)
      .Gradient(0, 0, 22, 14, colour, colour)
      .Text(player, 11.0f, 7.0f, 9, kArtWhite);
  return cursor;
}

std::vector<PackageTexture> GridPictures() {
  std::vector<PackageTexture> pictures;
  for (int32_t fighter = 0; fighter < kGridFighters; ++fighter) pictures.push_back(PictureTexture(GridFace(fighter)));
  const int random_height = 2 * kGridCell + static_cast<int>(kGridStep) - kGridCell;
  Canvas random(kGridCell, random_height);
  random.Gradient(0, 0, kGridCell, random_height, Rgba{120, 120, 140, 255}, Rgba{40, 40, 60, 255})
      .Text("?", 24.0f, static_cast<float>(random_height) / 2.0f, 40, kArtGold)
      .Frame(0, 0, kGridCell, random_height, 2, kArtWhite);
  Canvas locked(kGridCell, kGridCell);
  locked.Gradient(0, 0, kGridCell, kGridCell, Rgba{50, 50, 60, 255}, Rgba{20, 20, 28, 255})
      .Text("?", 24.0f, 24.0f, 26, Rgba{120, 120, 130, 255})
      .Frame(0, 0, kGridCell, kGridCell, 2, Rgba{110, 110, 120, 255});
  const int frame_width = 9 * static_cast<int>(kGridStep) + 18, frame_height = 3 * static_cast<int>(kGridStep) + 18;
  Canvas frame(frame_width, frame_height);
  frame.Gradient(0, 0, frame_width, frame_height, Rgba{25, 35, 90, 220}, Rgba{8, 10, 35, 220})
      .Frame(0, 0, frame_width, frame_height, 3, kArtGold)
      .Frame(6, 6, frame_width - 12, frame_height - 12, 1, kArtGold);
  for (const Canvas* canvas : {&random, &locked, &frame}) pictures.push_back(PictureTexture(*canvas));
  constexpr std::array<const char*, 3> kPlayers = {"1P", "2P", "COM"};
  for (size_t who = 0; who < kPlayers.size(); ++who) {
    pictures.push_back(
        PictureTexture(GridCursor(kGridCell + 12, kGridCell + 12, kGridCursorColours[who], kPlayers[who])));
  }
  for (size_t who = 0; who < kPlayers.size(); ++who) {
    pictures.push_back(
        PictureTexture(GridCursor(kGridCell + 12, random_height + 12, kGridCursorColours[who], kPlayers[who])));
  }
  for (size_t who = 0; who < kPlayers.size(); ++who) {
    Canvas label(120, 34);
    label.Text(kPlayers[who], 60.0f, 17.0f, 30, kGridCursorColours[who]);
    pictures.push_back(PictureTexture(label));
  }
  const Rgba plate_top{70, 90, 180, 255}, plate_bottom{25, 35, 100, 255};
  pictures.push_back(PictureTexture(LabelPlate(kFrontGridPlateWidth, kFrontGridPlateHeight, kGridStatusCaption,
                                               Rgba{110, 40, 40, 255}, Rgba{50, 15, 15, 255})));
  pictures.push_back(
      PictureTexture(LabelPlate(kFrontGridPlateWidth, kFrontGridPlateHeight, "DEFAULT SET", plate_top, plate_bottom)));
  pictures.push_back(
      PictureTexture(LabelPlate(kFrontGridPlateWidth, kFrontGridPlateHeight, "SAVED SET", plate_top, plate_bottom)));
  pictures.push_back(PictureTexture(FrontGridMarkLetters()));
  for (const char* form : {"FORM A", "FORM B", "FORM C"}) {
    pictures.push_back(PictureTexture(LabelPlate(140, 26, form, Rgba{150, 90, 200, 255}, Rgba{60, 25, 90, 255})));
  }
  Canvas side(156, 190);
  side.Gradient(0, 0, 156, 190, Rgba{30, 40, 90, 200}, Rgba{10, 12, 40, 200}).Frame(0, 0, 156, 190, 2, kArtGold);
  pictures.push_back(PictureTexture(side));
  return pictures;
}

// Where grid position p lies: rows of 9, 8 and 4 cells under the columns of the first, the random cell in the
// middle column of the lower two rows.
PicturePlace GridCellPlace(int32_t position, int32_t texture) {
  constexpr std::array<int, fm::kItemCells> kColumn = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 5, 6, 7, 8, 2, 3, 5, 6};
  if (position == fm::kRandomPosition) {
    return {texture, kGridCentreX, kGridFirstRowY + 1.5f * kGridStep, kGridCellDepth};
  }
  const int row = position < 9 ? 0 : position < 17 ? 1 : 2;
  return {texture, kGridCentreX + kGridStep * static_cast<float>(kColumn[static_cast<size_t>(position)] - 4),
          kGridFirstRowY + kGridStep * static_cast<float>(row), kGridCellDepth};
}

std::vector<PicturePlace> GridPlaces(int32_t images) {
  std::vector<PicturePlace> places(static_cast<size_t>(images), PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  at(fm::kBackgroundImage, {kGridFrame, kGridCentreX, kGridFirstRowY + kGridStep, 70.0f});
  for (int32_t p = 0; p < fm::kItemCells; ++p) {
    at(fm::kFirstUnlockedImage + p, GridCellPlace(p, fm::kPosToItem[static_cast<size_t>(p)]));
    at(fm::kFirstLockedImage + p, GridCellPlace(p, kGridLockedFace));
  }
  at(fm::kRandomImage, GridCellPlace(fm::kRandomPosition, kGridRandomFace));
  // The cursors stand where the screen places them: the slot's pair (shown, leaving) for the side task, then the
  // computer's; the random cell's the same from image 84.
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t computer = 0; computer < 2; ++computer) {
      const int32_t who = computer != 0 ? 2 : side;
      for (int32_t leaving = 0; leaving < 2; ++leaving) {
        const float alpha = leaving != 0 ? 0.6f : 1.0f;
        at(2 + 4 * computer + 2 * side + leaving, {kGridFirstCursor + who, 0.0f, 0.0f, kGridCursorDepth, alpha});
        at(84 + 4 * computer + 2 * side + leaving, {kGridFirstRandomCursor + who, 0.0f, 0.0f, kGridCursorDepth, alpha});
      }
    }
  }
  constexpr float kSetAY = 366.0f, kSetBY = 398.0f;
  for (int32_t d = 0; d < 2; ++d) {
    at(fm::kDecorationImages[d], {kGridSideFrame, kFrontGridSideX[d], 360.0f, 65.0f});
  }
  for (const GridSideLabel& label : kGridSideLabels) {
    const PicturePlace place{label.picture, kFrontGridSideX[label.side], kGridSideLabelY, kGridPanelDepth};
    at(label.arrival, place);
    at(label.arrival + 1, place);
  }
  // Each side's status panel (shown, held, leaving), its two set panels, from image 92 on the left and 111 on the
  // right, and its mark (shown, held, leaving) from image 130 on the left and 133 on the right; a set panel is
  // bright where its set is the one taken.
  for (int32_t side = 0; side < 2; ++side) {
    const float x = kFrontGridSideX[side];
    const int32_t base = side == 0 ? 92 : 111;
    at(base, {kGridNoSetChoice, x, kFrontGridStatusY, kGridPanelDepth, 0.6f});
    at(base + 1, {kGridNoSetChoice, x, kFrontGridStatusY, kGridPanelDepth});
    at(base + 2, {kGridNoSetChoice, x, kFrontGridStatusY, kGridPanelDepth, 0.6f});
    constexpr std::array<bool, 8> kDefaultBright = {true, true, true, false, false, false, false, true};
    for (int32_t i = 0; i < 8; ++i) {
      const bool bright = kDefaultBright[static_cast<size_t>(i)];
      at(base + 3 + i, {kGridDefaultSet, x, kSetAY, kGridPanelDepth, bright ? 1.0f : 0.6f});
      at(base + 11 + i, {kGridSavedSet, x, kSetBY, kGridPanelDepth, bright ? 1.0f : 0.6f});
    }
    for (int32_t i = 0; i < 3; ++i) at(130 + 3 * side + i, {kGridSetMark, x, kFrontGridMarkY, kGridPanelDepth - 1.0f});
    for (int32_t form = 0; form < 3; ++form) {
      for (int32_t i = 0; i < 3; ++i) {
        at(16 + 6 * form + 3 * side + i,
           {kGridFirstForm + form, x, kSetAY + 32.0f * static_cast<float>(form - 1), kGridPanelDepth - 2.0f});
      }
    }
  }
  // The bracket shows entrant c by its portrait image of this sheet, past the grid's images: the fighter's face.
  for (int32_t fighter = 0; fighter < kGridFighters; ++fighter) {
    places.at(static_cast<size_t>(tournament::kPortraitImages[fighter])) = {fighter, 0.0f, 0.0f, kGridCellDepth};
  }
  return places;
}

}  // namespace

Canvas FrontGridStatusLetters() {
  // As LabelPlate sets its label: three fifths of the plate's height, in its middle.
  Canvas letters(kFrontGridPlateWidth, kFrontGridPlateHeight);
  return letters.Text(kGridStatusCaption, kFrontGridPlateWidth / 2.0f, kFrontGridPlateHeight / 2.0f,
                      kFrontGridPlateHeight * 3 / 5, kArtWhite);
}

Canvas FrontGridMarkLetters() {
  Canvas letters(kFrontGridMarkWidth, kFrontGridMarkHeight);
  return letters.Text(kGridMarkCaption, kFrontGridMarkWidth / 2.0f, kFrontGridMarkHeight / 2.0f, kGridMarkTextHeight,
                      kArtGold);
}

Rgba FighterScheme(int32_t fighter) {
  const float hue = std::fmod(static_cast<float>(fighter) * 0.381966f, 1.0f) * 6.0f;
  const float f = hue - std::floor(hue);
  const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(60.0f + 180.0f * v)); };
  const std::array<std::array<float, 3>, 6> sectors = {{
      {1.0f, f, 0.0f},
      {1.0f - f, 1.0f, 0.0f},
      {0.0f, 1.0f, f},
      {0.0f, 1.0f - f, 1.0f},
      {f, 0.0f, 1.0f},
      {1.0f, 0.0f, 1.0f - f},
  }};
  const auto& rgb = sectors[static_cast<size_t>(hue) % 6];
  return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255};
}

Canvas FighterBust(int width, int height, int32_t fighter) {
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const Rgba scheme = FighterScheme(fighter);
  Canvas bust(width, height);
  bust.Gradient(0, 0, width, height,
                Rgba{static_cast<uint8_t>(scheme.r / 3), static_cast<uint8_t>(scheme.g / 3),
                     static_cast<uint8_t>(scheme.b / 3), 255},
                Rgba{10, 10, 20, 255})
      .Disc(w / 2.0f, h * 1.1f, w * 0.45f, scheme)
      .Disc(w / 2.0f, h * 0.4f, w * 0.2f, kGridSkin);
  return bust;
}

std::vector<uint8_t> FrontGridSheet(int32_t images, int32_t frames) {
  const std::vector<PackageTexture> pictures = GridPictures();
  std::vector<SheetImagePlan> plans;
  for (const PicturePlace& place : GridPlaces(images)) {
    plans.push_back(PlacedPicture(frames, place, pictures));
    // Blended by its alpha: a dim set panel or a leaving cursor, which an alpha-tested image would draw whole.
    if (place.alpha < 1.0f) plans.back().batch_state = 0;
  }
  // The labels slide in from beyond the layout's edge to their place under their side's portrait, the left one by
  // its left edge and the right one by its right edge.
  constexpr int32_t kSlideFrames = 16;
  constexpr float kLabelY = 250.0f, kLabelDepth = 20.0f;
  const std::array<std::array<float, 2>, 2> paths = {{{-300.0f, 100.0f}, {1260.0f, 860.0f}}};
  for (int32_t slot = 0; slot < 2; ++slot) {
    SheetImagePlan& path = plans.at(static_cast<size_t>(front_fx::kLabelPathImage + slot));
    path.keys = {{0, 0.0f}, {kSlideFrames, 0.0f}};
    for (const float x : paths[static_cast<size_t>(slot)]) {
      path.key_places.push_back({Vec4{x, kLabelY, kLabelDepth, 1.0f}, 1.0f, 1.0f, path.colour});
    }
  }
  // The handed-over labels fall side by side from above the middle of the layout out to their places, landing
  // where the flight's last fall would take them.
  constexpr float kArrivalHalfGap = 60.0f;
  for (const GridSideLabel& label : kGridSideLabels) {
    SheetImagePlan& arrival = plans.at(static_cast<size_t>(label.arrival));
    arrival.length = screen_l::kFlightFrames;
    const float start_x = kGridCentreX + (label.side == 0 ? -kArrivalHalfGap : kArrivalHalfGap);
    for (const Vec4& key : {Vec4{start_x, kGridSideLabelY - ScreenLLabelFall(), kGridPanelDepth, 1.0f},
                            Vec4{kFrontGridSideX[label.side], kGridSideLabelY, kGridPanelDepth, 1.0f}}) {
      arrival.key_places.push_back({key, 1.0f, 1.0f, arrival.colour});
    }
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> FrontGridPackage() { return TexturePackageFile(GridPictures()); }

std::vector<uint8_t> FrontPortraitPackage() {
  // A picture fills the 352 x 296 texels the panels' targets use, of which a panel shows the rows from the top that
  // keep its proportions: the portrait stands in those.
  constexpr int kPictureWidth = front_fx::kTargetUsedWidth, kPictureHeight = front_fx::kTargetUsedHeight;
  constexpr int kShownHeight = static_cast<int>(front_fx::kPanelV1 + front_fx::kCentreFactor);
  std::vector<PackageTexture> portraits;
  for (int32_t id = 0; id < front_fx::kIds; ++id) {
    Canvas shown = FighterBust(kPictureWidth, kShownHeight, id);
    if (id == front_fx::kAlwaysOwnPicture) {
      shown = Canvas(kPictureWidth, kShownHeight);
      shown.Gradient(0, 0, kPictureWidth, kShownHeight, Rgba{90, 90, 110, 255}, Rgba{20, 20, 35, 255})
          .Text("?", kPictureWidth / 2.0f, kShownHeight / 2.0f, 120, kArtGold);
    }
    shown.Frame(0, 0, kPictureWidth, kShownHeight, 4, kArtGold);
    Canvas portrait(kPictureWidth, kPictureHeight, Rgba{10, 10, 20, 255});
    portraits.push_back(PictureTexture(portrait.Put(shown, 0, 0)));
  }
  return TexturePackageFile(portraits);
}

std::vector<uint8_t> FrontNameLabelPackage() {
  std::vector<PackageTexture> labels;
  for (int32_t id = 0; id < front_fx::kIds; ++id) {
    const std::string name = id == front_fx::kAlwaysOwnPicture  ? "RANDOM"
                             : id == front_fx::kPlainLabelImage ? "? ? ?"
                                                                : "FIGHTER " + std::to_string(id);
    labels.push_back(PictureTexture(LabelPlate(200, 32, name, Rgba{200, 40, 30, 255}, Rgba{90, 10, 10, 255})));
  }
  return TexturePackageFile(labels);
}

std::vector<uint8_t> FrontWipeMask() {
  std::vector<uint8_t> mask(front_fx::kMaskRows * front_fx::kMaskRowBytes, 0);
  const auto columns = static_cast<float>(front_fx::kMaskUsedBytes), rows = static_cast<float>(front_fx::kMaskRows);
  for (uint32_t row = 0; row < front_fx::kMaskRows; ++row) {
    for (uint32_t column = 0; column < front_fx::kMaskUsedBytes; ++column) {
      const float along = (static_cast<float>(column) / columns + static_cast<float>(row) / rows) / 2.0f;
      mask[row * front_fx::kMaskRowBytes + column] = static_cast<uint8_t>(std::lround(255.0f * (1.0f - along)));
    }
  }
  return mask;
}

}  // namespace qvr1::testing
