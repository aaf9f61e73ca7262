// A synthetic stage: its data files A to D as a loaded archive holds them
// (every reference an offset from the file's start), with two variants. Each
// variant has a ground of two triangles at its own height under a root cell
// (with a second cell beside it), a collision area holding a sphere, a capsule,
// a cone and the ground's triangles behind gates, and file B and C give the
// ground's area the flag bits of all four surface masks and an effect index.
// Variant 0 also has five scenery models (without model data of their own),
// unless the stage is written without scenery or with scenery of its own: model
// files and the texture package their parts draw from, all in list A. A stage row of the test image
// names the files by their archive entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scene/battle_scene/stage/stage_records.h"
#include "rex/base/byte_order.h"

namespace qvr1::testing {

// A file being written: records are appended 16-byte aligned; words are big-endian.
class StageFileBytes {
 public:
  uint32_t Add(uint32_t size);
  void Word(uint32_t at, uint32_t value);
  void Float(uint32_t at, float value);
  void Floats(uint32_t at, std::initializer_list<float> values);
  void Header(const char* tag);
  uint32_t WordAt(uint32_t at) const;
  std::vector<uint8_t> bytes;
};

// What the synthetic stage holds, for the tests' expectations.
inline constexpr float kStageGroundHeight[2] = {5.0f, 7.0f};  // variant 0, variant 1
inline constexpr float kStageGroundHalf = 100.0f;             // the ground spans -100..100 in x and z
inline constexpr float kStageSphereCentre[3] = {30.0f, 10.0f, 0.0f};
inline constexpr float kStageSphereRadius = 4.0f;
inline constexpr float kStageCapsuleA[3] = {-30.0f, 0.0f, 0.0f};
inline constexpr float kStageCapsuleB[3] = {-30.0f, 20.0f, 0.0f};
inline constexpr float kStageCapsuleRadius = 3.0f;
inline constexpr float kStageConeBase[3] = {0.0f, 0.0f, 40.0f};
inline constexpr float kStageConeHeight = 20.0f;
inline constexpr float kStageConeRadius = 10.0f;
inline constexpr int32_t kStageEffectIndex = 2;  // the ground area's effect-index record holds 3
inline constexpr int32_t kStageFogPreset[2] = {3, 4};
// Variant 0's scenery: five model slots in lists A (1), B (2), animated (1) and C (1).
inline constexpr uint32_t kStageSceneryModels = 5;
inline constexpr uint32_t kStageSceneryLists[4] = {1, 2, 1, 1};  // A, B, animated, C

struct StageFiles {
  std::vector<uint8_t> a, b, c, d;
};

// Scenery of model files of its own (in the form an archive stores them) and their texture package.
struct StageSceneryFiles {
  std::vector<std::vector<uint8_t>> models;
  std::vector<uint8_t> textures;
};

// The four files of the synthetic stage; without scenery, variant 0 lists no
// scenery models (whose chunks no preparation function knows).
StageFiles WriteSyntheticStage(bool scenery = true);
// The synthetic stage whose variant 0 shows the scenery's models, in list A.
StageFiles WriteSyntheticStage(const StageSceneryFiles& scenery);

// The stage row names files A to D at file ids `first_file` to `first_file` +
// 3 and no battle files, with the synthetic stage's two variants (their fog
// presets, no layer, no light record), variant 0 the default.
void NameSyntheticStageRow(StageInfo& row, int32_t first_file);
// NameSyntheticStageRow on row `stage` of the game image's stage table.
inline void NameSyntheticStage(int32_t stage, int32_t first_file) {
  NameSyntheticStageRow((*gStageInfo)[stage], first_file);
}

// Where the offsets of file A lead, for tests that damage the file.
struct StageFileALayout {
  uint32_t variant_table = 0;
  uint32_t variant[2] = {0, 0};
  uint32_t cell_root[2] = {0, 0};
  uint32_t area[2] = {0, 0};
};
StageFileALayout SyntheticStageLayout(const std::vector<uint8_t>& file_a);

}  // namespace qvr1::testing
