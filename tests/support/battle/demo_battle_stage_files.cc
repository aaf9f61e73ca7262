#include "tests/support/battle/demo_battle_stage_files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "tests/support/files/solid_model_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

// The package's textures.
enum StageTexture : int32_t { kFloorTiles, kBackdrop, kStone, kWood, kGrass, kSky, kStageTextureCount };

// A small, fixed pattern of grain over each texture: 0 to 15 at (x, y).
uint32_t Grain(int x, int y) { return (static_cast<uint32_t>(x * 73 + y * 151) * 2654435761u) >> 28; }

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// The colour (r, g, b) lightened or darkened by `step` in every channel.
uint32_t Shade(std::array<uint32_t, 3> rgb, int step) {
  for (uint32_t& c : rgb) c = static_cast<uint32_t>(std::clamp(static_cast<int>(c) + step, 0, 255));
  return Argb(rgb[0], rgb[1], rgb[2]);
}

template <typename Pixel>
TextureImage Image(int16_t width, int16_t height, Pixel pixel) {
  TextureImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
  }
  return image;
}

// Four by four tiles of two sandstone tones with grout between them.
TextureImage FloorTiles() {
  return Image(64, 64, [](int x, int y) {
    if (x % 16 == 0 || y % 16 == 0) return Argb(0x5A, 0x52, 0x46);
    const bool light = (x / 16 + y / 16) % 2 == 0;
    return Shade(light ? std::array<uint32_t, 3>{0xC8, 0xB4, 0x8C} : std::array<uint32_t, 3>{0xA8, 0x98, 0x78},
                 static_cast<int>(Grain(x, y)) - 8);
  });
}

// The sky's colour at the top of the backdrop, which the lid over the arena
// takes: a clear blue that the stage's light and haze leave a sky's blue.
constexpr std::array<uint32_t, 3> kSkyTop = {0x88, 0xC4, 0xF0};

// A sky from pale teal at the top to haze at the horizon, over a ridge of
// green hills along the bottom fifth.
TextureImage Backdrop() {
  constexpr int kWidth = 128, kHeight = 128, kHorizon = 100;
  return Image(kWidth, kHeight, [](int x, int y) {
    const int ridge = kHorizon + (x * 7 % 23) / 3 + ((x / 16) % 3) * 3;
    if (y >= ridge) return Shade({0x4C, 0x78, 0x48}, static_cast<int>(Grain(x, y)) / 2 - (y - ridge) / 2);
    const auto t = static_cast<uint32_t>(y * 255 / kHorizon);
    return Argb(kSkyTop[0] + t * 0x58 / 255, kSkyTop[1] + t * 0x30 / 255, kSkyTop[2] + t * 0x0C / 255);
  });
}

// Grass beyond the floor, in the hills' green.
TextureImage Grass() {
  return Image(32, 32, [](int x, int y) { return Shade({0x56, 0x80, 0x4A}, static_cast<int>(Grain(x, y)) - 8); });
}

// The sky over the arena, in the colour of the backdrop's top.
TextureImage Sky() {
  return Image(4, 4, [](int, int) { return Argb(kSkyTop[0], kSkyTop[1], kSkyTop[2]); });
}

// Grey stone blocks in courses, each course offset by half a block.
TextureImage Stone() {
  return Image(32, 32, [](int x, int y) {
    const int shifted = x + (y / 8 % 2) * 8;
    if (y % 8 == 0 || shifted % 16 == 0) return Argb(0x50, 0x50, 0x4C);
    return Shade({0x9C, 0x98, 0x90}, static_cast<int>(Grain(x, y)) - 8);
  });
}

// Brown planks with dark seams and a frame.
TextureImage Wood() {
  return Image(32, 32, [](int x, int y) {
    if (x < 3 || y < 3 || x >= 29 || y >= 29) return Argb(0x5C, 0x3C, 0x20);
    if (y % 9 == 0) return Argb(0x48, 0x2E, 0x18);
    return Shade({0x9A, 0x6C, 0x40}, static_cast<int>(Grain(x / 4, y)) - 8);
  });
}

// A model of one node (the stage's origin) carrying the boxes, drawn with the
// texture, mirrored at its edges when `mirrored` (solid_model_file.h).
std::vector<uint8_t> BoxesModel(const std::vector<SolidBox>& boxes, StageTexture texture, bool mirrored = false) {
  const std::vector<NodePlan> nodes = {NodePlan{.name = "Scenery"}};
  return SolidModelFile(nodes, boxes, {.lit = true, .texture = texture, .mirrored = mirrored});
}

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The floor in 8 x 8 slabs whose tops lie at the ground's height.
std::vector<uint8_t> Floor() {
  constexpr int kSlabs = 8;
  constexpr float kSlabHalf = kDemoStageFloorHalf / kSlabs;
  constexpr float kDepthHalf = 2.0f;
  std::vector<SolidBox> boxes;
  for (int i = 0; i < kSlabs; ++i) {
    for (int j = 0; j < kSlabs; ++j) {
      const float x = -kDemoStageFloorHalf + kSlabHalf * static_cast<float>(2 * i + 1);
      const float z = -kDemoStageFloorHalf + kSlabHalf * static_cast<float>(2 * j + 1);
      boxes.push_back({0, {x, kStageGroundHeight[0] - kDepthHalf, z}, {kSlabHalf, kDepthHalf, kSlabHalf}, kWhite});
    }
  }
  return BoxesModel(boxes, kFloorTiles);
}

