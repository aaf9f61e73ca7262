// The words of the stage and effect system's constants that a player's game
// image holds: the three kind tags of the effect data files, the float
// constants of the effect time, the stage queries and the hit tests, and the
// fog presets. The test game data and the stage suites' test images write the
// same words.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The kind tags the test image gives (the player's image has its own).
inline constexpr char kTestStageTagKind1[] = "SDA";
inline constexpr char kTestStageTagKind2[] = "SDC";
inline constexpr char kTestStageTagKind3[] = "SDB";
// The hit tests' constants of the test image.
inline constexpr float kTestHitTolerance = 1.0f / 1024.0f;
inline constexpr float kTestAreaOffsetFactor = 0.25f;  // the script engine's word at the same place
inline constexpr float kTestConeMarkerLength = 10.0f;
inline constexpr float kTestRandomAngleScale = 1.0f / 1024.0f;
inline constexpr float kTestFarDistance = 1.0e30f;
// Fog preset n of the test image: colour 0x01000000 * n | 0x00ABCDEF, aux (n, 2n), range (10n, 100n); the
// image's last preset (19) is left to the test game data's demo stage.
inline constexpr uint32_t kTestFogPresets = 19;

std::vector<ImageWord> StageImageWords();

}  // namespace qvr1::testing
