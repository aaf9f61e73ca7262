#include "tests/support/front_menu/screen_a_show.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/frontend/menu/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/front_menu/front_grid_pictures.h"

namespace qvr1::testing {
namespace {

namespace sa = screen_a;

// The show's file ids: slots 0 to 12 from the data archive (entries that no character's files use: the synthetic
// characters number theirs from 1000 in steps of 64 and leave their 9th to 24th free), slot 13 from the shared
// archive.
constexpr uint32_t kShowIdsAddress = 0x82309418;
constexpr int32_t kFirstShowFile = 1008;
constexpr int32_t kLastShowFile = 2;

// The slots the scripts name.
constexpr int8_t kSceneSlot = 0;
constexpr int8_t kLineSlot = 1;
constexpr int8_t kPortraitSlot = sa::kPatchedSheetSlot;

// What a 16:9 output shows of the front end's 960 x 448 layout, which the layers fill; the anchors' codes.
constexpr int kLayoutWidth = 796, kLayoutHeight = 448;
constexpr uint8_t kLeft = 0, kMiddle = 1, kRight = 2;

// The scenes, the lines and the fighters the portraits show, in image order.
struct ShowScene {
  const char* caption;
  Rgba sky_top, sky_bottom, ground, light;
};
constexpr ShowScene kScenes[] = {
    {"DAWN", {40, 60, 130, 255}, {240, 150, 90, 255}, {40, 30, 40, 255}, {255, 220, 140, 255}},
    {"NIGHT", {5, 5, 25, 255}, {30, 40, 90, 255}, {15, 15, 25, 255}, {230, 230, 250, 255}},
};
constexpr const char* kLines[] = {"THE STORY SO FAR",      "A LADDER OF FIGHTERS", "EVERY FALL A LESSON",
                                  "EVERY RISE A NEW ROAD", "NEW FORMS AWAKEN",     "THANK YOU FOR PLAYING"};
constexpr int32_t kPortraitFighters[] = {0, 3, 6};
constexpr int kLineWidth = 300, kLineHeight = 40;
constexpr int kSceneWidth = 300, kSceneHeight = 220;

// A scene card: a sky, a ground, a light in the sky and the scene's caption.
Canvas SceneCard(const ShowScene& scene) {
  Canvas card(kSceneWidth, kSceneHeight);
  const int horizon = kSceneHeight * 2 / 3;
  card.Gradient(0, 0, kSceneWidth, horizon, scene.sky_top, scene.sky_bottom)
      .Disc(kSceneWidth * 0.7f, horizon * 0.45f, 22.0f, scene.light)
      .Gradient(0, horizon, kSceneWidth, kSceneHeight - horizon, scene.ground, Rgba{5, 5, 10, 255})
      .Frame(0, 0, kSceneWidth, kSceneHeight, 3, kArtGold)
      .Text(scene.caption, kSceneWidth / 2.0f, kSceneHeight - 30.0f, 26, kArtWhite);
  return card;
}

// A portrait at the texture size the screen gives its slot's images (which it draws at two thirds of it), the
// fighter's number under the bust.
Canvas Portrait(int32_t fighter) {
  constexpr int kWidth = sa::kPatchSecondWidth, kHeight = sa::kPatchSecondHeight;
  Canvas portrait = FighterBust(kWidth, kHeight, fighter);
  portrait.Frame(0, 0, kWidth, kHeight, 6, kArtGold)
      .Gradient(6, kHeight - 96, kWidth - 12, 90, Rgba{10, 10, 20, 220}, Rgba{10, 10, 20, 220})
      .Text("FIGHTER " + std::to_string(fighter), kWidth / 2.0f, kHeight - 51.0f, 44, kArtWhite);
  return portrait;
}

Canvas Line(const char* text) {
  Canvas line(kLineWidth, kLineHeight);
  line.Text(text, kLineWidth / 2.0f, kLineHeight / 2.0f, 24, kArtWhite);
  return line;
}

// The layers: a vignette that darkens the edges, faint scratches, and a thin frame a little inside the edge.
Canvas Vignette() {
  Canvas vignette(kLayoutWidth, kLayoutHeight);
  const float cx = kLayoutWidth / 2.0f, cy = kLayoutHeight / 2.0f;
  for (int y = 0; y < kLayoutHeight; ++y) {
    for (int x = 0; x < kLayoutWidth; ++x) {
      const float d = std::hypot((static_cast<float>(x) - cx) / cx, (static_cast<float>(y) - cy) / cy);
      const float dark = std::clamp((d - 0.6f) / 0.8f, 0.0f, 1.0f);
      vignette.Gradient(x, y, 1, 1, Rgba{0, 0, 0, static_cast<uint8_t>(std::lround(200.0f * dark))}, Rgba{0, 0, 0, 0});
    }
  }
  return vignette;
}
Canvas Scratches() {
  Canvas scratches(kLayoutWidth, kLayoutHeight);
  for (const int x : {71, 254, 421, 589, 738}) {
    scratches.Gradient(x, 0, 1, kLayoutHeight, Rgba{255, 255, 240, 60}, Rgba{255, 255, 240, 20});
  }
  return scratches;
}
Canvas ThinFrame() {
  Canvas frame(kLayoutWidth, kLayoutHeight);
  frame.Frame(12, 12, kLayoutWidth - 24, kLayoutHeight - 24, 2, Rgba{250, 200, 70, 160});
  return frame;
}

std::vector<uint8_t> Package(const std::vector<Canvas>& canvases) {
  std::vector<PackageTexture> textures;
  for (const Canvas& canvas : canvases) textures.push_back(PictureTexture(canvas));
  return TexturePackageFile(textures);
}

// Cues as the scripts hold them: a layer cue is one word, a picture and a line cue two.
struct PictureCue {
  int16_t duration;
  int8_t handler;
  uint8_t anchor;
  int8_t slot, image;
  uint8_t panel = 0;
  uint8_t blink = 0;
};
struct LineCue {
  int16_t duration;
  int8_t handler;
  uint8_t anchor;
  int8_t image;
};
constexpr int16_t kEnd = -1;

uint32_t High(int16_t duration) { return static_cast<uint32_t>(static_cast<uint16_t>(duration)) << 16; }
uint32_t Byte(int value, int shift) { return static_cast<uint32_t>(static_cast<uint8_t>(value)) << shift; }

void PutLayerCue(std::vector<ImageWord>& words, uint32_t& at, int16_t duration, int16_t handler) {
  words.push_back({at, High(duration) | static_cast<uint16_t>(handler)});
  at += 4;
}
void PutPictureCue(std::vector<ImageWord>& words, uint32_t& at, const PictureCue& cue) {
  words.push_back({at, High(cue.duration) | Byte(cue.blink, 8) | Byte(cue.handler, 0)});
  words.push_back({at + 4, Byte(cue.anchor, 24) | Byte(cue.slot, 16) | Byte(cue.image, 8) | Byte(cue.panel, 0)});
  at += 8;
}
void PutLineCue(std::vector<ImageWord>& words, uint32_t& at, const LineCue& cue) {
  words.push_back({at, High(cue.duration)});
  words.push_back({at + 4, Byte(cue.handler, 24) | Byte(cue.anchor, 16) | Byte(kLineSlot, 8) | Byte(cue.image, 0)});
  at += 8;
}

// The picture handlers: 0 wait, 1 show, 2 fade in and out, 3 the picture a fade dissolves into, 5 quick fade.
// The line handlers: 0 wait, 2 fade in and out, 3 the line a fade dissolves into, 4 scroll up through.
// Both scripts keep to the layer script's time: a wait, then six stretches.
constexpr int16_t kWait = kScreenAShowWaitTicks, kStretch = (kScreenAShowTicks - kScreenAShowWaitTicks) / 6;
constexpr PictureCue kPictureScript[] = {
    {kWait, 0, kLeft, 0, 0},
    {kStretch, 2, kLeft, kPortraitSlot, 0},
    {kStretch, 2, kRight, kSceneSlot, 0},
    {kStretch, 2, kLeft, kPortraitSlot, 1},
    {kStretch, 3, kLeft, kPortraitSlot, 2},
    {kStretch, 5, kMiddle, 0, 0, 1, 1},  // the shaded panel the scrolling line passes over, blinking
    {kStretch, 2, kLeft, kSceneSlot, 1},
};
constexpr LineCue kLineScript[] = {
    {kWait, 0, kRight, 0},    {kStretch, 2, kRight, 0},  {kStretch, 2, kLeft, 1},  {kStretch, 2, kRight, 2},
    {kStretch, 3, kRight, 3}, {kStretch, 4, kMiddle, 4}, {kStretch, 2, kRight, 5},
};
constexpr int16_t kLayerWait = kScreenAShowLayerWaitTicks;

}  // namespace

std::vector<ImageWord> ScreenAShowImageWords() {
  std::vector<ImageWord> words;
  for (int32_t slot = 0; slot < sa::kShowFiles; ++slot) {
    const int32_t file = slot + 1 < sa::kShowFiles ? kFirstShowFile + slot : kLastShowFile;
    words.push_back({kShowIdsAddress + 4u * static_cast<uint32_t>(slot), static_cast<uint32_t>(file)});
  }
  uint32_t at = sa::kLayerCuesAddress;
  PutLayerCue(words, at, kLayerWait, 0);
  PutLayerCue(words, at, static_cast<int16_t>(kScreenAShowTicks - kLayerWait), 1);
  PutLayerCue(words, at, kEnd, 0);
  at = sa::kPictureCuesAddress;
  for (const PictureCue& cue : kPictureScript) PutPictureCue(words, at, cue);
  PutPictureCue(words, at, {kEnd, 0, 0, 0, 0});
  at = sa::kLineCuesAddress;
  for (const LineCue& cue : kLineScript) PutLineCue(words, at, cue);
  PutLineCue(words, at, {kEnd, 0, 0, 0});
  return words;
}

void PutScreenAShowFiles(std::vector<std::vector<uint8_t>>& entries) {
  std::vector<Canvas> scenes, lines;
  for (const ShowScene& scene : kScenes) scenes.push_back(SceneCard(scene));
  for (const char* line : kLines) lines.push_back(Line(line));
  PutArchiveEntry(entries, kFirstShowFile + kSceneSlot, Package(scenes));
  PutArchiveEntry(entries, kFirstShowFile + kLineSlot, Package(lines));
  for (int32_t slot = kLineSlot + 1; slot < sa::kLayerSheetSlot; ++slot) {
    PutArchiveEntry(entries, kFirstShowFile + slot, OneTexturePackageFile());
  }
  PutArchiveEntry(entries, kFirstShowFile + sa::kLayerSheetSlot, Package({Vignette(), Scratches(), ThinFrame()}));
}

void PutScreenAShowCommonFiles(std::vector<std::vector<uint8_t>>& entries) {
  std::vector<Canvas> portraits;
  for (const int32_t fighter : kPortraitFighters) portraits.push_back(Portrait(fighter));
  PutArchiveEntry(entries, kLastShowFile, Package(portraits));
}

void PutScreenAShowStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, static_cast<int32_t>(sa::kMusicEntry),
                  StreamTuneLoopFile(static_cast<int32_t>(sa::kMusicEntry)));
}

}  // namespace qvr1::testing