// The backdrop stands well beyond the floor, as tall as it is far, so that
// every camera of the battle, however low it stands or high it looks, sees
// hills and sky: its walls stand on the grass that runs out from the floor,
// and the lid over them closes the arena.
constexpr float kBackdropEdge = 1500.0f;
constexpr float kBackdropHeight = 1500.0f;
constexpr float kThinHalf = 2.0f;

// Four thin walls around the grass, in three panels each. Each panel's face
// shows the whole backdrop, its top row the sky's top colour right up to the
// lid (the texture is mirrored, not repeated, at its edges).
std::vector<uint8_t> BackdropWalls() {
  constexpr int kPanels = 3;
  constexpr float kPanelHalf = kBackdropEdge / kPanels;
  constexpr float kHeightHalf = kBackdropHeight / 2;
  std::vector<SolidBox> boxes;
  for (const float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < kPanels; ++i) {
      const float panel = -kBackdropEdge + kPanelHalf * static_cast<float>(2 * i + 1);
      boxes.push_back({0, {panel, kHeightHalf, side * kBackdropEdge}, {kPanelHalf, kHeightHalf, kThinHalf}, kWhite});
      boxes.push_back({0, {side * kBackdropEdge, kHeightHalf, panel}, {kThinHalf, kHeightHalf, kPanelHalf}, kWhite});
    }
  }
  return BoxesModel(boxes, kBackdrop, /*mirrored=*/true);
}

// The grass from the floor's edges to the backdrop, in slabs whose tops lie
// just under the floor's.
std::vector<uint8_t> Grassland() {
  constexpr int kSlabs = 6;
  constexpr float kSlabHalf = kBackdropEdge / kSlabs;
  constexpr float kDepthHalf = 2.0f, kBelowFloor = 1.0f;
  std::vector<SolidBox> boxes;
  for (int i = 0; i < kSlabs; ++i) {
    for (int j = 0; j < kSlabs; ++j) {
      const float x = -kBackdropEdge + kSlabHalf * static_cast<float>(2 * i + 1);
      const float z = -kBackdropEdge + kSlabHalf * static_cast<float>(2 * j + 1);
      const float top = kStageGroundHeight[0] - kBelowFloor;
      boxes.push_back({0, {x, top - kDepthHalf, z}, {kSlabHalf, kDepthHalf, kSlabHalf}, kWhite});
    }
  }
  return BoxesModel(boxes, kGrass);
}

// The lid of sky between the walls' tops, its top level with theirs: from
// below its underside hides the walls' tops, which the battle draws facing
// either way (a lid on the walls would share its underside's plane with them).
std::vector<uint8_t> SkyLid() {
  return BoxesModel({{0, {0, kBackdropHeight - kThinHalf, 0}, {kBackdropEdge, kThinHalf, kBackdropEdge}, kWhite}},
                    kSky);
}

// A pillar with a base and a cap at each corner of the arena.
std::vector<uint8_t> Pillars() {
  constexpr float kCorner = 320.0f;
  std::vector<SolidBox> boxes;
  for (const float x : {-kCorner, kCorner}) {
    for (const float z : {-kCorner, kCorner}) {
      boxes.push_back({0, {x, 8.0f, z}, {22, 8, 22}, kWhite});
      boxes.push_back({0, {x, 76.0f, z}, {14, 60, 14}, kWhite});
      boxes.push_back({0, {x, 142.0f, z}, {20, 6, 20}, kWhite});
    }
  }
  return BoxesModel(boxes, kStone);
}

// Three crates stacked beside one pillar and one beside another.
std::vector<uint8_t> Crates() {
  const std::vector<SolidBox> boxes = {{0, {-250, 20, -330}, {20, 20, 20}, kWhite},
                                       {0, {-205, 16, -320}, {16, 16, 16}, kWhite},
                                       {0, {-240, 56, -328}, {16, 16, 16}, kWhite},
                                       {0, {260, 18, -250}, {18, 18, 18}, kWhite}};
  return BoxesModel(boxes, kWood);
}

// The haze: a pale grey-blue (A, R, G, B) from none at 600 to all of it at
// 4000, the share of fog between 0 and 1 (its low and high bounds).
constexpr FogPreset kHaze = {0xFFC8D4DC, 0.0f, 1.0f, 600.0f, 4000.0f};

}  // namespace

std::vector<ImageWord> DemoStageFogWords() {
  const uint32_t at = qvr1::stage::kFogPresets + sizeof(FogPreset) * static_cast<uint32_t>(kDemoStageFogPreset);
  const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
  return {{at, kHaze.colour},
          {at + 4, bits(kHaze.aux_a)},
          {at + 8, bits(kHaze.aux_b)},
          {at + 12, bits(kHaze.start)},
          {at + 16, bits(kHaze.end)}};
}

StageSceneryFiles DemoStageScenery() {
  // Each with its levels, as textures seen from afar and at grazing angles have them.
  TextureImage textures[kStageTextureCount] = {FloorTiles(), Backdrop(), Stone(), Wood(), Grass(), Sky()};
  for (TextureImage& texture : textures) texture.levels = true;
  return {{Floor(), Grassland(), BackdropWalls(), SkyLid(), Pillars(), Crates()},
          TexturePackageFile(std::span<const TextureImage>(textures))};
}

}  // namespace qvr1::testing
