#include "tests/support/screens/transition_model_files.h"

#include <array>

#include "game/frontend/transition_models/transition_models.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

namespace {

// Where each slot's fighter stands from the set's origin, which the set's view
// puts at the middle of the frame 400 ahead: the two sides' fighters left and
// right of the match announcement's "VS" plate, their middles at its height,
// and slot 2's far behind and above it, small between them.
constexpr std::array<float, 3> kTransitionSlotPlaces[kTransitionModels] = {
    {-180.0f, -80.0f, 0.0f}, {180.0f, -80.0f, 0.0f}, {0.0f, 100.0f, -400.0f}};

}  // namespace

void PutTransitionModelFiles(std::vector<std::vector<uint8_t>>& entries) {
  const std::vector<uint8_t> package = OneTexturePackageFile();
  for (int32_t s = 0; s < kTransitionModels; ++s) {
    const auto [model, motion, textures] = kTransitionSlotFiles[s];
    PutArchiveEntry(entries, model, DemoFighterModelFile(kFighterSchemeColours[FighterColourScheme(s)]));
    PutArchiveEntry(entries, motion, DemoFighterMotionBank(kTransitionSlotPlaces[s]));
    PutArchiveEntry(entries, textures, package);
  }
  for (const auto& sides : kTransitionSidePackages) {
    for (const int32_t file : sides) {
      if (file >= 0) PutArchiveEntry(entries, file, package);
    }
  }
}

}  // namespace qvr1::testing
