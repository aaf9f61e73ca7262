#include "tests/support/screens/transition_model_files.h"

#include <array>
#include <iterator>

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
  const std::vector<uint8_t> textures[2] = {DemoFighterTextures(0), DemoFighterTextures(1)};
  for (int32_t s = 0; s < kTransitionModels; ++s) {
    const auto [model, motion, package] = kTransitionSlotFiles[s];
    const uint32_t scheme = FighterColourScheme(s);
    PutArchiveEntry(entries, model, DemoFighterModelFile(kFighterSchemeColours[scheme]));
    PutArchiveEntry(entries, motion, DemoFighterMotionBank(kTransitionSlotPlaces[s]));
    PutArchiveEntry(entries, package, textures[scheme]);
  }
  // A selection's side packages dress the sides' fighters in the cloth of the selected character's scheme.
  for (int32_t selection = 0; selection < static_cast<int32_t>(std::size(kTransitionSidePackages)); ++selection) {
    for (const int32_t file : kTransitionSidePackages[selection]) {
      if (file >= 0) PutArchiveEntry(entries, file, textures[FighterColourScheme(selection)]);
    }
  }
}

}  // namespace qvr1::testing
