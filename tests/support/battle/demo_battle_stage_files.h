// The demo battle stage's scenery as the test game data holds it: model files
// of boxes (tests/support/files/solid_model_file.h) and the texture package they
// draw from. The floor is a grid of stone tiles at the stage's ground height,
// grass runs out from it to a backdrop of sky and hills on its four sides,
// under a lid of sky, and four pillars and three crates stand at the arena's
// corners, well behind the fighters' line. Both variants of the stage draw
// under a haze of their own: a fog preset that only thickens towards the
// backdrop.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"
#include "tests/support/stage/stage_data_writer.h"

namespace qvr1::testing {

// The floor's half extent along x and z.
inline constexpr float kDemoStageFloorHalf = 600.0f;

StageSceneryFiles DemoStageScenery();

// The haze's preset (the last of the image's fog presets, which no other test data names) and its image words.
inline constexpr int32_t kDemoStageFogPreset = 19;
std::vector<ImageWord> DemoStageFogWords();

}  // namespace qvr1::testing
